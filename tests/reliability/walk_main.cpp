// zorvik-walk: the program's windows, one after another, in a process of its
// own. Lies beside a media library (a damaged one, in the fault tests) and
// reads it as the program does. Exit code 0 when every window opened, showed
// an item and closed.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "reliability/Harness.h"
#include "toolkit/App.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  tk::PrepareEnvironment();
  QApplication app(argc, argv);
  tk::InitApplication();
  const bool deep = argc > 1 && std::strcmp(argv[1], "--deep") == 0;
  rel::PrepareProgram();
  rel::VirtualPump pump;
  rel::DecodingSound sound;
  std::string wrong = rel::WalkAllWindows(deep);
  for (const std::string& p : sound.outside) wrong += "\nsound outside the media folders: " + p;
  tk::DestroyAllForms();
  if (!wrong.empty()) {
    std::fprintf(stderr, "WALK FAILED: %s\n", wrong.c_str());
    return 2;
  }
  std::printf("walk: every window opened, showed an item and closed (%d sounds)\n", sound.played);
  return 0;
}
