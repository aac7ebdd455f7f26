#include "shell/TracePad.h"

#include <cmath>

#include "alpha/clsAlpha.h"
#include "shell/ButtonArt.h"
#include "shell/Media.h"
#include "shell/SectionFrame.h"
#include "shell/modStd.h"
#include "toolkit/Pump.h"
#include "toolkit/Sound.h"

namespace {

// The model and the start's disc read at 3:1 or more on every board's colour
// (the alphabet's crimson, the numbers' brown): the disc is a go-green with a
// black number, lit white when it blinks.
constexpr tk::Color kModel = tk::RGB(175, 175, 175);
constexpr tk::Color kModelLit = tk::RGB(255, 240, 130);
constexpr tk::Color kMark = tk::RGB(60, 220, 60);
constexpr tk::Color kMarkLit = tk::RGB(255, 255, 255);
constexpr tk::Color kMarkText = tk::RGB(0, 0, 0);
constexpr tk::Color kChildInk = tk::RGB(255, 255, 255);
constexpr tk::Color kStar = tk::RGB(255, 200, 0);
constexpr int kModelPen = 3;
constexpr int kModelLitPen = 6;
constexpr int kChildPen = 5;
constexpr int kBlinkMs = 150;
constexpr int kBlinks = 6;
// A highlighted stroke's start pulses until the child starts, half a minute at most.
constexpr int kPulses = 30000 / kBlinkMs;
// As the menu's options: the introduction once the pointer has rested a moment.
constexpr int kHelpMs = 400;
// "Your turn!" waits for what is playing, though not for ever.
constexpr int kTurnPollMs = 100;
constexpr int kTurnMostWaits = 30;
// A missed stroke fades out over 0.4 s.
constexpr int kFadeMs = 40;
constexpr int kFadeSteps = 10;
// Long enough to see a word picture and hear its word.
constexpr int kBackMs = 2500;
// The pen draws a stroke for the child at the boards' speed, 5 ms a dot, and
// shows one slowly, three times that.
constexpr float kHelpStep = 0.005f;
constexpr float kShowStep = 0.015f;
// The shown stroke, faint: this share of the ink, the rest the board's colour.
constexpr int kFaintShare = 55;

// What the child hears when a stroke is refused for the first time for a reason.
std::string HintSound(trace::Verdict v) {
  switch (v) {
    case trace::Verdict::kStartFar: return "TraceStart.wav";
    case trace::Verdict::kWrongWay: return "TraceWay.wav";
    case trace::Verdict::kLength: return "TraceMore.wav";
    default: return "TraceAgain.wav";
  }
}

// How long a sound lasts, in milliseconds; 0 when it cannot be read.
int SoundMs(const std::string& path) {
  const tk::WaveData w = tk::DecodeWave(path);
  if (w.sampleRate <= 0 || w.channels <= 0) return 0;
  return static_cast<int>(1000.0 * w.samples.size() / w.channels / w.sampleRate);
}

tk::Color Mix(tk::Color a, tk::Color b, int shareOfA) {
  auto m = [&](uint8_t x, uint8_t y) { return (x * shareOfA + y * (100 - shareOfA)) / 100; };
  return tk::RGB(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b));
}

// A line through the points (the pen's or the child's) at the surface's width.
template <class P>
void Polyline(tk::PictureBox& surface, const std::vector<P>& points, tk::Color c) {
  surface.SetForeColor(c);
  surface.PSet(static_cast<float>(points.front().x), static_cast<float>(points.front().y));
  for (size_t i = 1; i < points.size(); ++i)
    surface.Line(static_cast<float>(points[i - 1].x), static_cast<float>(points[i - 1].y),
                 static_cast<float>(points[i].x), static_cast<float>(points[i].y), c);
}

}  // namespace

