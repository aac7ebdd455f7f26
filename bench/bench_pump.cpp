// The event pump and the slides: CPU against wall time during waits, and the
// duration of ZoomOpen against its nominal 14 x 5 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchApp.h"
#include "shell/modStd.h"
#include "toolkit/App.h"
#include "toolkit/Form.h"
#include "toolkit/Pump.h"

namespace {

// One second of 5 ms waits, as a letter's strokes make them.
void BM_PumpWaits(benchmark::State& state) {
  tk::Pump& pump = tk::CurrentPump();
  for (auto _ : state) {
    const double wall0 = pump.Now(), cpu0 = bench::CpuSeconds();
    for (int i = 0; i < 200; ++i) Delay(0.005f);
    const double wall = pump.Now() - wall0, cpu = bench::CpuSeconds() - cpu0;
    state.counters["wall_s"] = wall;
    state.counters["cpu_pct_of_core"] = 100.0 * cpu / wall;
    state.counters["over_nominal_pct"] = 100.0 * (wall - 1.0);
  }
}
BENCHMARK(BM_PumpWaits)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

class Slider : public tk::Form {};
class Owner : public tk::Form {};

void BM_ZoomOpen(benchmark::State& state) {
  tk::SetOnAllUnloaded([] {});
  Owner& owner = tk::Get<Owner>();
  owner.Show();
  tk::Pump& pump = tk::CurrentPump();
  for (auto _ : state) {
    Slider& s = tk::Get<Slider>();
    const double t0 = pump.Now();
    ZoomOpen(s, owner);
    state.counters["ms"] = 1000 * (pump.Now() - t0);
    state.counters["nominal_ms"] = 70;
    s.Unload();
    tk::CollectUnloadedForms();
  }
  owner.Unload();
  tk::CollectUnloadedForms();
}
BENCHMARK(BM_ZoomOpen)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::App app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  tk::DestroyAllForms();
  return 0;
}
