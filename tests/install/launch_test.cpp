#include "app/Launch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

LaunchRequest Parse(std::vector<const char*> args, std::string* bad = nullptr) {
  args.insert(args.begin(), "zorvik");
  return ParseArguments(static_cast<int>(args.size()), args.data(), bad);
}

TEST(Arguments, OnlyHelpAndVersionAloneAreAccepted) {
  EXPECT_EQ(Parse({}), LaunchRequest::Run);
  EXPECT_EQ(Parse({"--version"}), LaunchRequest::Version);
  EXPECT_EQ(Parse({"--help"}), LaunchRequest::Help);
  const struct {
    std::vector<const char*> args;
    const char* bad;
  } errors[] = {
      {{"-h"}, "-h"},
      {{"--Version"}, "--Version"},
      {{""}, ""},
      {{"-platform", "xcb"}, "-platform"},
      {{"--help", "extra"}, "extra"},
      {{"--version", "--version"}, "--version"},
      {{"--scale"}, "--scale"},
      {{"--scale", "0.5"}, "0.5"},
      {{"--scale", "4.5"}, "4.5"},
      {{"--scale", "2x"}, "2x"},
      {{"--scale", "-2"}, "-2"},
      {{"--scale", "nan"}, "nan"},
      {{"--scale", "2", "--help"}, "--help"},
  };
  for (const auto& e : errors) {
    std::string bad = "unset";
    EXPECT_EQ(Parse(e.args, &bad), LaunchRequest::Error) << e.bad;
    EXPECT_EQ(bad, e.bad);
  }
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
    options.scale = -1;
    EXPECT_EQ(ParseArguments(static_cast<int>(args.size()), args.data(), nullptr, &options),
              LaunchRequest::Run);
    EXPECT_EQ(options.scale, c.scale) << args.size();
    EXPECT_EQ(options.fullScreen, c.fullScreen) << args.size();
    EXPECT_EQ(options.kiosk, c.kiosk) << args.size();
  }
}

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

TEST(Usage, NamesTheOptionsAndTheMediaFolder) {
  const std::string text = UsageText("/usr/lib/zorvik");
  EXPECT_EQ(text.rfind("Usage: zorvik [--fullscreen | --kiosk] [--scale F]\n", 0), 0u);
  EXPECT_NE(text.find("--version"), std::string::npos);
  EXPECT_NE(text.find("--scale F  "), std::string::npos);
  EXPECT_NE(text.find("/usr/lib/zorvik\n"), std::string::npos);
}

}  // namespace