TracePad::TracePad(SectionFrame& form, tk::PictureBox& surface, const BoardStyle& style)
    : picTrace(form),
      TmrBlink(form),
      TmrFade(form),
      TmrBack(form),
      TmrHelp(form),
      TmrTurn(form),
      TmrPraise(form),
      form_(form),
      surface_(surface),
      style_(style),
      leniency_(std::make_shared<trace::Leniency>()) {
  picTrace.Move(0, 0, 480, 480);
  picTrace.SetToolTip("Trace");
  picTrace.SetName("Trace");
  picTrace.SetMousePointer(tk::Pointer::Hand);
  picTrace.SetPicture(PencilPicture());
  picTrace.SetStretch(true);
  picTrace.Click = [this] { picTrace_Click(); };
  picTrace.MouseMove = [this](int, int, double, double) { picTrace_MouseMove(); };
  picTrace.MouseDown = [this](int, int, double, double) { TmrHelp.SetEnabled(false); };
  picTrace.MouseLeave = [this] {
    hovered_ = false;
    TmrHelp.SetEnabled(false);
  };
  TmrHelp.SetInterval(kHelpMs);
  TmrHelp.Tick = [this] { TmrHelp_Timer(); };
  TmrTurn.SetInterval(kTurnPollMs);
  TmrTurn.Tick = [this] { TmrTurn_Timer(); };
  TmrPraise.Tick = [this] { TmrPraise_Timer(); };
  TmrBlink.SetInterval(kBlinkMs);
  TmrBlink.Tick = [this] { TmrBlink_Timer(); };
  TmrFade.SetInterval(kFadeMs);
  TmrFade.Tick = [this] { TmrFade_Timer(); };
  TmrBack.SetInterval(kBackMs);
  TmrBack.Tick = [this] { TmrBack_Timer(); };

  // The surface's own handlers keep working whenever no turn is on.
  ownDown_ = surface_.MouseDown;
  ownMove_ = surface_.MouseMove;
  ownUp_ = surface_.MouseUp;
  ownClick_ = surface_.Click;
  surface_.MouseDown = [this](int button, int shift, double x, double y) {
    downInTurn_ = Tracing();
    if (downInTurn_)
      Surface_MouseDown(x, y);
    else if (ownDown_)
      ownDown_(button, shift, x, y);
  };
  surface_.MouseMove = [this](int button, int shift, double x, double y) {
    if (Tracing())
      Surface_MouseMove(x, y);
    else if (ownMove_)
      ownMove_(button, shift, x, y);
  };
  surface_.MouseUp = [this](int button, int shift, double x, double y) {
    if (downInTurn_)
      Surface_MouseUp();
    else if (ownUp_)
      ownUp_(button, shift, x, y);
  };
  surface_.Click = [this] {
    if (!downInTurn_ && ownClick_) ownClick_();
  };
}

TracePad::~TracePad() {
  surface_.MouseDown = ownDown_;
  surface_.MouseMove = ownMove_;
  surface_.MouseUp = ownUp_;
  surface_.Click = ownClick_;
}

void TracePad::Layout(double windowWidth) {
  const trace::Rect r = trace::PencilButton(windowWidth);
  picTrace.Move(r.left, r.top, r.width, r.height);
}

void TracePad::TakeStrokesAround(tk::Control& around, double left, double top) {
  // Only during a turn: otherwise a press there is the frame's, as ever.
  around.MouseDown = [this, left, top](int button, int shift, double x, double y) {
    aroundDown_ = Tracing();
    if (aroundDown_) surface_.MouseDown(button, shift, x - left, y - top);
  };
  around.MouseMove = [this, left, top](int button, int shift, double x, double y) {
    if (aroundDown_ && down_) surface_.MouseMove(button, shift, x - left, y - top);
  };
  around.MouseUp = [this, left, top](int button, int shift, double x, double y) {
    if (!aroundDown_) return;
    aroundDown_ = false;
    surface_.MouseUp(button, shift, x - left, y - top);
  };
}

void TracePad::picTrace_MouseMove() {
  if (hovered_) return;
  hovered_ = true;
  TmrHelp.SetEnabled(true);
}

void TracePad::TmrHelp_Timer() {
  TmrHelp.SetEnabled(false);
  if (hovered_) PlaySound(DataPath + "TracePencil.wav");
}

void TracePad::TmrTurn_Timer() {
  if (!Tracing() || session_->Done()) {
    TmrTurn.SetEnabled(false);
    return;
  }
  if (tk::SoundPlaying() && ++turnWaits_ < kTurnMostWaits) return;
  TmrTurn.SetEnabled(false);
  PlaySound(DataPath + "TraceTurn.wav");
}

void TracePad::TmrPraise_Timer() {
  TmrPraise.SetEnabled(false);
  if (Finished) Finished();
}

void TracePad::picTrace_Click() {
  TmrHelp.SetEnabled(false);
  if (showing_) return;
  on_ = !on_;
  picTrace.SetBorder(on_);
  if (!on_) End();
  if (Toggled) Toggled();
}

