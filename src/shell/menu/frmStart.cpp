/*
 * Runs a menu of twelve pictures in which one index k ties together a table row, a rectangle,
 * three pictures and a case in OpenOption. Loading fills the names and pictures, and resizing
 * fills the rectangles that drawing and hit tests read. Mouse moves set HoverIndex, and presses
 * and releases act on that index rather than on their own coordinates. A release plays a sound,
 * grows the picture over the window for every option but 9, then opens the target. Growing and
 * sliding wait through Delay, which lets other events run, so Growing and opening_ hold back the
 * handlers that would interfere.
 */
#include "shell/menu/frmStart.h"

#include "info/frmBegin.h"
#include "info/frmOz.h"
#include "sections/abc/frmAbc.h"
#include "sections/colours/frmClr.h"
#include "sections/counting/frmNum.h"
#include "sections/numbers/frm123.h"
#include "sections/words/frmFtV.h"
#include "shell/Media.h"
#include "shell/ScreenGuard.h"
#include "shell/modStd.h"

namespace {

struct OptionRow {
  const char* code;
  const char* intro;
  float left, top, size;
};

// Left of option 8 is computed from the window's width at each layout.
constexpr float kFollowsWidth = -1;

// The row order is fixed by the cases of OpenOption: moving a row without its case would make a
// picture open another section. Sizes come to 720 or 540 units.
const OptionRow kOptionTable[frmStart::kOptions] = {
    {"ABC", "EABCIntro.wav", 8942, 2550, 2160.0f / 3},
    {"123", "E123Intro.wav", 7500, 3200, 2160.0f / 3},
    {"NUMB", "ENumIntro.wav", 5750, 3350, 2160.0f / 3},
    {"OTH", "EOthIntro.wav", 8200, 1430, 2160.0f / 3},
    {"COL", "EColIntro.wav", 4250, 3250, 2160.0f / 3},
    {"BDY", "EBdyIntro.wav", 6550, 2000, 2160.0f / 3},
    {"VEG", "EVegIntro.wav", 5050, 1900, 2160.0f / 3},
    {"ANI", "EAniIntro.wav", 3400, 1600, 2160.0f / 3},
    {"Oz", "EOzIntro.wav", kFollowsWidth, 5260, 2160.0f / 3},
    {"QMRK", "EQMrkIntro.wav", 2900, 4613, 1080.0f / 2},
    {"EXIT", "EExitIntro.wav", 9550, 4400, 1080.0f / 2},
    {"WORD", "EWrdIntro.wav", 3100, 2813, 2160.0f / 3},
};

constexpr int kHelpInterval = 400;
constexpr float kGrowStep = 0.005f;

// Opens a section window: slid in, owned by the menu, then given the focus.
template <class F>
void Slide(frmStart& menu) {
  F& f = tk::Get<F>();
  ZoomOpen(f, menu);
  f.SetFocus();
}

// The category is loaded before ZoomOpen, because ZoomOpen shows the window at once and then
// slides it.
void SlideWords(frmStart& menu, int category) {
  frmFtV& f = tk::Get<frmFtV>();
  f.LoadType(category);
  ZoomOpen(f, menu);
  f.SetFocus();
}

// A section window the menu opened is still loaded.
bool SectionOpen(const tk::Form& menu) {
  for (tk::Form* f : tk::LoadedForms())
    if (f != &menu && f->Owner() == &menu) return true;
  return false;
}

}  // namespace

frmStart::frmStart() : TmrHelp(*this) {
  TmrHelp.Tick = [this] { TmrHelp_Timer(); };
}

void frmStart::Form_Load() {
  for (int i = 0; i < kOptions; ++i) IntroSound[i] = kOptionTable[i].intro;
  SetMediaPaths();
  PlaySound(DataPath + "Start.wav");
  SetBackColor(tk::RGB(0, 128, 128));
  SetPicture(tk::LoadPicture(DataPath + "Scene.jpg"));
  // With the timer started below, the first option's introduction is spoken if no mouse move has
  // changed the index by the tick.
  HoverIndex = 0;
  for (int i = 0; i < kOptions; ++i) OptionCode[i] = kOptionTable[i].code;
  for (int k = 0; k < kOptions; ++k) {
    // The three looks lie twelve apart. Option 0, code "ABC", puts ABCn.emf at 0, ABCo.emf at 12
    // and ABCd.emf at 24.
    Pictures[k] = tk::LoadPicture(DataPath + OptionCode[k] + "n.emf");
    Pictures[k + kOptions] = tk::LoadPicture(DataPath + OptionCode[k] + "o.emf");
    Pictures[k + 2 * kOptions] = tk::LoadPicture(DataPath + OptionCode[k] + "d.emf");
  }
  CenterForm(*this);
  // Counting from load: it ticks once even if the mouse never moves.
  TmrHelp.SetInterval(kHelpInterval);
  TmrHelp.SetEnabled(true);
}

void frmStart::Form_Resize() {
  // A minimised window keeps the rectangles of its last layout.
  if (IsMinimized()) return;
  const float sw = ScaleWidth();
  for (int i = 0; i < kOptions; ++i) {
    const OptionRow& row = kOptionTable[i];
    // For example, a width of 12000 gives (12000 - 1080) / 2 + 720 = 6180.
    const float left = row.left == kFollowsWidth ? (sw - 1080) / 2 + 720 : row.left;
    OptionRect[i] = tk::Rect{left, row.top, row.size, row.size};
  }
  DrawTitles();
  DrawOptions(-1);
  CheckScreenResolution();
}

