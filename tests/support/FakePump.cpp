/*
 * Stands in for the event pump with a clock that moves only in WaitEvents or Advance. DoEvents and
 * WaitEvents both end in RunDue, which counts a pass and runs the callbacks that are due, those
 * queued by pass before those queued by time.
 */
#include "support/FakePump.h"

FakePump::FakePump() {
  tk::SetPump(this);
}
FakePump::~FakePump() {
  tk::SetPump(nullptr);
}

void FakePump::At(double t, std::function<void()> fn) {
  timed_.emplace(t, std::move(fn));
}
void FakePump::AtPass(int n, std::function<void()> fn) {
  byPass_.emplace(passes_ + n, std::move(fn));
}

void FakePump::RunDue() {
  ++passes_;
  // Each entry is moved out and erased before its call, so a callback may queue others; one that
  // is already due runs in this same pass.
  while (!byPass_.empty() && byPass_.begin()->first <= passes_) {
    auto fn = std::move(byPass_.begin()->second);
    byPass_.erase(byPass_.begin());
    fn();
  }
  while (!timed_.empty() && timed_.begin()->first <= now_) {
    auto fn = std::move(timed_.begin()->second);
    timed_.erase(timed_.begin());
    fn();
  }
}

void FakePump::DoEvents() {
  RunDue();
}

void FakePump::WaitEvents(double deadline) {
  // A deadline already past leaves the clock alone but still makes a pass.
  double next = deadline;
  if (!timed_.empty() && timed_.begin()->first < next) next = timed_.begin()->first;
  if (next > now_) {
    waited_ += next - now_;
    now_ = next;
  }
  RunDue();
}