void TracePad::Begin(const clsAlpha& row, const std::string& text, bool keep) {
  auto next = std::make_unique<trace::TraceSession>(trace::TraceGlyphs(row, text), leniency_);
  const trace::TraceSession* before = session_ ? session_.get() : aside_.get();
  const bool tookOver = keep && before && !next->Done();
  const bool cheered = before && before->Done();
  if (tookOver) next->TakeOver(*before);
  End();
  session_ = std::move(next);
  guides_ = std::make_unique<clsAlpha>();
  guides_->SetPictBox(&surface_);
  guides_->SetLeft(row.Left());
  guides_->SetWidth(row.Width());
  guides_->SetAHeight(row.AHeight());
  guides_->SetATop(row.ATop());
  // All the turn asks for was written in the one before: done, cheered once,
  // and its star stays. Any other turn has yet to earn one.
  if (tookOver && session_->Done() && !cheered) return Finish();
  if (!(tookOver && session_->Done())) star_ = Star::kNone;
  if (!tookOver && !session_->Done()) {
    turnWaits_ = 0;
    TmrTurn.SetEnabled(true);
  }
  Redraw();
}

void TracePad::Finish() {
  star_ = session_->Helped() ? Star::kHollow : Star::kFull;
  Redraw();
  const std::string praise = DataPath + "TraceDone.wav";
  PlaySound(praise);
  // Whatever comes next waits until the praise has been heard.
  const int ms = SoundMs(praise);
  if (ms <= 0) {
    if (Finished) Finished();
    return;
  }
  TmrPraise.SetInterval(ms);
  TmrPraise.SetEnabled(true);
}

void TracePad::End() {
  TmrBlink.SetEnabled(false);
  TmrTurn.SetEnabled(false);
  TmrPraise.SetEnabled(false);
  lit_ = false;
  faint_ = false;
  StopFade();
  session_.reset();
  drawing_.clear();
  down_ = false;
  aside_.reset();
  TmrBack.SetEnabled(false);
}

void TracePad::SetAside() {
  if (session_) {
    // A finished turn still being praised goes on when the praise is over.
    const bool praising = TmrPraise.Enabled();
    std::unique_ptr<trace::TraceSession> turn = std::move(session_);
    End();
    aside_ = std::move(turn);
    TmrPraise.SetEnabled(praising);
  }
  if (aside_) TmrBack.SetEnabled(true);
}

void TracePad::TmrBack_Timer() {
  TmrBack.SetEnabled(false);
  if (!aside_ || !form_.Loaded()) return;
  session_ = std::move(aside_);
  Redraw();
}

bool TracePad::Waiting() const {
  const trace::TraceSession* turn = session_ ? session_.get() : aside_.get();
  return (turn && !turn->Done()) || TmrPraise.Enabled();
}

// ---- the child's strokes ----

void TracePad::Surface_MouseDown(double x, double y) {
  if (showing_ || session_->Done()) return;
  // The child starts: the shown stroke and the pulsing start give way.
  if (faint_ || lit_ || TmrBlink.Enabled()) {
    faint_ = false;
    TmrBlink.SetEnabled(false);
    lit_ = false;
    Redraw();
  }
  down_ = true;
  drawing_.assign(1, {x, y, tk::CurrentPump().Now()});
  surface_.SetDrawWidth(kChildPen);
  surface_.SetForeColor(kChildInk);
  surface_.PSet(static_cast<float>(x), static_cast<float>(y));
}

void TracePad::Surface_MouseMove(double x, double y) {
  if (!down_) return;
  const trace::Sample& last = drawing_.back();
  surface_.SetDrawWidth(kChildPen);
  surface_.Line(static_cast<float>(last.x), static_cast<float>(last.y), static_cast<float>(x),
                static_cast<float>(y), kChildInk);
  drawing_.push_back({x, y, tk::CurrentPump().Now()});
}

void TracePad::Surface_MouseUp() {
  if (!down_) return;
  down_ = false;
  const std::vector<trace::Sample> drawn = std::move(drawing_);
  drawing_.clear();
  const std::vector<alpha::Pt> expected = session_->Expected()->points;
  const trace::TraceSession::Outcome outcome = session_->Submit(drawn);
  switch (outcome) {
    case trace::TraceSession::Outcome::kIgnored:
      // A click: its dot of ink goes, and nothing is said.
      Redraw();
      break;
    case trace::TraceSession::Outcome::kAccepted:
      PlaySound(DataPath + "TraceGood.wav");
      Redraw();
      break;
    case trace::TraceSession::Outcome::kMissed:
    case trace::TraceSession::Outcome::kHighlighted:
    case trace::TraceSession::Outcome::kShown: Refused(outcome, drawn); break;
    case trace::TraceSession::Outcome::kHelped:
      // The pen writes the stroke for the child, and the turn goes on.
      PlaySound(DataPath + "TraceTry.wav");
      ShowStroke(expected, kHelpStep);
      if (Tracing() && form_.Loaded() && session_->Done()) Finish();
      break;
    case trace::TraceSession::Outcome::kDone: Finish(); break;
  }
}

