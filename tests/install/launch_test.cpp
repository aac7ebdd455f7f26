/*
 * Feeds argument lists, display settings and a scratch folder tree to the launch functions and
 * compares the answers with expected values. Parsing yields a request, and for a refused command
 * line also the offending text, which ArgumentError puts into its message. The display tests pass
 * their settings as parameters, so the real environment plays no part. The tests share no state,
 * and only the media folder test writes to disk, in a temporary folder of its own.
 */
#include "app/Launch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Puts the program name in front, as in a real argv, so the tables list only what the user types.
// The array has no closing null pointer, so parsing has to stop at the count.
LaunchRequest Parse(std::vector<const char*> args, std::string* bad = nullptr) {
  args.insert(args.begin(), "zorvik");
  return ParseArguments(static_cast<int>(args.size()), args.data(), bad);
}

TEST(Arguments, OnlyHelpAndVersionAloneAreAccepted) {
  EXPECT_EQ(Parse({}), LaunchRequest::Run);
  EXPECT_EQ(Parse({"--version"}), LaunchRequest::Version);
  EXPECT_EQ(Parse({"--help"}), LaunchRequest::Help);
  constexpr auto error = LaunchRequest::Error, badScale = LaunchRequest::BadScale;
  // The third column is the argument that gets the blame: the first unknown one, as with
  // "-platform" before "xcb", or the surplus one, as with "extra" after "--help". For a bad scale
  // it is the value, or empty when none follows.
  const struct {
    std::vector<const char*> args;
    LaunchRequest request;
    const char* bad;
  } errors[] = {
      {{"-h"}, error, "-h"},
      {{"--Version"}, error, "--Version"},
      {{""}, error, ""},
      {{"-platform", "xcb"}, error, "-platform"},
      {{"--help", "extra"}, error, "extra"},
      {{"--version", "--version"}, error, "--version"},
      {{"--scale"}, badScale, ""},
      {{"--scale", "0.5"}, badScale, "0.5"},
      {{"--scale", "4.5"}, badScale, "4.5"},
      {{"--scale", "5"}, badScale, "5"},
      {{"--scale", "2x"}, badScale, "2x"},
      {{"--scale", "-2"}, badScale, "-2"},
      {{"--scale", "nan"}, badScale, "nan"},
      {{"--scale", "2", "--help"}, error, "--help"},
  };
  for (const auto& e : errors) {
    // Starting from "unset" shows that the parser writes the text even where the expected value is
    // empty.
    std::string bad = "unset";
    EXPECT_EQ(Parse(e.args, &bad), e.request) << e.bad;
    EXPECT_EQ(bad, e.bad);
  }
}

// An empty value means that none was given, so the message leaves out the ", not '...'" ending.
TEST(Arguments, AWrongScaleIsToldTheAllowedRange) {
  EXPECT_EQ(ArgumentError(LaunchRequest::BadScale, "5"),
            "--scale takes a factor from 1 to 4, such as 2 or 1.5, not '5'");
  EXPECT_EQ(ArgumentError(LaunchRequest::BadScale, ""),
            "--scale takes a factor from 1 to 4, such as 2 or 1.5");
  EXPECT_EQ(ArgumentError(LaunchRequest::Error, "-h"), "unknown argument '-h'");
}

TEST(Arguments, ScaleTakesAFactorFromOneToFourAndFullScreenStandsAlone) {
  const struct {
    std::vector<const char*> args;
    double scale;
    bool fullScreen, kiosk;
  } cases[] = {
      {{}, 0, false, false},
      {{"--scale", "1"}, 1, false, false},
      {{"--scale", "1.25"}, 1.25, false, false},
      {{"--scale", "4"}, 4, false, false},
      {{"--scale", "3", "--scale", "2"}, 2, false, false},  // the last one counts
      {{"--fullscreen"}, 0, true, false},
      {{"--scale", "1.5", "--fullscreen"}, 1.5, true, false},
      {{"--kiosk"}, 0, true, true},
      {{"--kiosk", "--fullscreen"}, 0, true, true},
  };
  for (const auto& c : cases) {
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "zorvik");
    LaunchOptions options;
    // -1 is no expected result, so a row that expects 0 proves that the parser sets the scale
    // itself when no --scale is given.
    options.scale = -1;
    EXPECT_EQ(ParseArguments(static_cast<int>(args.size()), args.data(), nullptr, &options),
              LaunchRequest::Run);
    // Exact comparison works because 1.25 and 1.5 have exact binary forms. The number printed on
    // failure includes the program name, so "--scale 1" shows as 3.
    EXPECT_EQ(options.scale, c.scale) << args.size();
    EXPECT_EQ(options.fullScreen, c.fullScreen) << args.size();
    EXPECT_EQ(options.kiosk, c.kiosk) << args.size();
  }
}

