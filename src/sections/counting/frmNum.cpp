/*
 * Shows a number from 1 to 100 as a lit tile in a ten by ten grid, as that many circles and as a
 * written line of figures and words. Stepping, arrow keys and tile jumps all lead to ShowNumber,
 * which moves the highlight, plays the recording, rearms auto play and calls DrawCounting. curNum_
 * is the shared state: 0 means nothing is selected, and number n belongs to tile n - 1.
 * Form_Resize places the tiles and derives the circle spacing from them, so it has to run before
 * circles are drawn.
 */
#include "sections/counting/frmNum.h"

#include <cstdio>
#include <cstdlib>

#include "alpha/BoardStyle.h"
#include "shell/Media.h"
#include "shell/Title.h"
#include "shell/modLib.h"
#include "shell/modStd.h"

namespace {

constexpr tk::Color kRed = tk::RGB(255, 0, 0);

// Circle fill by column, leftmost first: palette entries 15 down to 6.
constexpr tk::Color kColumnColors[10] = {
    tk::RGB(255, 255, 255), tk::RGB(255, 255, 0), tk::RGB(255, 0, 255), tk::RGB(255, 0, 0),
    tk::RGB(0, 255, 255),   tk::RGB(0, 255, 0),   tk::RGB(0, 0, 255),   tk::RGB(128, 128, 128),
    tk::RGB(192, 192, 192), tk::RGB(128, 128, 0),
};

constexpr int kTiles = 100;
constexpr double kTileWidth = 735, kTileHeight = 480, kTileGap = 60;

// Arrow keys and what they add to the number, modulo 100: a torus of ten by ten.
struct ArrowMove {
  int key;
  int add;
};
// Left and up are stored as 100 - 1 and 100 - 10, so the sum stays positive; the remainder of a
// negative number would be negative in C++.
constexpr ArrowMove kArrowMoves[] = {
    {tk::kKeyRight, 1},
    {tk::kKeyLeft, 99},
    {tk::kKeyDown, 10},
    {tk::kKeyUp, 90},
};

// Rows of tiles alternate yellow and cyan, starting yellow.
tk::Color RowColor(int tileIndex) {
  return (tileIndex / 10) % 2 == 0 ? tk::kYellow : tk::kCyan;
}

// Strips spaces only, not tabs. A string of nothing but spaces gives an empty one, and the early
// return keeps npos out of substr.
std::string TrimBlanks(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

FrameOptions Options() {
  FrameOptions o;
  o.labelClickStopsAuto = true;
  return o;
}

}  // namespace

std::string CountingText(int16_t n) {
  return std::to_string(n) + " - " + TrimBlanks(WholeNumberToWords(n));
}

// Makes only the first tile, which Form_Load uses as the pattern for the other 99.
frmNum::frmNum() : SectionFrame(Options()) {
  auto tile = std::make_unique<tk::Label>(*this);
  tile->SetCaption("1");
  tile->Move(0, 0, kTileWidth, kTileHeight);
  tile->SetFont("Arial", 20.25, false);
  tile->SetAlignment(tk::Align::Center);
  tile->SetOpaque(false);
  tile->SetBackColor(kRed);
  tile->SetBorder(false);
  tile->SetMousePointer(tk::Pointer::Hand);
  tile->SetToolTip("Click");
  tile->SetRole(tk::Role::Button);
  tile->Click = [this] { Label1_Click(0); };
  Label1.push_back(std::move(tile));
}

void frmNum::Form_Load() {
  SetBackColor(tk::RGB(16, 16, 160));
  SetPicture(tk::LoadPicture(DataPath + "scrnum.jpg"));
  CenterForm(*this);
  Writer = std::make_unique<clsAlpha>();
  Writer->SetPictBox(this);
  curNum_ = 0;
  for (int k = 1; k < kTiles; ++k) {
    auto tile = std::make_unique<tk::Label>(*this);
    // The copy comes first, so that the caption, colours and click handler set below are the
    // tile's own.
    tile->CopyFrom(*Label1[0]);
    tile->SetCaption(std::to_string(k + 1));
    tile->SetVisible(true);
    tile->SetFontBold(false);
    tile->SetForeColor(tk::kWhite);
    tile->Click = [this, k] { Label1_Click(k); };
    Label1.push_back(std::move(tile));
  }
  Label1[0]->SetForeColor(tk::kWhite);
  SetFillStyle(tk::FillStyle::Solid);
  SetFillColor(tk::kYellow);
  SetCaption("Counting");
  std::vector<tk::Control*> order;
  for (auto& tile : Label1) order.push_back(tile.get());
  SetTabOrder(KeyOrderWith(order));
}

void frmNum::Form_Resize() {
  if (IsMinimized()) return;
  const double sw = ScaleWidth(), sh = ScaleHeight();
  tk::Label& first = *Label1[0];
  // The grid ends 480 from the right edge, plus the gap after the last tile. In a window 15360
  // wide the first tile starts at 15360 - 795 * 10 - 480 = 6930.
  first.Move(sw - (first.Width() + kTileGap) * 10 - 480,
             (sh - (first.Height() + kTileGap) * 10 - 720) / 2);
  first.SetForeColor(tk::kYellow);
  // Ten circles share the space left of the grid: with the first tile at 6930, each gets (6930 -
  // 480) / 10 = 645.
  circleStep_ = (first.Left() - 480) / 10;
  for (int k = 1; k < kTiles; ++k) {
    tk::Label& tile = *Label1[k];
    const tk::Label& before = *Label1[k - 1];
    // Indexes 10, 20 and so on open a new row under the first tile; the others follow the tile
    // before them, so the loop must run in order.
    if (k % 10 != 0)
      tile.Move(before.Left() + before.Width() + kTileGap, before.Top());
    else
      tile.Move(first.Left(), first.Top() + (first.Height() + kTileGap) * (k / 10));
    tile.SetForeColor(RowColor(k));
  }
  LayoutFrame();
  if (Writer) {
    const float h = kCountingLine.height;
    ApplyBoardStyle(*Writer, kCountingLine, h, sh - h - 120);
    Writer->SetLeft(1440);
    // Equal margins on both sides: Left is set first because the width is computed from it.
    Writer->SetWidth(sw - 2 * Writer->Left());
  }
  DrawCounting();
}

// Clears the selection on each activation, so counting starts over from nothing.
void frmNum::Form_Activate() {
  ShowNumber(0);
}

void frmNum::Form_Paint() {
  DrawCounting();
}

void frmNum::Form_Click() {
  if (Writer) Writer->ForceStop();
}

void frmNum::Form_KeyUp(int key, int shift) {
  if (Busy()) return;
  if (key == tk::kKeyEscape) {
    SectionFrame::Form_KeyUp(key, shift);
    return;
  }
  for (const ArrowMove& move : kArrowMoves) {
    if (move.key != key) continue;
    // From 95, down gives 105 % 100 = 5. From 99, right gives 0, which stands for 100 here and not
    // for "nothing selected".
    const int n = (curNum_ + move.add) % 100;
    ShowNumberBusy(static_cast<int16_t>(n == 0 ? 100 : n));
    return;
  }
}

void frmNum::Form_Unload(bool& /*cancel*/) {
  if (!Writer) return;
  if (Busy()) Writer->CancelDraw();
  // A print still on the stack must finish before its writer goes; the
  // window's destruction releases it then.
  if (!Writer->Printing()) Writer.reset();
}

void frmNum::NextItem() {
  ShowNumberBusy(curNum_ == 100 ? 1 : curNum_ + 1);
}

void frmNum::PrevItem() {
  // Nothing selected goes back to 99, as the left arrow does.
  ShowNumberBusy(curNum_ == 1 ? 100 : curNum_ == 0 ? 99 : curNum_ - 1);
}

// Reads the number from the tile's caption, which is one more than its index.
void frmNum::JumpItem(int index) {
  ShowNumber(static_cast<int16_t>(std::atoi(Label1[index]->Caption().c_str())));
}

void frmNum::ShowNumberBusy(int16_t n) {
  SetBusy(true);
  ShowNumber(n);
  SetBusy(false);
}

void frmNum::SetTileAtRest(tk::Label& tile, int index) {
  tile.SetFontBold(false);
  tile.SetForeColor(RowColor(index));
  tile.SetBorder(false);
  tile.SetOpaque(false);
}

// Accepts 0 to 100 and ignores anything else, which keeps the tile index n - 1 in range. 0 only
// removes the highlight and clears the window.
void frmNum::ShowNumber(int16_t n) {
  if (n < 0 || n > kTiles) return;
  if (n != curNum_) PlaySound(DataPath + "Tickx.wav");
  Delay(0.01f);
  // The window may have closed while the tick played.
  if (!Loaded()) return;
  // The old tile is put to rest while curNum_ still names it. When the same number is shown again,
  // its tile is reset here and lit again below.
  if (curNum_ != 0) SetTileAtRest(*Label1[curNum_ - 1], curNum_ - 1);
  curNum_ = n;
  if (n != 0) {
    tk::Label& tile = *Label1[n - 1];
    tile.SetFontBold(true);
    tile.SetForeColor(tk::kWhite);
    tile.SetOpaque(true);
    char name[16];
    // Recordings are named with three digits: 7 plays "007.wav" and 100 plays "100.wav".
    std::snprintf(name, sizeof name, "%03d.wav", n);
    PlaySound(WavesPath + name);
    tile.SetBorder(true);
  } else {
    Cls();
  }
  // Restarts the interval, so auto play waits a full tick after each number.
  TmrAuto->SetEnabled(AutoOn());
  if (n != 0) DrawCounting();
}

void frmNum::DrawCounting() {
  Cls();
  PrintTitle(*this, "Counting");
  if (curNum_ == 0) return;
  // Takes 30 off the diameter to keep neighbouring circles apart: a step of 645 gives a radius of
  // 307.5.
  const double r = (circleStep_ - 30) / 2;
  // s is the first number of each row. For 37 it takes 1, 11, 21 and 31, and the inner loop stops
  // the last row after seven circles.
  for (int s = 1; s <= curNum_; s += 10) {
    // Each row of circles is level with the row of tiles that begins with s.
    const tk::Label& rowTile = *Label1[s - 1];
    const double y = rowTile.Top() + rowTile.Height() / 2;
    for (int i = 0; i < 10 && s + i <= curNum_; ++i) {
      SetFillColor(kColumnColors[i]);
      Circle(i * circleStep_ + 180 + circleStep_ / 2, y, r, tk::kWhite);
    }
  }
  if (!Writer) return;
  // Even numbers are written in yellow and odd ones in cyan, so the line changes colour at each
  // single step.
  Writer->SetDrawColor(curNum_ % 2 == 0 ? tk::kYellow : tk::kCyan);
  Writer->PrintAlpha(CountingText(curNum_));
}
