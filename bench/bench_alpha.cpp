// The letter-drawing engine: the cost of a glyph drawn at once on an offscreen
// canvas, and how closely an animated glyph keeps to its nominal duration on
// the real event pump, and at what CPU cost.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <string>

#include "BenchApp.h"
#include "alpha/Glyphs.h"
#include "alpha/clsAlpha.h"
#include "toolkit/App.h"
#include "toolkit/Canvas.h"

namespace {

// A letter board's writer: 8-pixel pen on a board-sized glyph box.
void SetUpBoard(clsAlpha& writer, tk::Canvas& canvas, float speed) {
  writer.SetPictBox(&canvas);
  writer.SetAHeight(3600);
  writer.SetAWidth(1500);
  writer.SetATop(600);
  writer.SetDrawWidth(8);
  writer.SetSpeed(speed);
}

// Every character of text drawn in the same box, so that none is clipped away.
void BM_Glyph(benchmark::State& state, std::string text) {
  tk::Canvas canvas(400, 400);
  clsAlpha writer;
  SetUpBoard(writer, canvas, 0);
  for (auto _ : state) {
    for (char c : text) {
      writer.SetALeft(600);
      writer.PrintAlphaX(std::string(1, c));
    }
  }
  state.counters["per_glyph"] =
      benchmark::Counter(static_cast<double>(state.iterations() * text.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Animated(benchmark::State& state, char c) {
  tk::Canvas canvas(400, 400);
  clsAlpha writer;
  SetUpBoard(writer, canvas, 5);
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    writer.SetALeft(600);
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = bench::CpuSeconds();
    writer.PrintAlphaX(std::string(1, c));
    cpu += bench::CpuSeconds() - c0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double nominal = bench::GlyphNominal(static_cast<unsigned char>(c), 0.005);
  const double n = static_cast<double>(state.iterations());
  state.counters["nominal_ms"] = nominal * 1000;
  state.counters["wall_ms"] = wall / n * 1000;
  state.counters["wall_over_nominal"] = wall / n / nominal;
  state.counters["cpu_percent"] = 100 * cpu / wall;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::App app(argc, argv);

  std::string all;
  for (const alpha::Glyph& g : alpha::Glyphs()) {
    const std::string one(1, static_cast<char>(g.ch));
    all += one;
    benchmark::RegisterBenchmark(("BM_Glyph/" + one).c_str(), BM_Glyph, one);
  }
  benchmark::RegisterBenchmark("BM_Glyph/all73", BM_Glyph, all);
  for (char c : {'A', 'W'})
    benchmark::RegisterBenchmark((std::string("BM_Animated/") + c).c_str(), BM_Animated, c)
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
