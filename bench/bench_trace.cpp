// Trace mode from the child's side: how soon the ink shows after each pointer
// event, and the CPU while a letter is drawn at a mouse's 125 events a second.
// Run under Xvfb, as the other window benchmarks.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "BenchApp.h"
#include "menu/frmStart.h"
#include "sections/abc/frmAbc.h"
#include "shell/modStd.h"
#include "trace/TraceLayout.h"

namespace {

constexpr double kEventGap = 0.008;

// Notes the time of each paint of one widget.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QElapsedTimer& clock) : clock_(clock) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) paints.push_back(clock_.nsecsElapsed() / 1e9);
    return false;
  }
  std::vector<double> paints;

 private:
  QElapsedTimer& clock_;
};

void Send(QWidget* w, QEvent::Type type, const alpha::Pt& twips) {
  const QPointF local(twips.x / 15, twips.y / 15);
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, local, w->mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

double Percentile(std::vector<double> v, double share) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(share * v.size()))];
}

// The "O" drawn along its model, one pointer event every 8 ms.
void BM_TraceInk(benchmark::State& state) {
  frmAbc& abc = tk::Get<frmAbc>();
  ZoomOpen(abc, tk::Get<frmStart>());
  abc.SetFocus();
  bench::RunMainLoop(0.3);
  abc.CapWriter->SetSpeed(0);
  abc.TraceMode->picTrace.Click();
  clsAlpha row;
  trace::SetTraceRow(row, abc.picMain.ScaleWidth(), abc.picMain.ScaleHeight());
  const std::vector<alpha::Pt> path =
      trace::Resample(trace::TraceGlyphs(row, "O").front().strokes.front().points, 250);
  QWidget* w = abc.picMain.Widget();
  QElapsedTimer clock;
  clock.start();
  PaintWatch watch(clock);
  w->installEventFilter(&watch);
  for (auto _ : state) {
    abc.PresentLetter("O");
    bench::RunMainLoop(0.3);
    // Events come at the mouse's pace, whenever the screen was last painted.
    std::vector<double> sent;
    watch.paints.clear();
    const double t0 = clock.nsecsElapsed() / 1e9, c0 = bench::CpuSeconds();
    Send(w, QEvent::MouseButtonPress, path.front());
    for (size_t i = 0; i < path.size(); ++i) {
      const double rest = t0 + i * kEventGap - clock.nsecsElapsed() / 1e9;
      if (rest > 0) bench::RunMainLoop(rest);
      sent.push_back(clock.nsecsElapsed() / 1e9);
      Send(w, QEvent::MouseMove, path[i]);
    }
    bench::RunMainLoop(0.05);
    const double wall = clock.nsecsElapsed() / 1e9 - t0;
    const double cpu = bench::CpuSeconds() - c0;
    Send(w, QEvent::MouseButtonRelease, path.back());
    // Each event's ink shows at the first paint after it.
    std::vector<double> latencies;
    for (double t : sent) {
      auto it = std::lower_bound(watch.paints.begin(), watch.paints.end(), t);
      if (it != watch.paints.end()) latencies.push_back(*it - t);
    }
    state.counters["ink_median_ms"] = 1000 * Percentile(latencies, 0.5);
    state.counters["ink_p95_ms"] = 1000 * Percentile(latencies, 0.95);
    state.counters["cpu_pct"] = 100 * cpu / wall;
    state.counters["shown_share"] = static_cast<double>(latencies.size()) / sent.size();
  }
  w->removeEventFilter(&watch);
  abc.picClose_Click();
  bench::RunMainLoop(0.5);
}

}  // namespace

int main(int argc, char** argv) {
  bench::App app(argc, argv);
  tk::Get<frmStart>().Show();
  bench::RunMainLoop(1.0);
  bench::MeasureTimed(benchmark::RegisterBenchmark("BM_TraceInk", BM_TraceInk));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tk::DestroyAllForms();
  return 0;
}
