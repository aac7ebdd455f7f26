#include "menu/frmStart.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "shell/Media.h"
#include "shell/ScreenGuard.h"
#include "shell/WordCategories.h"
#include "shell/modStd.h"
#include "tables/Menu.h"
#include "tables/MenuWindows.h"
#include "toolkit/Pump.h"
#include "toolkit/Stage.h"

namespace {

using Opens = frmStart::Option::Opens;

// The window a row names, made when it is first opened.
template <class F>
struct Open {
  static tk::Form& Window(int) { return tk::Get<F>(); }
  static tk::Form& WithCategory(int category) {
    F& f = tk::Get<F>();
    f.LoadType(category);
    return f;
  }
};

// The rows of the menu's table, as the section.tsv files describe them.
constexpr std::array<frmStart::Option, frmStart::kOptions> OptionTable() {
  constexpr auto windows = tables::MenuWindows<Open>();
  std::array<frmStart::Option, frmStart::kOptions> table{};
  for (int k = 0; k < frmStart::kOptions; ++k) {
    const tables::MenuRow& row = tables::kMenu[k];
    // A window shown at its own place opens without the press animation.
    const bool grows = row.opens != Opens::Show;
    table[k] = {row.code, row.left, row.top, row.size, grows, row.opens, windows[k], row.category};
  }
  return table;
}
constexpr std::array<frmStart::Option, frmStart::kOptions> kOptionTable = OptionTable();

constexpr bool EachCategoryHasOneOption() {
  for (int c = 0; c < kWordCategoryCount; ++c) {
    int options = 0;
    for (const frmStart::Option& o : kOptionTable) options += o.category == c;
    if (options != 1) return false;
  }
  return true;
}
static_assert(EachCategoryHasOneOption(),
              "each word category opens from one option of src/sections/words/section.tsv");

constexpr int kHelpInterval = 400;
constexpr float kGrowStep = 0.005f;
// In a kiosk the exit option ends the run only when held down this long.
constexpr double kExitHoldSeconds = 3;
constexpr int kRingDots = 96;
constexpr int kRingPen = 6;
constexpr double kPi = 3.14159265358979323846;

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

const frmStart::Option& frmStart::Options(int k) {
  return kOptionTable[k];
}

void frmStart::Form_Load() {
  for (int i = 0; i < kOptions; ++i) IntroSound[i] = tables::kMenu[i].intro;
  PlaySound(DataPath + "Start.wav");
  SetBackColor(tk::RGB(0, 128, 128));
  SetPicture(tk::LoadPicture(DataPath + "Scene.jpg"));
  HoverIndex = 0;
  for (int i = 0; i < kOptions; ++i) OptionCode[i] = tables::kMenu[i].code;
  for (int k = 0; k < kOptions; ++k) {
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
  if (IsMinimized()) return;
  const float sw = ScaleWidth();
  for (int i = 0; i < kOptions; ++i) {
    const Option& row = kOptionTable[i];
    const float left = row.left == tables::kFollowsWidth ? (sw - 1080) / 2 + 720 : row.left;
    OptionRect[i] = tk::Rect{left, row.top, row.size, row.size};
  }
  DrawTitles();
  DrawOptions(-1);
  CheckScreenResolution();
}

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
  SetCurrentY(CurrentY() - TextHeight("Zorvik"));
  Print("Zorvik");
}

void frmStart::DrawOptions(int pressed) {
  for (int i = 0; i < kOptions; ++i) {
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
    ActivatedOnce = true;
    passes = 10;
  }
  for (int i = 1; i <= passes; ++i) {
    DrawTitles();
    for (int j = 0; j < kOptions; ++j) {
      const tk::Rect& r = OptionRect[j];
      PaintPicture(Pictures[(i % 3) * kOptions + j], r.Left, r.Top, r.Width, r.Height);
    }
    Delay(i * 0.01f);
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
  TmrHelp.SetEnabled(false);
}

void frmStart::Form_MouseDown(int, int, double, double) {
  if (opening_) return;
  TmrHelp.SetEnabled(false);
  DrawTitles();
  DrawOptions(HoverIndex);
  // A finger has no hover to wait on: the option says what it is as it is pressed.
  if (tk::PointerIsFinger() && HoverIndex != -1 && !SectionOpen(*this) &&
      !IntroSound[HoverIndex].empty())
    PlaySound(CommentPath + IntroSound[HoverIndex]);
  if (tk::Kiosk() && HoverIndex != -1 && kOptionTable[HoverIndex].opens == Opens::EndsRun &&
      !SectionOpen(*this))
    HoldToExit(HoverIndex);
}

void frmStart::Form_MouseUp(int, int, double, double) {
  TmrHelp.SetEnabled(false);
  exitHeld_ = false;
  if (HoverIndex == -1 || opening_ || SectionOpen(*this)) return;
  const int k = HoverIndex;
  // A kiosk's exit is the held press, never a click.
  if (tk::Kiosk() && kOptionTable[k].opens == Opens::EndsRun) return;
  opening_ = true;
  PlaySound(DataPath + "Option.wav");
  if (kOptionTable[k].grows) GrowOption(k, kGrowStep);
  OpenOption(k);
  opening_ = false;
}

// A ring fills over the tile while the press lasts; a release before it is
// full leaves everything as it was.
void frmStart::HoldToExit(int k) {
  exitHeld_ = true;
  const double start = tk::CurrentPump().Now();
  const tk::Rect r = OptionRect[k];
  const double cx = r.Left + r.Width / 2, cy = r.Top + r.Height / 2;
  const double radius = r.Width / 2 - 4 * kRingPen;
  const int pen = DrawWidth();
  SetDrawWidth(kRingPen);
  SetForeColor({255, 255, 255});
  int dots = 0;
  while (exitHeld_ && HoverIndex == k && Loaded()) {
    const double held = (tk::CurrentPump().Now() - start) / kExitHoldSeconds;
    for (; dots <= kRingDots * std::min(1.0, held); ++dots) {
      const double a = 2 * kPi * dots / kRingDots;
      PSet(cx + radius * std::sin(a), cy - radius * std::cos(a));
    }
    if (held >= 1) {
      exitHeld_ = false;
      SetDrawWidth(pen);
      PlaySound(DataPath + "Option.wav");
      OpenOption(k);
      return;
    }
    Delay(0.02f);
  }
  SetDrawWidth(pen);
  if (!Loaded()) return;
  DrawTitles();
  DrawOptions(-1);
}

void frmStart::OpenOption(int k) {
  const Option& o = kOptionTable[k];
  if (o.opens == Opens::EndsRun) {
    Unload();
    return;
  }
  tk::Form& f = o.window(o.category);
  if (o.opens == Opens::Slide)
    ZoomOpen(f, *this);
  else
    f.Show();
  f.SetFocus();
}

void frmStart::GrowOption(int k, float stepDelay) {
  Growing = true;
  const tk::Rect r = OptionRect[k];
  const float sw = ScaleWidth(), sh = ScaleHeight();
  for (int i = 2; i <= 22; ++i) {
    DrawTitles();
    PaintPicture(Pictures[k], r.Left - i * r.Left / 22, r.Top - i * r.Top / 22,
                 r.Width + i * (sw - r.Width) / 22, r.Height + i * (sh - r.Height) / 22);
    Delay(stepDelay);
  }
  Delay(0.1f);
  Growing = false;
}
