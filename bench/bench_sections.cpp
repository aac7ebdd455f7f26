// The sections' animations on real windows (run under Xvfb): a letter in the
// alphabet window, a number in the numbers window and five letters of the
// alphabet's auto play, each against the nominal sum of its step delays,
// pauses, Delays and timer intervals; the longest gap between two dots beyond
// the waits between them; CPU time against wall time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchApp.h"
#include "menu/frmStart.h"
#include "sections/abc/frmAbc.h"
#include "sections/numbers/frm123.h"
#include "shell/modStd.h"

namespace {

constexpr double kStep = 0.005;  // the boards' Speed 5
constexpr double kAutoInterval = 1.5;
constexpr double kPresentDelay = 0.1;  // the alphabet's Delay before the first word

bench::TimingPump* g_pump = nullptr;

// A writer's dots timed; the band stays as the window set it.
void TimeWriter(clsAlpha& w, bench::TimedSurface& timed) {
  const float left = w.Left(), width = w.Width();
  w.SetPictBox(&timed);
  w.SetLeft(left);
  w.SetWidth(width);
}

// nominal: the step delays and pauses the writers waited, the presentation's
// Delays and the timer intervals; asked: every wait as the pump was asked for
// it; script: the nominal from the glyph scripts' step counts.
// strokes: CPU against wall time while the pen moves, from the first to the
// last dot of each print.
struct Figures {
  double wall = 0, nominal = 0, asked = 0, script = 0, cpu = 0, excess = 0, strokeWall = 0,
         strokeCpu = 0;
};

void Report(benchmark::State& state, const Figures& f) {
  state.counters["wall_ms"] = f.wall * 1000;
  state.counters["nominal_ms"] = f.nominal * 1000;
  state.counters["asked_ms"] = f.asked * 1000;
  state.counters["script_ms"] = f.script * 1000;
  state.counters["over_nominal_pct"] = 100 * (f.wall / f.nominal - 1);
  state.counters["cpu_pct"] = 100 * f.cpu / f.wall;
  state.counters["max_stall_ms"] = f.excess * 1000;
  if (f.strokeWall > 0) state.counters["stroke_cpu_pct"] = 100 * f.strokeCpu / f.strokeWall;
}

// Runs fn and times it; the nominal is what the writers paced plus the
// Delays and intervals given.
template <class Fn>
Figures Timed(const std::vector<const clsAlpha*>& writers, double delays, Fn fn) {
  auto paced = [&] {
    double sum = 0;
    for (const clsAlpha* w : writers) sum += w->PacedSeconds();
    return sum;
  };
  Figures f;
  const double t0 = g_pump->Now(), c0 = bench::CpuSeconds(), a0 = g_pump->Asked(), p0 = paced();
  fn();
  f.wall = g_pump->Now() - t0;
  f.cpu = bench::CpuSeconds() - c0;
  f.asked = g_pump->Asked() - a0;
  f.nominal = paced() - p0 + delays;
  return f;
}

// The alphabet window open on the menu, both boards shown, their dots timed.
struct Abc {
  Abc() : abc(tk::Get<frmAbc>()) {
    ZoomOpen(abc, tk::Get<frmStart>());
    abc.SetFocus();
    abc.chkCase[1]->SetValue(1);  // writes the small board's "z" at once
    bench::RunMainLoop(0.3);
    TimeWriter(*abc.CapWriter, cap);
    TimeWriter(*abc.SmallWriter, small);
  }
  ~Abc() {
    abc.picClose_Click();
    bench::RunMainLoop(0.5);
  }
  // Shows a letter at once, so that the next presentation is a change of letter.
  void Quick(const std::string& letter) {
    abc.CapWriter->SetSpeed(0);
    abc.SmallWriter->SetSpeed(0);
    abc.PresentLetter(letter);
    abc.CapWriter->SetSpeed(5);
    abc.SmallWriter->SetSpeed(5);
    bench::RunMainLoop(0.2);
    cap.ResetExcess();
    small.ResetExcess();
  }
  std::vector<const clsAlpha*> Writers() const {
    return {abc.CapWriter.get(), abc.SmallWriter.get()};
  }
  void Strokes(Figures& f) const {
    f.excess = std::max(cap.MaxExcess(), small.MaxExcess());
    f.strokeWall = cap.PrintWall() + small.PrintWall();
    f.strokeCpu = cap.PrintCpu() + small.PrintCpu();
  }
  static double Nominal(char capital) {
    return bench::GlyphNominal(static_cast<unsigned char>(capital), kStep) +
           bench::GlyphNominal(static_cast<unsigned char>(capital - 'A' + 'a'), kStep) +
           kPresentDelay;
  }

