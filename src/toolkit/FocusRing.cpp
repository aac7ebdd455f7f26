// The keyboard's way through a window: the focus ring that Tab moves over the
// window's controls, and Return or space pressing the one in the ring.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCursor>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Internal.h"

namespace tk {

namespace {

// The ring's width in logical pixels, drawn outside the control.
constexpr int kRingWidth = 4;

// The ring is a focus frame: it follows its control's place and lies above
// it, the mouse goes through it, and assistive technology passes it over.
class RingStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
    if (m == PM_FocusFrameHMargin || m == PM_FocusFrameVMargin) return kRingWidth;
    return QProxyStyle::pixelMetric(m, o, w);
  }
  int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w,
                QStyleHintReturn* ret) const override {
    if (h != SH_FocusFrame_Mask) return QProxyStyle::styleHint(h, o, w, ret);
    // Only the ring itself: what the control draws inside needs no repaint of it.
    if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(ret)) {
      const QRect outer = o->rect;
      mask->region = QRegion(outer) -
                     QRegion(outer.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth));
    }
    return 1;
  }
};

RingStyle* TheRingStyle() {
  // Goes with the application, after the windows that use it.
  static QPointer<RingStyle> style = [] {
    auto* s = new RingStyle;
    s->setParent(qApp);
    return s;
  }();
  return style;
}

// Yellow between two black lines: seen on every background the windows have.
class FocusRing : public QFocusFrame {
 public:
  explicit FocusRing(QWidget* window) : QFocusFrame(window) {
    setStyle(TheRingStyle());
    setObjectName("focus ring");
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Qt::black);
    p.fillRect(r.adjusted(1, 1, -1, -1), QColor(255, 220, 0));
    p.fillRect(r.adjusted(kRingWidth - 1, kRingWidth - 1, 1 - kRingWidth, 1 - kRingWidth),
               Qt::black);
  }
};

bool InOrder(const Form& f, const Control* c) {
  const auto& order = f.TabOrder();
  return c && std::find(order.begin(), order.end(), c) != order.end();
}

bool Usable(const Form& f, const Control* c) {
  const QWidget* w = c->Widget();
  return w && c->Visible() && w->isVisibleTo(f.Widget()) && w->isEnabled();
}

// The ring shows once the keys are used to find one's way, and goes when the
// mouse is: a window opened and used with the mouse shows none, and takes no
// press from Return or space.
bool g_keysInUse = false;

void Follow(Form& f, Control* c) {
  auto* ring = static_cast<FocusRing*>(f.Ring());
  if (!ring) return;
  ring->setWidget(g_keysInUse && c && InOrder(f, c) ? c->Widget() : nullptr);
}

class MouseHidesRing : public QObject {
 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::MouseButtonPress || !g_keysInUse || !obj->isWidgetType())
      return false;
    g_keysInUse = false;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (Form* f = internal::FormOf(top)) Follow(*f, nullptr);
    return false;
  }
};

void RunGotFocus(Control& c) {
  if (!c.GotFocus || !c.Host().Loaded()) return;
  auto copy = c.GotFocus;
  copy();
}

void MoveRing(Form& f, int step) {
  const auto& order = f.TabOrder();
  const int n = static_cast<int>(order.size());
  const auto here = std::find(order.begin(), order.end(), f.FocusedControl());
  const int at = here != order.end() ? static_cast<int>(here - order.begin()) : step > 0 ? -1 : n;
  for (int i = 1; i <= n; ++i) {
    Control* c = order[((at + step * i) % n + n) % n];
    if (!Usable(f, c)) continue;
    c->Widget()->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // An inactive window takes the focus only once it is active again: the
    // ring and the control's handler do not wait for that.
    if (QApplication::focusWidget() != c->Widget()) {
      Follow(f, c);
      RunGotFocus(*c);
    }
    return;
  }
}

// The control a press of Return or space began on.
QPointer<QWidget> g_pressedOn;

}  // namespace

// ---- the window's keyboard order ----

void Form::SetTabOrder(std::vector<Control*> order) {
  tabOrder_ = std::move(order);
  for (Control* c : tabOrder_)
    if (c->Widget()) c->Widget()->setFocusPolicy(Qt::TabFocus);
  if (!ring_ && !tabOrder_.empty()) ring_ = new FocusRing(Widget());
}

Control* Form::FocusedControl() const {
  return internal::ControlOf(Widget()->focusWidget());
}

namespace internal {

void InstallFocusRing() {
  static MouseHidesRing mouse;
  qApp->installEventFilter(&mouse);
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
    Form* f = FormOf(now);
    if (!f) return;
    Control* c = ControlOf(now);
    Follow(*f, c);
    if (c) RunGotFocus(*c);
  });
}

bool RingKey(Form& f, const QKeyEvent& e) {
  const bool press = e.type() == QEvent::KeyPress;
  const int key = e.key();
  Control* focused = f.FocusedControl();
  if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
      !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    // A window that places the focus on its areas itself keeps Qt's own
    // focus chain out of it.
    if (press) g_keysInUse = true;
    if (f.TabOrder().empty()) return dynamic_cast<Area*>(focused) != nullptr;
    const bool back = key == Qt::Key_Backtab || (e.modifiers() & Qt::ShiftModifier);
    if (press) MoveRing(f, back ? -1 : 1);
    return true;
  }
  const bool presses = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
  if (!presses || !InOrder(f, focused)) return false;
  // The ring unseen presses nothing: the first press shows where it is.
  if (!g_keysInUse) {
    if (press && !e.isAutoRepeat()) {
      g_keysInUse = true;
      Follow(f, focused);
    }
    return true;
  }
  if (press) {
    if (!e.isAutoRepeat()) g_pressedOn = focused->Widget();
  } else if (!e.isAutoRepeat() && g_pressedOn == focused->Widget()) {
    g_pressedOn = nullptr;
    focused->Press();
  }
  return true;
}

}  // namespace internal
}  // namespace tk
