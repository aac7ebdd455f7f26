/*
 * Shows a fixed list of credit lines over a background picture. A paint goes through the list
 * twice: the first pass measures each line in its own font, PlaceCredits turns those sizes into
 * positions, and the second pass prints there. Sizes and places are matched to the credits by
 * index, so they must keep the list's order.
 */
#include "info/frmOz.h"

#include "shell/Media.h"
#include "shell/modStd.h"
#include "toolkit/Picture.h"

namespace {

// The base class takes these in its constructor, before any member of the form exists, so a free
// function builds them.
FrameOptions Options() {
  FrameOptions o;
  o.stepButtons = false;
  o.closePressedLook = false;
  o.busyFlag = false;
  return o;
}

constexpr double kFirstTop = 1040;

constexpr tk::Color kBlue = tk::RGB(0, 0, 255);
constexpr tk::Color kHeading = tk::RGB(150, 100, 250);
constexpr tk::Color kName = tk::RGB(150, 50, 100);
constexpr tk::Color kClosing = tk::RGB(50, 50, 100);

}  // namespace

// The credits say what media/CREDITS says about the makers and the sources of
// the default media library; keep the two together.
const std::vector<frmOz::CreditLine>& frmOz::Credits() {
  // Built at the first call and kept for the whole run, so the returned reference stays valid. The
  // last line's advance is 0 because no line follows it.
  static const std::vector<CreditLine> lines = {
      {"Developed by", 10, true, tk::kYellow, 480, 1},
      {"TREVALYX", 28, true, tk::kYellow, 480, 1},
      {"Zorvik is free software under GPL-3.0-or-later", 10, false, tk::kYellow, 480, 1},
      {"The licence and all credits: the ? option of the main menu", 10, false, kBlue, 480, 1.5},
      {"Concept & Development", 9, false, kHeading, 180, 1},
      {"Design, programming and testing: the TREVALYX team", 10, false, kName, 180, 1.2},
      {"Special Thanks To", 9, false, kHeading, 240, 1},
      {"Everyone who shares free software, voices and pictures", 10, false, kName, 300, 1.2},
      {"Voice", 9, false, kHeading, 240, 1},
      {"English speech: Flite 2.2, voice slt, Carnegie Mellon University (BSD-style)", 10, false,
       kName, 300, 1},
      {"Hindi speech: eSpeak NG 1.51, voice hi (GPL-3.0-or-later)", 10, false, kName, 300, 1.2},
      {"Illustrations", 9, false, kHeading, 360, 1},
      {"Noto Emoji by Google Inc. (Apache-2.0) and TREVALYX", 10, false, kName, 480, 1.2},
      {"Models (for parts of the body)", 9, false, kHeading, 480, 1},
      {"No models: the parts of the body are Noto Emoji pictures", 10, false, kName, 550, 1.2},
      {"Pictures", 9, false, kHeading, 600, 1},
      {"Noto Emoji by Google Inc., from @iconify-json/noto 1.2.9,", 10, false, kName, 760, 1},
      {"under the Apache License 2.0, free for you and others.", 10, false, kName, 760, 1},
      {"Scenes and menu tiles drawn for Zorvik by TREVALYX (GPL-3.0-or-later)", 9, false, kName,
       840, 1},
      {"Rendered with librsvg (LGPL-2.1-or-later); effect sounds made with SoX", 9, false, kName,
       920, 2},
      // Zorvik has no address to send feedback or money to: the closing lines
      // thank and say what a family may give instead.
      {"Thank you for learning with Zorvik.", 10, false, kClosing, 920, 1.5},
      {"Nothing is asked in return: share it with other", 10, false, kClosing, 920, 1},
      {"families, and improve it under the same licence.", 10, false, kClosing, 920, 1},
      {"TREVALYX, the makers of Zorvik.", 11, false, kClosing, 920, 0},
  };
  return lines;
}

std::vector<frmOz::TextPlace> frmOz::PlaceCredits(double innerWidth,
                                                  const std::vector<TextSize>& sizes) {
  const auto& lines = Credits();
  std::vector<TextPlace> places;
  double y = kFirstTop;
  // Stops at the shorter of the two lists, so with fewer sizes than credits the result is shorter
  // too.
  for (size_t i = 0; i < lines.size() && i < sizes.size(); ++i) {
    places.push_back({(innerWidth - sizes[i].width) / 2 + lines[i].offset, y});
    y += lines[i].advance * sizes[i].height;
  }
  return places;
}

frmOz::frmOz() : SectionFrame(Options()) {}

void frmOz::Form_Load() {
  // Seen only when the background picture is missing.
  SetBackColor(tk::RGB(128, 128, 160));
  SetPicture(tk::LoadPicture(DataPath + "ScnOz.jpg"));
  SetCaption("About");
  SetTabOrder(KeyOrderWith({}));
  CenterForm(*this);
}

void frmOz::Form_Resize() {
  if (IsMinimized()) return;
  LayoutFrame();
}

void frmOz::Form_Paint() {
  Cls();
  SetFontName("Verdana");
  const auto& lines = Credits();
  std::vector<TextSize> sizes;
  for (const CreditLine& line : lines) {
    // The font has to be chosen before measuring, as width and height depend on it.
    UseLineFont(line);
    sizes.push_back({TextWidth(line.text), TextHeight(line.text)});
  }
  // There is one size for each credit line, so places is as long as lines and the loop below can
  // index both.
  const std::vector<TextPlace> places = PlaceCredits(ScaleWidth(), sizes);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The measuring pass ended with the last line's font, so each line's own is chosen again.
    UseLineFont(lines[i]);
    SetForeColor(lines[i].colour);
    SetCurrentX(places[i].x);
    SetCurrentY(places[i].y);
    Print(lines[i].text, false);
  }
}

// Sets both size and weight every time, so no line inherits bold from the one before. The face is
// left alone: Form_Paint chooses it once for all lines.
void frmOz::UseLineFont(const CreditLine& line) {
  SetFontSize(line.points);
  SetFontBold(line.bold);
}