  frmAbc& abc;
  bench::TimedSurface cap{abc.Picture1, *g_pump}, small{abc.Picture2, *g_pump};
};

void BM_AlphabetLetterB(benchmark::State& state) {
  Abc w;
  for (auto _ : state) {
    w.Quick("A");
    Figures f = Timed(w.Writers(), kPresentDelay, [&] { w.abc.Label1_Click(1); });
    f.script = Abc::Nominal('B');
    w.Strokes(f);
    Report(state, f);
  }
}

void BM_NumbersTwelve(benchmark::State& state) {
  frm123& win = tk::Get<frm123>();
  ZoomOpen(win, tk::Get<frmStart>());
  win.SetFocus();
  bench::RunMainLoop(0.3);
  // The window keeps its writers to itself; only the surface is swapped.
  auto& digits = const_cast<clsAlpha&>(*win.DigitWriter());
  bench::TimedSurface timed(win.Picture1, *g_pump);
  TimeWriter(digits, timed);
  for (auto _ : state) {
    digits.SetSpeed(0);
    win.Label1_Click(10);
    digits.SetSpeed(5);
    bench::RunMainLoop(0.2);
    timed.ResetExcess();
    Figures f = Timed({&digits}, 0, [&] { win.Label1_Click(11); });
    f.script = bench::GlyphNominal('1', kStep) + bench::GlyphNominal('2', kStep);
    f.excess = timed.MaxExcess();
    f.strokeWall = timed.PrintWall();
    f.strokeCpu = timed.PrintCpu();
    Report(state, f);
  }
  win.picClose_Click();
  bench::RunMainLoop(0.5);
}

// From switching auto play on at "A" to the end of the fifth letter, "F".
void BM_AlphabetAutoPlayFive(benchmark::State& state) {
  constexpr int kLetters = 5;
  Abc w;
  int ticks = 0;
  QEventLoop loop;
  const std::function<void()> tick = w.abc.TmrAuto->Tick;
  w.abc.TmrAuto->Tick = [&] {
    tick();
    if (++ticks == kLetters) loop.quit();
  };
  for (auto _ : state) {
    w.Quick("A");
    ticks = 0;
    Figures f = Timed(w.Writers(), kLetters * (kAutoInterval + kPresentDelay), [&] {
      w.abc.picAuto_Click();
      loop.exec();
    });
    w.abc.picAuto_Click();
    for (char c = 'B'; c < 'B' + kLetters; ++c) f.script += kAutoInterval + Abc::Nominal(c);
    w.Strokes(f);
    Report(state, f);
  }
  w.abc.TmrAuto->Tick = tick;
}

}  // namespace

int main(int argc, char** argv) {
  bench::App app(argc, argv);
  bench::TimingPump pump(tk::CurrentPump());
  g_pump = &pump;
  tk::SetPump(&pump);
  // The menu, as the program starts, with its intro over.
  tk::Get<frmStart>().Show();
  bench::RunMainLoop(1.0);

  for (auto* b : {benchmark::RegisterBenchmark("BM_AlphabetLetterB", BM_AlphabetLetterB),
                  benchmark::RegisterBenchmark("BM_NumbersTwelve", BM_NumbersTwelve),
                  benchmark::RegisterBenchmark("BM_AlphabetAutoPlayFive", BM_AlphabetAutoPlayFive)})
    bench::MeasureTimed(b);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tk::SetPump(nullptr);
  tk::DestroyAllForms();
  return 0;
}
