#pragma once

#include <string>

// What the command line asks of the program.
enum class LaunchRequest { Run, Version, Help, Error, BadScale };

// How the program shows itself.
struct LaunchOptions {
  double scale = 0;  // device pixels per logical pixel; 0 for the desktop's own setting
  bool fullScreen = false;
  bool kiosk = false;  // full screen that a child cannot leave by accident
};

// The program runs without arguments or with `--scale F` (F from 1 to 4, fractions allowed)
// and `--fullscreen` or `--kiosk`;
// --version and --help alone print and exit; anything else is an error and `bad` names the
// offending argument (BadScale: the factor given to --scale, "" when there is none).
LaunchRequest ParseArguments(int argc, const char* const* argv, std::string* bad,
                             LaunchOptions* options = nullptr);

// The Qt platform plugin to ask for, or "" to leave the choice to Qt. The windows slide and
// centre themselves, which a Wayland client cannot do, so a Wayland session that also offers an
// X server is used through X; a platform the user names is left alone.
std::string ChoosePlatform(const char* waylandDisplay, const char* sessionType, const char* display,
                           const char* qpaPlatform);

// False when no display is named at all (started outside a desktop session): Qt would abort.
bool DisplayNamed(const char* waylandDisplay, const char* display, const char* qpaPlatform);

// The line the program ends with for an Error or a BadScale, without its "zorvik: ".
std::string ArgumentError(LaunchRequest request, const std::string& bad);

// Where the media library really is: the folder of the program folder's Data once its links
// are followed (an installed program's folders link to the shared data), or the program
// folder itself where there is no Data.
std::string MediaLibraryFolder(const std::string& programFolder);

// The usage text of --help; `mediaFolder` is where the media library is.
std::string UsageText(const std::string& mediaFolder);
