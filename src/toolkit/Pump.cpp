#include "toolkit/Pump.h"

#include <sys/prctl.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <thread>

namespace tk {

namespace {

int g_depth = 0;

// Below this much time left, a wait handles what is pending and then sleeps
// precisely to its deadline instead of arming a timer. It covers the pen's
// 5 ms steps: one wake-up a step instead of two (each costs a context switch),
// and the sum of the steps stays on time. Input arriving meanwhile waits at
// most this long, which no one sees.
constexpr double kFinalStretch = 0.0055;

class QtPump : public Pump {
 public:
  QtPump() {
    clock_.start();
    // The kernel's default slack of 50 us on every sleep would add up over
    // the hundreds of short waits of one letter.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
  }
  double Now() override { return clock_.nsecsElapsed() / 1e9; }

  void DoEvents() override {
    PumpScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }

  void WaitEvents(double deadline) override {
    PumpScope scope;
    const double remaining = deadline - Now();
    if (remaining <= kFinalStretch) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      const double rest = deadline - Now();
      if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
      return;
    }
    // Sleep in the event dispatcher until an event comes or a precise timer
    // wakes us just before the deadline.
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    QObject::connect(&wake, &QTimer::timeout, [] {});
    wake.start(static_cast<int>((remaining - kFinalStretch) * 1000.0) + 1);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }

 private:
  QElapsedTimer clock_;
};

Pump* g_override = nullptr;

}  // namespace

PumpScope::PumpScope() {
  ++g_depth;
}
PumpScope::~PumpScope() {
  --g_depth;
}

int PumpDepth() {
  return g_depth;
}

Pump& CurrentPump() {
  if (g_override) return *g_override;
  static QtPump pump;
  return pump;
}

void SetPump(Pump* pump) {
  g_override = pump;
}

}  // namespace tk
