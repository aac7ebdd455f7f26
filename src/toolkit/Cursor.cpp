/*
 * Draws the hand cursor, maps the toolkit's pointers to Qt cursors, and turns Qt's mouse buttons,
 * modifier keys and colours into the toolkit's own. CursorFor keeps the last hand drawn, and
 * RemakeCursors goes back through it to refresh widgets after a scale change. ButtonOf also notes
 * whether the event came from a touch screen, which PointerIsFinger reports until the next mouse
 * event, so ButtonOf has to run before a handler asks.
 */
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <cmath>

#include "toolkit/Internal.h"

namespace tk::internal {

namespace {
// Our pointing hand, 32 x 32 logical pixels of the stage, fingertip at
// (12, 1); drawn at the screen's scale, stage times `factor` Qt's pixels large.
QCursor MakeHand(qreal qtRatio, qreal factor) {
  // At ratio 2 and factor 1.5 this is 96 x 96 device pixels, shown as 48 x 48 of Qt's. The ratio
  // is set before the painter opens, so the painter scales by it and only the factor is left to
  // apply.
  QPixmap pm(QSize(32, 32) * (qtRatio * factor));
  pm.setDevicePixelRatio(qtRatio);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(factor, factor);
  QPainterPath hand;
  // Index finger pointing up, then the folded fingers and the palm.
  hand.moveTo(10, 3);
  hand.cubicTo(10, 0.5, 14, 0.5, 14, 3);
  hand.lineTo(14, 13);
  hand.cubicTo(14, 11, 18, 11, 18, 13.5);
  hand.cubicTo(18, 11.5, 22, 11.5, 22, 14.5);
  hand.cubicTo(22, 12.5, 26, 12.5, 26, 15.5);
  hand.lineTo(26, 23);
  hand.cubicTo(26, 27, 23, 30, 19, 30);
  hand.lineTo(13, 30);
  hand.cubicTo(10, 30, 8.5, 28, 7, 25.5);
  hand.lineTo(3.5, 19);
  hand.cubicTo(2.5, 17, 5, 15, 7, 16.5);
  hand.lineTo(10, 19.5);
  hand.closeSubpath();
  p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(255, 236, 200));
  p.drawPath(hand);
  p.setPen(QPen(QColor(120, 90, 60), 1.0));
  p.drawLine(QPointF(14, 14), QPointF(14, 20));
  p.drawLine(QPointF(18, 14), QPointF(18, 20));
  p.drawLine(QPointF(22, 15), QPointF(22, 20));
  // The hot spot is in Qt's pixels, so it follows the factor but not the ratio: at 1.5 it is (18,
  // 2).
  return QCursor(pm, int(std::lround(12 * factor)), int(std::lround(1 * factor)));
}
}  // namespace

QCursor CursorFor(Pointer p, const QWidget* w) {
  switch (p) {
    case Pointer::Hand: {
      // Made anew when full screen has changed the scale.
      static QCursor hand;
      // Zero matches no real ratio, so the first call draws.
      static qreal madeAt = 0, madeFactor = 0;
      const qreal ratio = w->devicePixelRatioF(), factor = StageFactor();
      if (ratio != madeAt || factor != madeFactor) {
        hand = MakeHand(ratio, factor);
        madeAt = ratio;
        madeFactor = factor;
      }
      return hand;
    }
    case Pointer::NoDrop: return QCursor(Qt::ForbiddenCursor);
    case Pointer::Arrow:
    case Pointer::Default: break;
  }
  return QCursor(Qt::ArrowCursor);
}

void RemakeCursors(QWidget* top) {
  QList<QWidget*> widgets = top->findChildren<QWidget*>();
  // findChildren leaves out the widget it is called on.
  widgets.prepend(top);
  // Only a widget with a cursor of its own counts, since one that inherits its parent's must go on
  // doing so. A bitmap shape marks the hand, the one cursor here made from a pixmap.
  for (QWidget* w : widgets)
    if (w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::BitmapCursor)
      w->setCursor(CursorFor(Pointer::Hand, w));
}

namespace {
bool g_byFinger = false;
}  // namespace

int ButtonOf(const QMouseEvent* e) {
  // Every mouse event handed on to a handler passes here first.
  const QInputDevice* d = e->device();
  g_byFinger = d && d->type() == QInputDevice::DeviceType::TouchScreen;
  int b = 0;
  // On a release, buttons() no longer holds the button let go, so button() adds it. Left released
  // while right is held gives both bits.
  const Qt::MouseButtons all = e->buttons() | e->button();
  if (all & Qt::LeftButton) b |= kLeftButton;
  if (all & Qt::RightButton) b |= kRightButton;
  if (all & Qt::MiddleButton) b |= kMiddleButton;
  return b;
}

int ShiftOf(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= kShiftMask;
  if (m & Qt::ControlModifier) s |= kCtrlMask;
  if (m & Qt::AltModifier) s |= kAltMask;
  return s;
}

QColor Q(Color c) {
  return QColor(c.r, c.g, c.b);
}

}  // namespace tk::internal

namespace tk {

bool PointerIsFinger() {
  return internal::g_byFinger;
}

}  // namespace tk