// Either the Wayland display or the session type is enough to detect Wayland, as rows two and
// three show. An empty string counts as unset for each setting, and an empty result means that no
// platform is forced.
TEST(Platform, WaylandWithAnXServerUsesX) {
  const struct {
    const char *wayland, *session, *display, *qpa, *want;
  } cases[] = {
      {"wayland-0", "wayland", ":0", nullptr, "xcb"},
      {"wayland-0", nullptr, ":0", "", "xcb"},
      {nullptr, "wayland", ":0", nullptr, "xcb"},
      {"wayland-0", "wayland", ":0", "wayland", ""},   // the user's choice stands
      {"wayland-0", "wayland", nullptr, nullptr, ""},  // no X server: Qt decides
      {"wayland-0", "wayland", "", nullptr, ""},
      {nullptr, "x11", ":0", nullptr, ""},  // a plain X session
      {"", "tty", ":0", nullptr, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChoosePlatform(c.wayland, c.session, c.display, c.qpa), c.want)
        << (c.wayland ? c.wayland : "-") << " " << (c.session ? c.session : "-") << " "
        << (c.display ? c.display : "-") << " " << (c.qpa ? c.qpa : "-");
}

TEST(Platform, NoDisplayAtAllIsNamedAsSuch) {
  EXPECT_FALSE(DisplayNamed(nullptr, nullptr, nullptr));
  EXPECT_FALSE(DisplayNamed("", "", ""));
  EXPECT_TRUE(DisplayNamed("wayland-0", nullptr, nullptr));
  EXPECT_TRUE(DisplayNamed(nullptr, ":0", nullptr));
  EXPECT_TRUE(DisplayNamed(nullptr, nullptr, "offscreen"));
}

// An installed program folder whose Data, Images and Waves link to the shared data folder.
TEST(Usage, TheMediaLibraryIsWhereTheProgramFoldersLinksLead) {
  namespace fs = std::filesystem;
  // mkdtemp replaces the six X's in place, so the path must be a writable string and is read only
  // after the call.
  std::string made = (fs::temp_directory_path() / "zorvik-media-XXXXXX").string();
  ASSERT_NE(mkdtemp(made.data()), nullptr);
  const fs::path root = made;
  fs::create_directories(root / "lib/zorvik");
  fs::create_directories(root / "share/zorvik/Data");
  // A relative link target is resolved from the link's own folder, so from lib/zorvik the two
  // steps up lead to the root and then down to share/zorvik/Data.
  fs::create_directory_symlink("../../share/zorvik/Data", root / "lib/zorvik/Data");
  fs::create_directories(root / "build/Data");
  fs::create_directories(root / "empty");
  // The expected path is canonical because the temporary folder may itself be reached through a
  // link.
  EXPECT_EQ(MediaLibraryFolder((root / "lib/zorvik").string()),
            fs::canonical(root / "share/zorvik").string());
  EXPECT_EQ(MediaLibraryFolder((root / "build").string()), fs::canonical(root / "build").string());
  // Without a library, the folder where it is looked for.
  EXPECT_EQ(MediaLibraryFolder((root / "empty").string()), (root / "empty").string());
  // The link in lib/zorvik now leads nowhere. The answer falls back to the folder that was passed
  // in, just as it does for one without Data.
  fs::remove(root / "share/zorvik/Data");
  EXPECT_EQ(MediaLibraryFolder((root / "lib/zorvik").string()), (root / "lib/zorvik").string());
  fs::remove_all(root);
}

TEST(Usage, NamesTheOptionsAndTheMediaFolder) {
  const std::string text = UsageText("/usr/share/zorvik");
  // rfind with position 0 can match only at the very start, so this checks how the text begins.
  EXPECT_EQ(text.rfind("Usage: zorvik [--fullscreen | --kiosk] [--scale F]\n", 0), 0u);
  EXPECT_NE(text.find("--version"), std::string::npos);
  // The two spaces pick out the entry in the option list, since in the usage line F is followed by
  // a bracket.
  EXPECT_NE(text.find("--scale F  "), std::string::npos);
  EXPECT_NE(text.find("/usr/share/zorvik\n"), std::string::npos);
}

}  // namespace