// Clears the window first, so the options must be drawn again after each call.
void frmStart::DrawTitles() {
  Cls();
  SetFont("Verdana", 16, false);
  SetForeColor(tk::kCyan);
  SetCurrentX(60);
  SetCurrentY(ScaleHeight() - TextHeight("Trevalyx") - 60);
  Print("Trevalyx", false);
  SetFontSize(36);
  SetFontBold(true);
  SetForeColor(tk::kWhite);
  SetCurrentX(60);
  // The height is measured after the larger bold font is set, as it depends on the font in force.
  SetCurrentY(CurrentY() - TextHeight("Zorvik"));
  Print("Zorvik");
}

void frmStart::DrawOptions(int pressed) {
  for (int i = 0; i < kOptions; ++i) {
    // Pressed wins over hovered, and -1 for either matches no option. Option 3 pressed takes
    // picture 2 * 12 + 3 = 27.
    const int look = i == pressed ? 2 : i == HoverIndex ? 1 : 0;
    const tk::Rect& r = OptionRect[i];
    PaintPicture(Pictures[look * kOptions + i], r.Left, r.Top, r.Width, r.Height);
  }
}

int frmStart::HitTest(double x, double y) const {
  for (int i = 0; i < kOptions; ++i)
    if (OptionRect[i].Contains(x, y)) return i;
  return -1;
}

void frmStart::Form_Activate() {
  int passes = 6;
  if (!ActivatedOnce) {
    // Set before the loop, since Delay may let another activation in, which then takes the shorter
    // run.
    ActivatedOnce = true;
    passes = 10;
  }
  // Cycles all options through their looks, i % 3 giving over, down, normal, with each pause 0.01
  // s longer than the last: six passes wait 0.21 s in all.
  for (int i = 1; i <= passes; ++i) {
    DrawTitles();
    for (int j = 0; j < kOptions; ++j) {
      const tk::Rect& r = OptionRect[j];
      PaintPicture(Pictures[(i % 3) * kOptions + j], r.Left, r.Top, r.Width, r.Height);
    }
    Delay(i * 0.01f);
    // The window may be unloaded during the pause, and Form_Unload empties Pictures, so nothing
    // more is drawn.
    if (!Loaded()) return;
  }
}

void frmStart::Form_Paint() {
  if (Growing) return;
  DrawTitles();
  DrawOptions(-1);
}

void frmStart::Form_Unload(bool&) {
  TmrHelp.SetEnabled(false);
  Pictures = {};
}

void frmStart::Form_MouseMove(int, int, double x, double y) {
  if (Growing) return;
  const int k = HitTest(x, y);
  if (k != HoverIndex) {
    HoverIndex = k;
    DrawTitles();
    DrawOptions(-1);
    TmrHelp.SetEnabled(true);
  }
  SetMousePointer(HoverIndex == -1 ? tk::Pointer::Arrow : tk::Pointer::Hand);
}

void frmStart::TmrHelp_Timer() {
  if (HoverIndex != -1) {
    DrawTitles();
    DrawOptions(-1);
    if (!IntroSound[HoverIndex].empty()) PlaySound(CommentPath + IntroSound[HoverIndex]);
  }
  // One tick per start: the introduction is not repeated while the pointer stays on the same
  // option.
  TmrHelp.SetEnabled(false);
}

void frmStart::Form_MouseDown(int, int, double, double) {
  if (opening_) return;
  TmrHelp.SetEnabled(false);
  DrawTitles();
  DrawOptions(HoverIndex);
}

void frmStart::Form_MouseUp(int, int, double, double) {
  TmrHelp.SetEnabled(false);
  // opening_ covers the growth and the slide; SectionOpen then keeps the menu from opening another
  // section for as long as one it owns stays loaded.
  if (HoverIndex == -1 || opening_ || SectionOpen(*this)) return;
  // Copied because HoverIndex can change while events run during the opening.
  const int k = HoverIndex;
  opening_ = true;
  PlaySound(DataPath + "Option.wav");
  if (k != 9) GrowOption(k, kGrowStep);
  OpenOption(k);
  opening_ = false;
}

void frmStart::OpenOption(int k) {
  switch (k) {
    case 0: Slide<frmAbc>(*this); break;
    case 1: Slide<frm123>(*this); break;
    case 2: Slide<frmNum>(*this); break;
    case 3: SlideWords(*this, 4); break;
    case 4: Slide<frmClr>(*this); break;
    case 5: SlideWords(*this, 3); break;
    case 6: SlideWords(*this, 2); break;
    case 7: SlideWords(*this, 1); break;
    case 8: Slide<frmOz>(*this); break;
    case 9: {
      frmBegin& viewer = tk::Get<frmBegin>();
      viewer.Show();
      viewer.SetFocus();
      break;
    }
    case 10: Unload(); break;
    case 11: SlideWords(*this, 0); break;
    default: break;
  }
}

void frmStart::GrowOption(int k, float stepDelay) {
  Growing = true;
  const tk::Rect r = OptionRect[k];
  const float sw = ScaleWidth(), sh = ScaleHeight();
  // Position shrinks to 0 and size grows to the window's in steps of 1/22, starting at the second.
  // A left of 8942 is 4471 at i = 11 and 0 at i = 22, where the picture fills the window.
  for (int i = 2; i <= 22; ++i) {
    DrawTitles();
    PaintPicture(Pictures[k], r.Left - i * r.Left / 22, r.Top - i * r.Top / 22,
                 r.Width + i * (sw - r.Width) / 22, r.Height + i * (sh - r.Height) / 22);
    Delay(stepDelay);
  }
  Delay(0.1f);
  Growing = false;
}
