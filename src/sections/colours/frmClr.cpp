/*
 * Draws sixteen colour swatches in a four by four grid inside Pic and keeps the one under the
 * mouse or the keyboard focus raised. Form_Load copies names and colours from the table;
 * Form_Resize then works out SwatchRect, which the painting, the hit test and the focus areas
 * share. Mouse moves over Pic and focus changes both lead to HoverOn, which moves the raised frame
 * and has DrawColourTitle print the name. That name is printed on the window itself, below Pic, so
 * moving over the window is what clears it.
 */
#include "sections/colours/frmClr.h"

#include "shell/Media.h"
#include "shell/Title.h"
#include "shell/modStd.h"
#include "tables/Colours.h"

namespace {

FrameOptions Options() {
  FrameOptions o;
  o.stepButtons = false;
  o.closePressedLook = false;
  return o;
}

// "#rrggbb" as the colours table writes it.
constexpr bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Evaluated while compiling, so a malformed table value stops the build and FromHex can read fixed
// positions unchecked. A value needs '#', six hex digits and then the terminator: "#ff800" fails
// because its place 6 is already the terminator.
constexpr bool AllColoursWritten() {
  for (const tables::ColoursRow& row : tables::kColours) {
    if (row.value[0] != '#') return false;
    for (int i = 1; i < 7; ++i)
      if (!IsHex(row.value[i])) return false;
    if (row.value[7] != '\0') return false;
  }
  return true;
}
static_assert(AllColoursWritten(), "media/colours.tsv writes a colour as #rrggbb");
// Expects a character IsHex accepts. Setting bit 0x20 folds capitals to small letters: 'B' becomes
// 'b', and 'b' - 'a' + 10 gives 11.
constexpr int HexDigit(char c) {
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}
// Two digits make one channel, the first counting sixteens: "#ff8000" gives 15 * 16 + 15 = 255, 8
// * 16 + 0 = 128 and 0.
constexpr tk::Color FromHex(const char* hex) {
  return tk::RGB(HexDigit(hex[1]) * 16 + HexDigit(hex[2]), HexDigit(hex[3]) * 16 + HexDigit(hex[4]),
                 HexDigit(hex[5]) * 16 + HexDigit(hex[6]));
}

// Swatch k stands in row k / 4 and column k % 4; its name is also the name of
// its recording in the waves folder. The media generator records them from the same table.
static_assert(tables::kColoursRows == frmClr::kSwatches, "one row of media/colours.tsv a swatch");

tk::Color Inverse(tk::Color c) {
  return tk::RGB(255 - c.r, 255 - c.g, 255 - c.b);
}

}  // namespace

frmClr::frmClr() : SectionFrame(Options()), Pic(*this) {
  Pic.Paint = [this] { Pic_Paint(); };
  Pic.MouseMove = [this](int b, int s, double x, double y) { Pic_MouseMove(b, s, x, y); };
  Pic.MouseDown = [this](int b, int s, double x, double y) { Pic_MouseDown(b, s, x, y); };
  Pic.MouseUp = [this](int b, int s, double x, double y) { Pic_MouseUp(b, s, x, y); };
  // In the focus ring a swatch is raised as under the mouse, and Return says it.
  for (int k = 0; k < kSwatches; ++k) {
    // The areas paint nothing here; they carry focus, name and click, while the visible swatches
    // are drawn in Pic.
    Swatch[k] = std::make_unique<tk::Area>(*this);
    Swatch[k]->GotFocus = [this, k] { HoverOn(static_cast<short>(k)); };
    Swatch[k]->Click = [this, k] { PlaySound(WavesPath + ColourName[k] + ".wav"); };
  }
}

void frmClr::Form_Load() {
  HoverSwatch = -1;
  SetBackColor(tk::kBlack);
  Pic.SetBackColor(tk::kBlack);
  for (int k = 0; k < kSwatches; ++k) {
    ColourName[k] = tables::kColours[k].name;
    ColourValue[k] = FromHex(tables::kColours[k].value);
    Swatch[k]->SetName(ColourName[k]);
  }
  SetCaption("Colours");
  Pic.SetName("Colours");
  std::vector<tk::Control*> order;
  for (auto& swatch : Swatch) order.push_back(swatch.get());
  SetTabOrder(KeyOrderWith(order));
  CenterForm(*this);
}

void frmClr::Form_Resize() {
  if (IsMinimized()) return;
  LayoutFrame();
  // Leaves a margin of 1440 left and right and 1080 above and below; the colour's name is printed
  // in the lower one.
  Pic.Move(1440, 1080, ScaleWidth() - 2880, ScaleHeight() - 2160);
  Pic_Resize();
  for (int k = 0; k < kSwatches; ++k) {
    const tk::Rect& r = SwatchRect[k];
    // SwatchRect counts from Pic's corner but the areas are placed on the window, so Pic's
    // position is added. Pic_Resize must have run first, or the areas would take the old
    // rectangles.
    Swatch[k]->Move(Pic.Left() + r.Left, Pic.Top() + r.Top, r.Width, r.Height);
  }
  Pic.Refresh();
}

void frmClr::Form_Paint() {
  DrawColourTitle();
}

