#include "toolkit/Stage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>

#include "toolkit/Form.h"
#include "toolkit/Internal.h"

namespace tk {

namespace {

// Behind the windows: black, never active, never the target of a key.
class Backdrop : public QWidget {
 public:
  Backdrop() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { RaiseForms(); }

 public:
  // The program's windows lie above the backdrop, owners under what they own.
  static void RaiseForms() {
    for (Form* f : LoadedForms())
      if (f->Visible()) f->Widget()->raise();
  }
};

std::unique_ptr<Backdrop> g_backdrop;
bool g_fullScreen = false;
bool g_kiosk = false;

void KeepAbove(QWidget* w) {
  w->winId();
  w->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, g_kiosk);
}

// Where a centred window lies, rounded as the windows round their places.
QRect StageRect() {
  QScreen* s = QGuiApplication::primaryScreen();
  const QRect screen = s ? s->geometry() : QRect(0, 0, kStageWidth, kStageHeight);
  return QRect(screen.x() + int(std::lround((screen.width() - kStageWidth) / 2.0)),
               screen.y() + int(std::lround((screen.height() - kStageHeight) / 2.0)), kStageWidth,
               kStageHeight);
}

class FullScreenKey : public QObject {
 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
    auto* e = static_cast<QKeyEvent*>(ev);
    if (e->key() != Qt::Key_F11) return false;
    if (!e->isAutoRepeat() && !g_kiosk) SetFullScreen(!g_fullScreen);
    // Taken here: it does not travel on to the window or its parents.
    return true;
  }
};

}  // namespace

namespace internal {

void ClipToStage(QWidget* w) {
  if (!g_fullScreen) {
    if (!w->mask().isEmpty()) w->clearMask();
    return;
  }
  const QRect shown = StageRect().translated(-w->pos()) & w->rect();
  if (shown == w->rect()) {
    if (!w->mask().isEmpty()) w->clearMask();
  } else if (shown.isEmpty()) {
    // An empty mask would show the whole window: a pixel beyond its corner shows nothing.
    w->setMask(QRegion(-1, -1, 1, 1));
  } else {
    w->setMask(QRegion(shown));
  }
}

void InstallFullScreenKey() {
  static FullScreenKey key;
  qApp->installEventFilter(&key);
}

void DestroyBackdrop() {
  g_backdrop.reset();
}

}  // namespace internal

DeviceSize ProbeScreen(int argc, char** argv) {
  DeviceSize size;
  int n = argc > 0 ? 1 : 0;
  char* args[] = {argc > 0 ? argv[0] : nullptr, nullptr};
  QGuiApplication probe(n, args);
  if (QScreen* s = probe.primaryScreen()) {
    size.width = qRound(s->geometry().width() * s->devicePixelRatio());
    size.height = qRound(s->geometry().height() * s->devicePixelRatio());
  }
  return size;
}

double FittingScale(DeviceSize screen) {
  return std::max(
      1.0, std::min(screen.width / double(kStageWidth), screen.height / double(kStageHeight)));
}

void SetFullScreen(bool on) {
  g_fullScreen = on;
  if (on) {
    if (!g_backdrop) g_backdrop = std::make_unique<Backdrop>();
    if (QScreen* s = QGuiApplication::primaryScreen()) g_backdrop->setGeometry(s->geometry());
    KeepAbove(g_backdrop.get());
    g_backdrop->showFullScreen();
  } else if (g_backdrop) {
    g_backdrop->hide();
  }
  for (Form* f : LoadedForms()) {
    QWidget* w = f->Widget();
    // A window manager keeps a window above the one it belongs to.
    if (!f->Owner() && on) {
      w->winId();
      w->windowHandle()->setTransientParent(g_backdrop->windowHandle());
    } else if (!f->Owner() && w->windowHandle()) {
      w->windowHandle()->setTransientParent(nullptr);
    }
    KeepAbove(w);
    internal::ClipToStage(w);
  }
  Backdrop::RaiseForms();
}

void SetKiosk(bool on) {
  g_kiosk = on;
  SetFullScreen(on || g_fullScreen);
}

bool Kiosk() {
  return g_kiosk;
}

bool FullScreen() {
  return g_fullScreen;
}

}  // namespace tk
