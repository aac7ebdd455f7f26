#include "menu/frmStart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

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
    table[k] = {row.code, row.name,  row.left,   row.top,     row.size,
                grows,    row.opens, windows[k], row.category};
  }
  return table;
}
constexpr std::array<frmStart::Option, frmStart::kOptions> kOptionTable = OptionTable();

// The keys step through the sections first, then the word categories in their order,
// then the rest (about, help, exit), each group by place.
constexpr int KeyGroup(const tables::MenuRow& row) {
  if (row.category >= 0) return 1;
  return std::string_view(row.from).substr(0, 13) == "src/sections/" ? 0 : 2;
}
constexpr std::array<int, frmStart::kOptions> KeyOrder() {
  std::array<int, frmStart::kOptions> order{};
  int n = 0;
  for (int k = 0; k < frmStart::kOptions; ++k)
    if (KeyGroup(tables::kMenu[k]) == 0) order[n++] = k;
  for (int c = 0; c < kWordCategoryCount; ++c)
    for (int k = 0; k < frmStart::kOptions; ++k)
      if (tables::kMenu[k].category == c) order[n++] = k;
  for (int k = 0; k < frmStart::kOptions; ++k)
    if (KeyGroup(tables::kMenu[k]) == 2) order[n++] = k;
  return order;
}
constexpr std::array<int, frmStart::kOptions> kKeyOrder = KeyOrder();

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

