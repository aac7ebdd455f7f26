/*
 * Works out how the program starts from its arguments and environment values, which callers pass
 * in. ParseArguments returns what to do and leaves any offending text in bad, which ArgumentError
 * turns into a message. The platform and media folder helpers stand apart from that path and share
 * no state with it.
 */
#include "app/Launch.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// An empty variable counts as unset, like a null one.
bool IsSet(const char* value) {
  return value && *value;
}

// A factor from 1 to 4 in plain decimal notation ("1.25", "2").
bool ParseScale(const std::string& text, double* scale) {
  // The character test comes first because strtod also takes signs, exponents, hex and leading
  // spaces.
  if (text.empty() || text.size() > 12 ||
      text.find_first_not_of("0123456789.") != std::string::npos)
    return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // "1.2.3" passes the character test but strtod stops at the second dot, so the end check refuses
  // it.
  if (end != text.c_str() + text.size() || !(v >= 1 && v <= 4)) return false;
  *scale = v;
  return true;
}

}  // namespace

LaunchRequest ParseArguments(int argc, const char* const* argv, std::string* bad,
                             LaunchOptions* options) {
  const auto fail = [&](const std::string& what, LaunchRequest why = LaunchRequest::Error) {
    if (bad) *bad = what;
    return why;
  };
  if (argc > 1) {
    // These two count only as the first and sole argument: "--kiosk --help" fails on "--help".
    const std::string first = argv[1];
    if (first == "--version" || first == "--help") {
      if (argc > 2) return fail(argv[2]);
      return first == "--help" ? LaunchRequest::Help : LaunchRequest::Version;
    }
  }
  // Filled apart from the caller's options, which stay untouched when a later argument fails.
  LaunchOptions parsed;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fullscreen" || arg == "--kiosk") {
      parsed.fullScreen = true;
      // Kiosk implies full screen, and a later --fullscreen does not take it back.
      parsed.kiosk = parsed.kiosk || arg == "--kiosk";
      continue;
    }
    if (arg != "--scale") return fail(arg);
    // An empty text tells ArgumentError that the value is missing, so it leaves out the "not
    // '...'" part.
    if (i + 1 == argc) return fail("", LaunchRequest::BadScale);
    const std::string value = argv[++i];
    if (!ParseScale(value, &parsed.scale)) return fail(value, LaunchRequest::BadScale);
  }
  if (options) *options = parsed;
  return LaunchRequest::Run;
}

std::string ChoosePlatform(const char* waylandDisplay, const char* sessionType, const char* display,
                           const char* qpaPlatform) {
  // A platform already chosen wins; an empty result means no platform is imposed.
  if (IsSet(qpaPlatform)) return "";
  const bool wayland =
      IsSet(waylandDisplay) || (sessionType && std::strcmp(sessionType, "wayland") == 0);
  // xcb needs an X display, so a Wayland session without one gets no override.
  return wayland && IsSet(display) ? "xcb" : "";
}

bool DisplayNamed(const char* waylandDisplay, const char* display, const char* qpaPlatform) {
  return IsSet(waylandDisplay) || IsSet(display) || IsSet(qpaPlatform);
}

std::string ArgumentError(LaunchRequest request, const std::string& bad) {
  if (request != LaunchRequest::BadScale) return "unknown argument '" + bad + "'";
  const std::string range = "--scale takes a factor from 1 to 4, such as 2 or 1.5";
  return bad.empty() ? range : range + ", not '" + bad + "'";
}

std::string MediaLibraryFolder(const std::string& programFolder) {
  std::error_code error;
  // Resolves links: if Data points to /srv/media/Data, the result is /srv/media. If Data cannot be
  // resolved, the program's own folder is returned.
  const auto data = std::filesystem::canonical(std::filesystem::path(programFolder) / "Data", error);
  return error ? programFolder : data.parent_path().string();
}

std::string UsageText(const std::string& mediaFolder) {
  return "Usage: zorvik [--fullscreen | --kiosk] [--scale F]\n"
         "       zorvik --help | --version\n"
         "\n"
         "Teaches young children English: letters written stroke by stroke, numbers,\n"
         "counting, words with pictures and speech, and colours. Started without\n"
         "arguments it opens its main menu; Exit on the menu ends it.\n"
         "\n"
         "  --scale F  draw everything F times as large, F from 1 to 4 (default: the\n"
         "             desktop's own scale setting)\n"
         "  --fullscreen  fill the screen: the windows as large as fits, on black;\n"
         "             F11 switches full screen on and off\n"
         "  --kiosk    full screen, kept above other windows; closing it from the desktop\n"
         "             is refused, and holding Exit on the menu for 3 seconds ends it\n"
         "  --help     show this text and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Media library (Data, Images, Waves): " +
         mediaFolder + "\n";
}
