#include <QApplication>

#include "shell/menu/frmStart.h"
#include "toolkit/App.h"
#include "toolkit/Form.h"

int main(int argc, char** argv) {
  tk::PrepareEnvironment();
  QApplication app(argc, argv);
  tk::InitApplication();
  tk::Get<frmStart>().Show();
  return tk::RunMainLoop();
}
