#pragma once
#include <functional>
#include <map>

#include "toolkit/Pump.h"

// A pump with a virtual clock for exact, fast tests of waits. Events are
// callbacks scheduled at virtual times; WaitEvents jumps the clock to the next
// event or the deadline. DoEvents runs what is due now.
class FakePump : public tk::Pump {
 public:
  FakePump();
  ~FakePump() override;
  double Now() override { return now_; }
  void DoEvents() override;
  void WaitEvents(double deadline) override;

  // Runs fn the first time events are processed at or after virtual time t.
  void At(double t, std::function<void()> fn);
  // Runs fn at the n-th event pass from now (1 = the next one).
  void AtPass(int n, std::function<void()> fn);
  void Advance(double seconds) { now_ += seconds; }
  int passes() const { return passes_; }
  double waited() const { return waited_; }

 private:
  void RunDue();
  double now_ = 1000.0;
  int passes_ = 0;
  double waited_ = 0;
  std::multimap<double, std::function<void()>> timed_;
  std::multimap<int, std::function<void()>> byPass_;
};