void TracePad::Refused(trace::TraceSession::Outcome outcome,
                       const std::vector<trace::Sample>& drawn) {
  // The reason once a stroke, then the refusal's sound alone.
  PlaySound(DataPath + (session_->NewReason() ? HintSound(session_->LastVerdict())
                                              : std::string("TraceTry.wav")));
  if (outcome == trace::TraceSession::Outcome::kShown) {
    Redraw();
    ShowStroke(session_->Expected()->points, kShowStep);
    if (!Tracing() || !form_.Loaded()) return;
    faint_ = true;
    Redraw();
    return;
  }
  fading_ = drawn;
  fadeSteps_ = kFadeSteps;
  TmrFade.SetEnabled(true);
  Redraw();
  // The start blinks; once the stroke is highlighted it pulses.
  blinks_ = session_->Highlighted() ? -kPulses : kBlinks;
  TmrBlink.SetEnabled(true);
}

// The pen writes a stroke dot by dot, as on the boards; the window is busy
// meanwhile, so it neither closes nor moves on.
void TracePad::ShowStroke(const std::vector<alpha::Pt>& points, float step) {
  TmrBlink.SetEnabled(false);
  lit_ = false;
  StopFade();
  showing_ = true;
  form_.SetBusy(true);
  surface_.SetDrawWidth(style_.pen);
  for (size_t i = 0; i < points.size(); ++i) {
    surface_.SetForeColor(style_.ink);
    surface_.PSet(static_cast<float>(points[i].x), static_cast<float>(points[i].y));
    Delay(step);
    // A word picture chosen meanwhile sets the turn aside; a close ends it.
    if (!Tracing() || !form_.Loaded()) break;
  }
  if (Tracing() && form_.Loaded()) Delay(10 * kHelpStep);
  form_.SetBusy(false);
  showing_ = false;
  if (Tracing() && form_.Loaded()) Redraw();
}

void TracePad::TmrBlink_Timer() {
  const bool pulsing = blinks_ < 0;
  const bool over = pulsing ? ++blinks_ >= 0 : --blinks_ <= 0;
  if (!Tracing() || session_->Done() || down_ || over) {
    TmrBlink.SetEnabled(false);
    lit_ = false;
    if (Tracing()) Redraw();
    return;
  }
  lit_ = pulsing ? !lit_ : blinks_ % 2 == 1;
  MarkStart(*session_->Expected(), static_cast<int>(session_->Stroke()) + 1, lit_);
}

// The surface is drawn anew at each step; a stroke under the pointer meanwhile
// is drawn again with it, so the child can go on at once.
void TracePad::TmrFade_Timer() {
  if (!Tracing() || --fadeSteps_ <= 0) {
    StopFade();
    if (Tracing()) Redraw();
    return;
  }
  Redraw();
}

void TracePad::StopFade() {
  TmrFade.SetEnabled(false);
  fading_.clear();
  fadeSteps_ = 0;
}

// ---- drawing ----

void TracePad::Redraw() {
  surface_.Cls();
  guides_->DrawBaseLines(style_.guides);
  const std::vector<trace::TraceGlyph>& glyphs = session_->Glyphs();
  for (size_t g = 0; g < glyphs.size(); ++g)
    for (size_t k = 0; k < glyphs[g].strokes.size(); ++k) {
      const bool written =
          g < session_->Glyph() || (g == session_->Glyph() && k < session_->Stroke());
      const bool next = g == session_->Glyph() && k == session_->Stroke();
      if (written)
        DrawWritten(glyphs[g].strokes[k]);
      else
        DrawModel(glyphs[g].strokes[k], next && session_->Highlighted());
    }
  if (faint_ && session_->Expected()) {
    surface_.SetDrawWidth(style_.pen);
    Polyline(surface_, session_->Expected()->points,
             Mix(style_.ink, surface_.BackColor(), kFaintShare));
  }
  if (!fading_.empty()) {
    // From the child's ink towards the surface's own colour.
    const tk::Color back = surface_.BackColor();
    auto mix = [&](uint8_t ink, uint8_t to) {
      return (ink * fadeSteps_ + to * (kFadeSteps - fadeSteps_)) / kFadeSteps;
    };
    DrawInk(fading_,
            tk::RGB(mix(kChildInk.r, back.r), mix(kChildInk.g, back.g), mix(kChildInk.b, back.b)));
  }
  if (const alpha::ModelStroke* next = session_->Expected())
    MarkStart(*next, static_cast<int>(session_->Stroke()) + 1, lit_);
  if (star_ != Star::kNone) DrawStar();
  if (down_) DrawInk(drawing_, kChildInk);
}

