#include <gtest/gtest.h>

#include <QApplication>

#include "toolkit/App.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A run may ask for the program's --scale over the desktop's own.
  tk::PrepareEnvironment(qEnvironmentVariableIsSet("ZORVIK_TEST_SCALE")
                             ? qEnvironmentVariable("ZORVIK_TEST_SCALE").toDouble()
                             : 0);
  QApplication app(argc, argv);
  tk::InitApplication();
  const int rc = RUN_ALL_TESTS();
  tk::DestroyAllForms();
  return rc;
}