// Runs for moves over the window outside Pic. HoverSwatch is cleared before the title is redrawn,
// because DrawColourTitle prints a name whenever one is set.
void frmClr::Form_MouseMove(int, int, double, double) {
  if (HoverSwatch != -1) {
    RemoveFrame(HoverSwatch);
    HoverSwatch = -1;
  }
  // Also after the mouse left a swatch through a gap, which keeps the name.
  if (nameShown_) DrawColourTitle();
}

void frmClr::Pic_Resize() {
  const float cellW = Pic.ScaleWidth() / 4, cellH = Pic.ScaleHeight() / 4;
  for (int k = 0; k < kSwatches; ++k) {
    const int row = k / 4, col = k % 4;
    // An inset of 60 on each side leaves 120 between neighbours. With cells 2400 wide, column 2
    // starts at 2 * 2400 + 60 = 4860 and is 2280 wide.
    SwatchRect[k] = {col * cellW + 60, row * cellH + 60, cellW - 120, cellH - 120};
  }
}

void frmClr::Pic_Paint() {
  Pic.Cls();
  DrawSwatches();
  // The drawing is redone from scratch; the swatch under the mouse stays raised.
  if (HoverSwatch != -1) DrawRaisedFrame(HoverSwatch);
}

short frmClr::CurrLocation(double x, double y) {
  Pic.SetDrawWidth(1);
  for (int k = 0; k < kSwatches; ++k)
    if (SwatchRect[k].Contains(x, y)) return static_cast<short>(k);
  return -1;
}

void frmClr::DrawSwatches() {
  Pic.SetFont("Arial", 12, true);
  for (int k = 0; k < kSwatches; ++k) {
    const tk::Rect& r = SwatchRect[k];
    Pic.LineBox(r.Left, r.Top, r.Left + r.Width, r.Top + r.Height, ColourValue[k], true);
    Pic.SetForeColor(Inverse(ColourValue[k]));
    // Centred across the swatch, with the bottom of the text 60 above its lower edge.
    Pic.SetCurrentX(r.Left + (r.Width - Pic.TextWidth(ColourName[k])) / 2);
    Pic.SetCurrentY(r.Top + r.Height - Pic.TextHeight(ColourName[k]) - 60);
    Pic.Print(ColourName[k], false);
  }
}

void frmClr::DrawColourTitle() {
  Cls();
  PrintTitle(*this, "Colours", tk::kWhite, 0, false);
  // Recorded on each redraw, so Form_MouseMove repaints the title only while there is a name to
  // wipe.
  nameShown_ = HoverSwatch != -1;
  if (!nameShown_) return;
  const std::string& name = ColourName[HoverSwatch];
  SetCurrentX((ScaleWidth() - TextWidth(name)) / 2);
  SetCurrentY(ScaleHeight() - TextHeight(name) - 60);
  Print(name, false);
}

void frmClr::Pic_MouseMove(int, int, double x, double y) {
  HoverOn(CurrLocation(x, y));
}

void frmClr::HoverOn(short k) {
  // Moves within the same swatch redraw nothing, which spares the title a repaint at each mouse
  // move.
  if (k != HoverSwatch) {
    if (HoverSwatch != -1) RemoveFrame(HoverSwatch);
    if (k == -1) {
      HoverSwatch = -1;  // the name stays printed until the mouse leaves Pic
    } else {
      DrawRaisedFrame(k);
      // Must be set before DrawColourTitle, which takes the name to print from it.
      HoverSwatch = k;
      DrawColourTitle();
    }
  }
  Pic.SetDrawWidth(1);
}

void frmClr::Pic_MouseDown(int, int, double x, double y) {
  const short k = CurrLocation(x, y);
  if (k == -1) return;
  PlaySound(WavesPath + ColourName[k] + ".wav");
  // HoverSwatch is left alone: a press changes only the frame, and the release raises it again.
  DrawSunkenFrame(k);
}

void frmClr::Pic_MouseUp(int, int, double x, double y) {
  const short k = CurrLocation(x, y);
  if (k != -1) DrawRaisedFrame(k);
}

void frmClr::DrawRaisedFrame(int k) {
  DrawFrame(k, tk::kWhite, tk::kBlack);
}
void frmClr::DrawSunkenFrame(int k) {
  DrawFrame(k, tk::kBlack, tk::kWhite);
}

// Light above and left with dark below and right looks raised; swapping the two colours looks
// sunken. The right and bottom lines come last, so they win where the corners meet.
void frmClr::DrawFrame(int k, tk::Color topLeft, tk::Color bottomRight) {
  const tk::Rect& s = SwatchRect[k];
  const double right = s.Left + s.Width - 3, bottom = s.Top + s.Height - 3;
  Pic.SetDrawWidth(1);
  Pic.Line(s.Left, s.Top, s.Left, bottom, topLeft);
  Pic.Line(s.Left, s.Top, right, s.Top, topLeft);
  Pic.Line(right, s.Top, right, bottom, bottomRight);
  Pic.Line(s.Left, bottom, right, bottom, bottomRight);
}

// Outlines the swatch in its own colour instead of filling it, so the name printed inside
// survives.
void frmClr::RemoveFrame(int k) {
  const tk::Rect& s = SwatchRect[k];
  Pic.SetDrawWidth(1);
  Pic.LineBox(s.Left, s.Top, s.Left + s.Width, s.Top + s.Height, ColourValue[k], false);
}
