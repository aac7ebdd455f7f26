#pragma once

namespace tk {

// The clock and the event pump behind every wait of the program. The real one
// runs the Qt event loop; tests install a fake with a virtual clock.
class Pump {
 public:
  virtual ~Pump() = default;
  // Monotonic seconds.
  virtual double Now() = 0;
  // Handles every pending input, timer and paint event, then returns at once.
  virtual void DoEvents() = 0;
  // Handles pending events; if there are none, sleeps until the next event
  // arrives or the deadline (in Now() seconds) passes, whichever is first.
  // Never spins a core.
  virtual void WaitEvents(double deadline) = 0;
};

// The pump in use. Defaults to the Qt pump once a QApplication exists.
Pump& CurrentPump();
// Replaces the pump (tests); pass nullptr to go back to the default.
void SetPump(Pump* pump);

// Nesting depth of pump calls now on the stack (0 in the main loop).
int PumpDepth();

// Counts a nested event loop of its own (a modal box) in PumpDepth.
class PumpScope {
 public:
  PumpScope();
  ~PumpScope();
  PumpScope(const PumpScope&) = delete;
  PumpScope& operator=(const PumpScope&) = delete;
};

}  // namespace tk
