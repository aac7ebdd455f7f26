#pragma once
#include <algorithm>

#include "toolkit/Pump.h"

namespace alpha {

// A clock that jumps to every deadline: a print made under it keeps the waits
// that tell its strokes apart and still takes no time. Installed for its
// lifetime.
class InstantPump : public tk::Pump {
 public:
  InstantPump() : before_(&tk::CurrentPump()) { tk::SetPump(this); }
  ~InstantPump() override { tk::SetPump(before_); }
  InstantPump(const InstantPump&) = delete;
  InstantPump& operator=(const InstantPump&) = delete;
  double Now() override { return now_; }
  void DoEvents() override {}
  void WaitEvents(double deadline) override { now_ = std::max(now_, deadline); }

 private:
  tk::Pump* before_;
  double now_ = 0;
};

}  // namespace alpha
