#include "toolkit/Pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace tk {

namespace {

int g_depth = 0;

class QtPump : public Pump {
 public:
  QtPump() { clock_.start(); }
  double Now() override { return clock_.nsecsElapsed() / 1e9; }

  void DoEvents() override {
    PumpScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }

  void WaitEvents(double deadline) override {
    PumpScope scope;
    const double remaining = deadline - Now();
    if (remaining <= 0) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      return;
    }
    // Sleep in the event dispatcher until an event comes or a precise timer
    // aimed at the deadline wakes us; rounding up never wakes us early, which
    // would only cost another pass.
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    QObject::connect(&wake, &QTimer::timeout, [] {});
    wake.start(static_cast<int>(std::ceil(remaining * 1000.0)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }

 private:
  QElapsedTimer clock_;
};

Pump* g_override = nullptr;

}  // namespace

PumpScope::PumpScope() { ++g_depth; }
PumpScope::~PumpScope() { --g_depth; }

int PumpDepth() { return g_depth; }

Pump& CurrentPump() {
  if (g_override) return *g_override;
  static QtPump pump;
  return pump;
}

void SetPump(Pump* pump) { g_override = pump; }

}  // namespace tk
