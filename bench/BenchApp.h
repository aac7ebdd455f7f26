// What the window benchmarks share: the program's own windows on a real
// display (run them under Xvfb), a pump and a surface that time every wait and
// every dot, the process's CPU time and resident memory.
#pragma once
#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "alpha/Glyphs.h"
#include "shell/Media.h"
#include "toolkit/App.h"
#include "toolkit/Pump.h"
#include "toolkit/Stage.h"
#include "toolkit/Surface.h"

namespace bench {

// The program's start: Qt on the display DISPLAY names, the toolkit's pump.
// With --fullscreen (taken out of the arguments) as `zorvik --fullscreen`
// starts: the largest scale that fits the screen, the backdrop behind.
struct App {
  struct Environment {
    Environment(int& argc, char** argv) {
      const auto end = std::remove_if(
          argv + 1, argv + argc, [](const char* a) { return std::string(a) == "--fullscreen"; });
      fullScreen = end != argv + argc;
      argc = static_cast<int>(end - argv);
      argv[argc] = nullptr;
      tk::PrepareEnvironment(0);
    }
    bool fullScreen = false;
  };
  App(int& argc, char** argv) : env(argc, argv), qt(argc, argv) {
    tk::InitApplication();
    SetMediaPaths();  // as the program's start sets them: the library beside the binary
    if (env.fullScreen) tk::SetFullScreen(true);
  }
  Environment env;
  QApplication qt;
};

// The whole process's CPU time, all threads; read at every dot, so the light call.
inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// A field of /proc/self/status in megabytes (VmRSS, VmHWM).
inline double StatusMB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string key;
  double kb = 0;
  while (in >> key) {
    if (key == field + ":") {
      in >> kb;
      return kb / 1024;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

// The extremes of a benchmark's repetitions, for ComputeStatistics.
inline double Min(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}
inline double Max(const std::vector<double>& v) {
  return *std::max_element(v.begin(), v.end());
}

// One timed run a repetition, five repetitions with their extremes: how every
// window benchmark is measured.
inline void MeasureTimed(benchmark::internal::Benchmark* b) {
  b->Iterations(1)
      ->Repetitions(5)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("min", Min)
      ->ComputeStatistics("max", Max);
}

// The main loop for the given time, as the program's own main loop runs: not
// inside any wait, so unloaded windows are collected.
inline void RunMainLoop(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

// Step and pause delays of one glyph: (n + 1) per stroke, ten per pause.
inline double GlyphNominal(char32_t c, double stepDelay) {
  double delays = 0;
  if (const alpha::Script* s = alpha::FindScript(c))
    for (const alpha::GlyphItem& item : *s)
      delays += item.kind == alpha::GlyphItem::kPause ? 10
                : item.kind == alpha::GlyphItem::kDot ? 0
                                                      : item.n + 1;
  return delays * stepDelay;
}

// The real pump, counting the time every wait asks for.
class TimingPump : public tk::Pump {
 public:
  explicit TimingPump(tk::Pump& real) : real_(real) {}
  double Now() override { return real_.Now(); }
  void DoEvents() override { real_.DoEvents(); }
  void WaitEvents(double deadline) override {
    // One wait calls again with the same deadline until it has passed.
    if (deadline != lastDeadline_) {
      lastDeadline_ = deadline;
      asked_ += std::max(0.0, deadline - real_.Now());
    }
    real_.WaitEvents(deadline);
  }
  double Asked() const { return asked_; }

 private:
  tk::Pump& real_;
  double lastDeadline_ = -1;
  double asked_ = 0;
};

// A writer's surface that passes everything on and times its dots: the
// longest gap between two dots of one print beyond the waits asked for
// between them.
class TimedSurface : public tk::Surface {
 public:
  TimedSurface(tk::Surface& real, TimingPump& pump) : real_(real), pump_(pump) {}
  double ScaleWidth() const override { return real_.ScaleWidth(); }
  void Cls() override { real_.Cls(); }
  void SetForeColor(tk::Color c) override { real_.SetForeColor(c); }
  int DrawWidth() const override { return real_.DrawWidth(); }
  // A print sets the pen width as it starts and as it ends: gaps between
  // prints do not count.
  void SetDrawWidth(int pixels) override {
    if (lastDot_ >= 0) {
      printWall_ += lastDot_ - firstDot_;
      printCpu_ += lastCpu_ - firstCpu_;
    }
    lastDot_ = -1;
    real_.SetDrawWidth(pixels);
  }
  double CurrentX() const override { return real_.CurrentX(); }
  double CurrentY() const override { return real_.CurrentY(); }
  void SetCurrentX(double x) override { real_.SetCurrentX(x); }
  void SetCurrentY(double y) override { real_.SetCurrentY(y); }
  void PSet(double x, double y) override {
    real_.PSet(x, y);
    const double t = pump_.Now(), asked = pump_.Asked();
    const double cpu = CpuSeconds();
    if (lastDot_ >= 0) {
      maxExcess_ = std::max(maxExcess_, (t - lastDot_) - (asked - askedAtDot_));
    } else {
      firstDot_ = t;
      firstCpu_ = cpu;
    }
    lastDot_ = t;
    lastCpu_ = cpu;
    askedAtDot_ = asked;
    ++dots_;
  }
  void Line(double x1, double y1, double x2, double y2, tk::Color c) override {
    real_.Line(x1, y1, x2, y2, c);
  }
  double MaxExcess() const { return maxExcess_; }
  // Wall and CPU time from the first to the last dot of each print, summed.
  double PrintWall() const { return printWall_; }
  double PrintCpu() const { return printCpu_; }
  void ResetExcess() { maxExcess_ = printWall_ = printCpu_ = 0; }
  long Dots() const { return dots_; }

 private:
  tk::Surface& real_;
  TimingPump& pump_;
  double lastDot_ = -1, askedAtDot_ = 0, maxExcess_ = 0;
  double firstDot_ = 0, firstCpu_ = 0, lastCpu_ = 0, printWall_ = 0, printCpu_ = 0;
  long dots_ = 0;
};

}  // namespace bench