void TracePad::DrawInk(const std::vector<trace::Sample>& ink, tk::Color c) {
  surface_.SetDrawWidth(kChildPen);
  Polyline(surface_, ink, c);
}

void TracePad::DrawModel(const alpha::ModelStroke& s, bool lit) {
  surface_.SetDrawWidth(s.dot() ? style_.pen : lit ? kModelLitPen : kModelPen);
  surface_.SetForeColor(lit ? kModelLit : kModel);
  for (const alpha::Pt& p : s.points)
    surface_.PSet(static_cast<float>(p.x), static_cast<float>(p.y));
}

void TracePad::DrawWritten(const alpha::ModelStroke& s) {
  surface_.SetDrawWidth(style_.pen);
  Polyline(surface_, s.points, style_.ink);
}

// A disc with the stroke's number at its start and an arrow the way it goes.
void TracePad::MarkStart(const alpha::ModelStroke& s, int number, bool lit) {
  const double h = guides_->AHeight();
  const alpha::Pt& a = s.points.front();
  const double r = h * 0.045;
  const tk::Color c = lit ? kMarkLit : kMark;
  surface_.SetDrawWidth(1);
  surface_.SetFillStyle(tk::FillStyle::Solid);
  surface_.SetFillColor(c);
  surface_.Circle(a.x, a.y, r, c);
  surface_.SetFillStyle(tk::FillStyle::Transparent);
  surface_.SetFont("Arial", 9, true);
  surface_.SetForeColor(kMarkText);
  const std::string label = std::to_string(number);
  surface_.SetCurrentX(static_cast<float>(a.x - surface_.TextWidth(label) / 2));
  surface_.SetCurrentY(static_cast<float>(a.y - surface_.TextHeight(label) / 2));
  surface_.Print(label, false);
  if (s.dot()) return;
  // The way the pen first goes, over a tenth of the letter height.
  alpha::Pt b = s.points.back();
  for (const alpha::Pt& p : s.points)
    if (std::hypot(p.x - a.x, p.y - a.y) > h * 0.1) {
      b = p;
      break;
    }
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  if (len <= 0) return;
  const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
  const double tipX = a.x + ux * (r + h * 0.12), tipY = a.y + uy * (r + h * 0.12);
  const double fromX = a.x + ux * r * 1.3, fromY = a.y + uy * r * 1.3;
  const double head = h * 0.035;
  surface_.SetDrawWidth(3);
  auto line = [&](double x1, double y1, double x2, double y2) {
    surface_.Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                  static_cast<float>(y2), c);
  };
  line(fromX, fromY, tipX, tipY);
  line(tipX, tipY, tipX - head * (ux + uy), tipY - head * (uy - ux));
  line(tipX, tipY, tipX - head * (ux - uy), tipY - head * (uy + ux));
}

// A five-pointed star beside the last glyph, or where there is no room for it
// there, in the surface's bottom right corner below the guides.
void TracePad::DrawStar() {
  const double h = guides_->AHeight();
  const double r = h * 0.1;
  double cx = surface_.ScaleWidth() - r * 1.4, cy = surface_.ScaleHeight() - r * 1.3;
  if (!session_->Glyphs().empty()) {
    const alpha::GlyphBox& b = session_->Glyphs().back().box;
    const double x = b.left + b.width + r * 1.6;
    if (x + r * 1.1 <= surface_.ScaleWidth()) cx = x, cy = b.top + b.height / 2;
  }
  auto corner = [&](int i) {
    const double t = 3.14159265 * i / 5, rr = i % 2 ? r * 0.45 : r;
    return alpha::Pt{cx + rr * std::sin(t), cy - rr * std::cos(t)};
  };
  if (star_ == Star::kFull) {
    // Filled: lines from the middle to every point of its outline.
    surface_.SetDrawWidth(2);
    constexpr int kSteps = 24;
    for (int i = 0; i < 10; ++i)
      for (int k = 0; k < kSteps; ++k) {
        const alpha::Pt a = corner(i), b = corner(i + 1);
        const double f = static_cast<double>(k) / kSteps;
        surface_.Line(static_cast<float>(cx), static_cast<float>(cy),
                      static_cast<float>(a.x + f * (b.x - a.x)),
                      static_cast<float>(a.y + f * (b.y - a.y)), kStar);
      }
  }
  surface_.SetDrawWidth(4);
  for (int i = 0; i < 10; ++i) {
    const alpha::Pt a = corner(i), b = corner(i + 1);
    surface_.Line(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                  static_cast<float>(b.y), kStar);
  }
}