constexpr bool KeysReachEveryOption() {
  for (int k = 0; k < frmStart::kOptions; ++k) {
    int seen = 0;
    for (int o : kKeyOrder) seen += o == k;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(KeysReachEveryOption(), "the keyboard steps through every option once");

constexpr int kHelpInterval = 400;
constexpr float kGrowStep = 0.005f;
// In a kiosk the exit option ends the run only when held down this long.
constexpr double kExitHoldSeconds = 3;
// Longer than the gap between a held key's repeats.
constexpr double kRepeatGapSeconds = 0.25;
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

const std::array<int, frmStart::kOptions>& frmStart::KeyOrder() {
  return kKeyOrder;
}

void frmStart::Form_Load() {
  SetCaption("Zorvik");
  for (int k = 0; k < kOptions; ++k) {
    OptionArea[k] = std::make_unique<tk::Area>(*this);
    OptionArea[k]->SetName(kOptionTable[k].name);
    // Pressed by assistive technology: as the keys open it.
    OptionArea[k]->Click = [this, k] {
      HoverOption(k);
      ReleaseOption(true);
    };
  }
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
    OptionArea[i]->Move(left, row.top, row.size, row.size);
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
  HoverOption(HitTest(x, y));
  SetMousePointer(HoverIndex == -1 ? tk::Pointer::Arrow : tk::Pointer::Hand);
}

// The option lights up; its introduction follows after the help timer's pause.
void frmStart::HoverOption(int k) {
  if (k == HoverIndex) return;
  HoverIndex = k;
  DrawTitles();
  DrawOptions(-1);
  TmrHelp.SetEnabled(true);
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
  PressOption();
  // A finger has no hover to wait on: the option says what it is as it is pressed.
  if (tk::PointerIsFinger() && HoverIndex != -1 && !SectionOpen(*this) &&
      !IntroSound[HoverIndex].empty())
    PlaySound(CommentPath + IntroSound[HoverIndex]);
  if (tk::Kiosk() && HoverIndex != -1 && kOptionTable[HoverIndex].opens == Opens::EndsRun &&
      !SectionOpen(*this))
    HoldToExit(HoverIndex);
}

void frmStart::PressOption() {
  TmrHelp.SetEnabled(false);
  DrawTitles();
  DrawOptions(HoverIndex);
}

void frmStart::Form_MouseUp(int, int, double, double) {
  ReleaseOption(false);
}

void frmStart::ReleaseOption(bool byKeys) {
  TmrHelp.SetEnabled(false);
  exitHeld_ = false;
  if (HoverIndex == -1 || opening_ || SectionOpen(*this)) return;
  const int k = HoverIndex;
  // A kiosk's exit is the held press, never a click.
  if (tk::Kiosk() && kOptionTable[k].opens == Opens::EndsRun) return;
  opening_ = true;
  PlaySound(DataPath + "Option.wav");
  if (kOptionTable[k].grows) GrowOption(k, kGrowStep);
  // Closed from the desktop while the option grew: nothing opens.
  if (Loaded()) OpenOption(k, byKeys);
  opening_ = false;
}

// The keys do what the mouse does: Tab and the arrows hover, Return and space
// press and release; a kiosk's exit is held on the key as on the button.
void frmStart::Form_KeyDown(int key, int shift) {
  switch (key) {
    case tk::kKeyTab: StepOption(shift & tk::kShiftMask ? -1 : 1); break;
    case tk::kKeyRight: MoveToward(1, 0); break;
    case tk::kKeyLeft: MoveToward(-1, 0); break;
    case tk::kKeyDown: MoveToward(0, 1); break;
    case tk::kKeyUp: MoveToward(0, -1); break;
    case tk::kKeyReturn:
    case tk::kKeySpace:
      // Held, the key repeats its press: only the first one counts, and a
      // repeat says a let-go just before it was the repeat's own.
      if (keyHeld_) keyLetGoAt_ = -1;
      if (keyHeld_ || opening_) return;
      keyHeld_ = true;
      PressOption();
      if (tk::Kiosk() && HoverIndex != -1 && kOptionTable[HoverIndex].opens == Opens::EndsRun &&
          !SectionOpen(*this))
        HoldToExit(HoverIndex);
      break;
    default: break;
  }
}

void frmStart::Form_KeyUp(int key, int) {
  if ((key != tk::kKeyReturn && key != tk::kKeySpace) || !keyHeld_) return;
  // A held exit waits a moment to tell a let-go from a repeat, which a busy
  // machine may report as a let-go and a new press; the hold does not count
  // on meanwhile.
  if (exitHeld_) {
    keyLetGoAt_ = tk::CurrentPump().Now();
    return;
  }
  keyHeld_ = false;
  ReleaseOption(true);
}

// From the lit option to the next in the keyboard's order; with none lit, to
// the first (or the last, going back).
void frmStart::StepOption(int step) {
  const auto here = std::find(kKeyOrder.begin(), kKeyOrder.end(), HoverIndex);
  const int n = kOptions;
  int at = here != kKeyOrder.end() ? static_cast<int>(here - kKeyOrder.begin()) : step > 0 ? -1 : n;
  at = ((at + step) % n + n) % n;
  LightByKeys(kKeyOrder[at]);
}

// An arrow lights the option that lies that way on the scene; at the scene's
// edge it stays.
void frmStart::MoveToward(double dx, double dy) {
  if (HoverIndex == -1) return StepOption(1);
  const int k = OptionToward(HoverIndex, dx, dy);
  if (k != -1) LightByKeys(k);
}

int frmStart::OptionToward(int k, double dx, double dy) const {
  const tk::Rect& from = OptionRect[k];
  int best = -1;
  double bestScore = 0;
  for (int j = 0; j < kOptions; ++j) {
    const tk::Rect& to = OptionRect[j];
    const double vx = (to.Left + to.Width / 2) - (from.Left + from.Width / 2);
    const double vy = (to.Top + to.Height / 2) - (from.Top + from.Height / 2);
    const double along = vx * dx + vy * dy, across = std::fabs(vx * dy - vy * dx);
    // Within 45 degrees of the key's way; straight ahead counts for more
    // than off to the side.
    if (j == k || along <= 0 || across > along) continue;
    const double score = along + 2 * across;
    if (best == -1 || score < bestScore) {
      best = j;
      bestScore = score;
    }
  }
  return best;
}

void frmStart::LightByKeys(int k) {
  if (Growing || opening_ || keyHeld_) return;
  // The pointer, wherever it rests, no longer says which option is lit.
  SetPointerAside();
  HoverOption(k);
  OptionArea[k]->SetFocus();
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
  keyLetGoAt_ = -1;
  while (exitHeld_ && HoverIndex == k && Loaded()) {
    const double now = tk::CurrentPump().Now();
    if (keyLetGoAt_ >= 0 && now - keyLetGoAt_ > kRepeatGapSeconds) {
      keyLetGoAt_ = -1;
      keyHeld_ = false;
      ReleaseOption(true);
      break;
    }
    const double held = ((keyLetGoAt_ >= 0 ? keyLetGoAt_ : now) - start) / kExitHoldSeconds;
    for (; dots <= kRingDots * std::min(1.0, held); ++dots) {
      const double a = 2 * kPi * dots / kRingDots;
      PSet(cx + radius * std::sin(a), cy - radius * std::cos(a));
    }
    if (held >= 1 && keyLetGoAt_ < 0) {
      exitHeld_ = false;
      SetDrawWidth(pen);
      PlaySound(DataPath + "Option.wav");
      // The held exit ends the run: no window it leaves open keeps a kiosk going.
      for (tk::Form* f : tk::LoadedForms())
        if (f != this) f->Unload();
      OpenOption(k, false);
      return;
    }
    Delay(0.02f);
  }
  SetDrawWidth(pen);
  if (!Loaded()) return;
  DrawTitles();
  DrawOptions(-1);
}

void frmStart::OpenOption(int k, bool byKeys) {
  const Option& o = kOptionTable[k];
  if (o.opens == Opens::EndsRun) {
    Unload();
    return;
  }
  tk::Form& f = o.window(o.category);
  // A switch user's window comes wherever the pointer was left.
  if (byKeys) f.SetPointerAside();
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
    if (!Loaded()) break;
  }
  if (Loaded()) Delay(0.1f);
  Growing = false;
}
