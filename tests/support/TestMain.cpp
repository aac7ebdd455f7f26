#include <gtest/gtest.h>

#include <QApplication>

#include "toolkit/App.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  tk::PrepareEnvironment();
  QApplication app(argc, argv);
  tk::InitApplication();
  const int rc = RUN_ALL_TESTS();
  tk::DestroyAllForms();
  return rc;
}
