#include "sections/colours/frmClr.h"

#include "shell/Media.h"
#include "shell/modStd.h"

namespace {

FrameOptions Options() {
  FrameOptions o;
  o.stepButtons = false;
  o.closePressedLook = false;
  return o;
}

struct ColourRow {
  const char* name;
  tk::Color value;
};

// Swatch k stands in row k / 4 and column k % 4; its name is also the name of
// its recording in the waves folder.
constexpr ColourRow kColours[frmClr::kSwatches] = {
    {"White", tk::RGB(255, 255, 255)},   // 0
    {"Grey", tk::RGB(153, 153, 153)},    // 1
    {"Black", tk::RGB(0, 0, 0)},         // 2
    {"Blue", tk::RGB(0, 0, 255)},        // 3
    {"Red", tk::RGB(255, 0, 0)},         // 4
    {"Green", tk::RGB(0, 255, 0)},       // 5
    {"Yellow", tk::RGB(255, 255, 0)},    // 6
    {"Cyan", tk::RGB(0, 255, 255)},      // 7
    {"Magenta", tk::RGB(255, 0, 255)},   // 8
    {"Pink", tk::RGB(255, 192, 203)},    // 9
    {"Orange", tk::RGB(255, 165, 0)},    // 10
    {"Brown", tk::RGB(165, 42, 42)},     // 11
    {"Violet", tk::RGB(238, 130, 238)},  // 12
    {"Purple", tk::RGB(128, 0, 128)},    // 13
    {"Maroon", tk::RGB(128, 0, 0)},      // 14
    {"Khaki", tk::RGB(240, 230, 140)},   // 15
};

tk::Color Inverse(tk::Color c) {
  return tk::RGB(255 - c.r, 255 - c.g, 255 - c.b);
}

}  // namespace

frmClr::frmClr() : SectionFrame(Options()), Pic(*this) {
  Pic.Paint = [this] { Pic_Paint(); };
  Pic.MouseMove = [this](int b, int s, double x, double y) { Pic_MouseMove(b, s, x, y); };
  Pic.MouseDown = [this](int b, int s, double x, double y) { Pic_MouseDown(b, s, x, y); };
  Pic.MouseUp = [this](int b, int s, double x, double y) { Pic_MouseUp(b, s, x, y); };
}

void frmClr::Form_Load() {
  HoverSwatch = -1;
  SetBackColor(tk::kBlack);
  Pic.SetBackColor(tk::kBlack);
  for (int k = 0; k < kSwatches; ++k) {
    ColourName[k] = kColours[k].name;
    ColourValue[k] = kColours[k].value;
  }
  CenterForm(*this);
}

void frmClr::Form_Resize() {
  if (IsMinimized()) return;
  LayoutFrame();
  Pic.Move(1440, 1080, ScaleWidth() - 2880, ScaleHeight() - 2160);
  Pic_Resize();
  Pic.Refresh();
}

void frmClr::Form_Paint() {
  DrawColourTitle();
}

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
    Pic.SetCurrentX(r.Left + (r.Width - Pic.TextWidth(ColourName[k])) / 2);
    Pic.SetCurrentY(r.Top + r.Height - Pic.TextHeight(ColourName[k]) - 60);
    Pic.Print(ColourName[k], false);
  }
}

void frmClr::DrawColourTitle() {
  Cls();
  SetFont("Verdana", 24, true);
  SetForeColor(tk::kWhite);
  SetCurrentX((ScaleWidth() - TextWidth("Colours")) / 2);
  SetCurrentY(0);
  Print("Colours", false);
  nameShown_ = HoverSwatch != -1;
  if (!nameShown_) return;
  const std::string& name = ColourName[HoverSwatch];
  SetCurrentX((ScaleWidth() - TextWidth(name)) / 2);
  SetCurrentY(ScaleHeight() - TextHeight(name) - 60);
  Print(name, false);
}

void frmClr::Pic_MouseMove(int, int, double x, double y) {
  const short k = CurrLocation(x, y);
  if (k != HoverSwatch) {
    if (HoverSwatch != -1) RemoveFrame(HoverSwatch);
    if (k == -1) {
      HoverSwatch = -1;  // the name stays printed until the mouse leaves Pic
    } else {
      DrawRaisedFrame(k);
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

void frmClr::DrawFrame(int k, tk::Color topLeft, tk::Color bottomRight) {
  const tk::Rect& s = SwatchRect[k];
  const double right = s.Left + s.Width - 3, bottom = s.Top + s.Height - 3;
  Pic.SetDrawWidth(1);
  Pic.Line(s.Left, s.Top, s.Left, bottom, topLeft);
  Pic.Line(s.Left, s.Top, right, s.Top, topLeft);
  Pic.Line(right, s.Top, right, bottom, bottomRight);
  Pic.Line(s.Left, bottom, right, bottom, bottomRight);
}

void frmClr::RemoveFrame(int k) {
  const tk::Rect& s = SwatchRect[k];
  Pic.SetDrawWidth(1);
  Pic.LineBox(s.Left, s.Top, s.Left + s.Width, s.Top + s.Height, ColourValue[k], false);
}
