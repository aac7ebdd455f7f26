/*
 * Turns the command line into one run of the menu. Version, help and bad arguments are answered
 * first, so they need no display. A run then requires a named display, settles the platform and
 * scale, and only after that constructs QApplication, sets the media paths and shows the menu. The
 * exit status is 0 for version or help, 2 for bad arguments, 1 without a display, and otherwise
 * what the main loop returns.
 */
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Launch.h"
#include "menu/frmStart.h"
#include "shell/Media.h"
#include "toolkit/App.h"
#include "toolkit/Form.h"
#include "toolkit/Stage.h"

namespace {

// The folder of the program file itself, as the media paths are built from it at start-up.
std::string ProgramFolder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  // When the link cannot be read, the current directory stands in for the program folder.
  return error ? std::string(".") : exe.parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  std::string bad;
  LaunchOptions options;
  const LaunchRequest request = ParseArguments(argc, argv, &bad, &options);
  switch (request) {
    case LaunchRequest::Run: break;
    case LaunchRequest::Version: std::printf("zorvik %s\n", ZORVIK_VERSION); return 0;
    case LaunchRequest::Help:
      std::fputs(UsageText(MediaLibraryFolder(ProgramFolder())).c_str(), stdout);
      return 0;
    case LaunchRequest::Error:
    case LaunchRequest::BadScale: {
      const std::string error = ArgumentError(request, bad);
      std::fprintf(stderr, "zorvik: %s\nTry 'zorvik --help'.\n", error.c_str());
      return 2;
    }
  }
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* display = std::getenv("DISPLAY");
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!DisplayNamed(wayland, display, qpa)) {
    std::fputs("zorvik: no display to open its windows on; start it from a desktop session.\n",
               stderr);
    return 1;
  }
  const std::string platform =
      ChoosePlatform(wayland, std::getenv("XDG_SESSION_TYPE"), display, qpa);
  // Qt reads this variable while QApplication is constructed, so it must be set before that. An
  // empty choice leaves the environment as it was.
  if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  tk::PrepareEnvironment(options.scale);
  QApplication app(argc, argv);
  tk::InitApplication();
  // Every window reads the media folders from here on, the menu's own load first.
  SetMediaPaths();
  if (options.fullScreen) tk::SetFullScreen(true);
  if (options.kiosk) tk::SetKiosk(true);
  tk::Get<frmStart>().Show();
  return tk::RunMainLoop();
}
