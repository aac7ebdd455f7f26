#include <QElapsedTimer>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "toolkit/Internal.h"

namespace tk::internal {

namespace {

// A screen frame at 60 Hz. Drawing layers change once per dot, every few
// milliseconds while a letter is written; the screen shows at most one frame
// in this time, so one repaint per frame shows the same and costs a fraction.
constexpr qint64 kFrameMs = 16;

struct Pending {
  QPointer<QWidget> widget;
  QRegion region;
};

class Pacer {
 public:
  Pacer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Flush(); });
    sinceFlush_.start();
  }

  void Add(QWidget* w, const QRect& r) {
    if (pending_.empty() && !timer_.isActive() && sinceFlush_.elapsed() >= kFrameMs) {
      w->update(r);
      sinceFlush_.restart();
      return;
    }
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [w](const Pending& p) { return p.widget == w; });
    if (it == pending_.end())
      pending_.push_back({w, QRegion(r)});
    else
      it->region += r;
    if (!timer_.isActive())
      timer_.start(static_cast<int>(std::max<qint64>(0, kFrameMs - sinceFlush_.elapsed())));
  }

 private:
  void Flush() {
    auto due = std::move(pending_);
    pending_.clear();
    for (const Pending& p : due)
      if (p.widget) p.widget->update(p.region);
    sinceFlush_.restart();
  }

  QTimer timer_;
  QElapsedTimer sinceFlush_;
  std::vector<Pending> pending_;
};

}  // namespace

void UpdateAtFramePace(QWidget* w, const QRect& r) {
  // Never destroyed: it may still hold a timer when the application ends.
  static Pacer* pacer = new Pacer;
  if (w) pacer->Add(w, r);
}

}  // namespace tk::internal
