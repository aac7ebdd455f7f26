#include "app/Launch.h"

#include <cstring>

namespace {

bool IsSet(const char* value) {
  return value && *value;
}

}  // namespace

LaunchRequest ParseArguments(int argc, const char* const* argv, std::string* bad) {
  if (argc <= 1) return LaunchRequest::Run;
  const std::string first = argv[1];
  if (argc == 2 && first == "--version") return LaunchRequest::Version;
  if (argc == 2 && first == "--help") return LaunchRequest::Help;
  if (bad) *bad = (first == "--version" || first == "--help") ? argv[2] : first;
  return LaunchRequest::Error;
}

std::string ChoosePlatform(const char* waylandDisplay, const char* sessionType, const char* display,
                           const char* qpaPlatform) {
  if (IsSet(qpaPlatform)) return "";
  const bool wayland =
      IsSet(waylandDisplay) || (sessionType && std::strcmp(sessionType, "wayland") == 0);
  return wayland && IsSet(display) ? "xcb" : "";
}

bool DisplayNamed(const char* waylandDisplay, const char* display, const char* qpaPlatform) {
  return IsSet(waylandDisplay) || IsSet(display) || IsSet(qpaPlatform);
}

std::string UsageText(const std::string& programFolder) {
  return "Usage: zorvik [--help | --version]\n"
         "\n"
         "Teaches young children English: letters written stroke by stroke, numbers,\n"
         "counting, words with pictures and speech, and colours. Started without\n"
         "arguments it opens its main menu; Exit on the menu ends it.\n"
         "\n"
         "  --help     show this text and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Media library (Data, Images, Waves): " +
         programFolder + "\n";
}
