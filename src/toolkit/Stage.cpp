#include "toolkit/Stage.h"

#include <QtGui/private/qhighdpiscaling_p.h>
#include <QtGui/private/qscreen_p.h>
#include <qpa/qplatformscreen.h>

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "toolkit/Canvas.h"
#include "toolkit/Form.h"
#include "toolkit/Internal.h"

namespace tk {

namespace {

// Behind the windows: black, never active, never the target of a key. It
// covers the screen as long as full screen lasts: the window manager neither
// closes nor minimises it.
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
  void closeEvent(QCloseEvent* e) override { e->ignore(); }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && isMinimized())
      QTimer::singleShot(0, this, [this] {
        if (isMinimized()) setWindowState(Qt::WindowFullScreen);
      });
  }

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

// The screen the windows are laid out on, and its rectangle as they were last
// placed for it.
QPointer<QScreen> g_screen;
QRect g_geometry;
// Qt's own factor over the desktop's: the run's outside full screen, and now.
double g_normalFactor = 1, g_factor = 1;
bool g_scaleFixed = false;
bool g_restaging = false;

void KeepAbove(QWidget* w) {
  w->winId();
  w->windowHandle()->setFlag(Qt::WindowStaysOnTopHint, g_kiosk);
}

QScreen* StageScreen() {
  if (!g_screen && qApp) {
    g_screen = QGuiApplication::primaryScreen();
    if (g_screen) g_geometry = g_screen->geometry();
  }
  return g_screen;
}

// Where a centred window lies, rounded as the windows round their places.
QRect StageRect() {
  const QRect screen = internal::StageGeometry();
  return QRect(screen.x() + int(std::lround((screen.width() - kStageWidth) / 2.0)),
               screen.y() + int(std::lround((screen.height() - kStageHeight) / 2.0)), kStageWidth,
               kStageHeight);
}

// Qt warns that a factor is meant to be set before any window exists; every
// window is given its place anew at the new factor right after.
QtMessageHandler g_qtHandler = nullptr;
void QuietFactorWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (!text.contains(QLatin1String("QHighDpiScaling::setFactor"))) g_qtHandler(type, context, text);
}

// The factor of Qt's own to apply on screen s: in full screen the one at which
// the stage is as large as fits.
double WantedFactor(QScreen* s) {
  if (g_scaleFixed || !g_fullScreen || !s || !s->handle()) return g_normalFactor;
  const double desktop = s->devicePixelRatio() / g_factor;
  const QSize device = s->handle()->geometry().size();
  return FittingScale({device.width(), device.height()}) / desktop;
}

// Qt hands on a screen's new size in logical pixels as worked out when the
// display server told it: one that comes after a change of factor is out of
// date, and is worked out again here.
void Resync() {
  for (QScreen* s : QGuiApplication::screens())
    if (s->handle() && s->geometry() != s->handle()->deviceIndependentGeometry())
      static_cast<QScreenPrivate*>(QObjectPrivate::get(s))->updateHighDpi();
}

bool SetFactor(double factor) {
  if (std::fabs(factor - g_factor) < 1e-9) return false;
  g_qtHandler = qInstallMessageHandler(QuietFactorWarning);
  QHighDpiScaling::setGlobalFactor(factor);
  qInstallMessageHandler(g_qtHandler);
  g_factor = factor;
  return true;
}

void PlaceBackdrop() {
  if (!g_fullScreen || !g_backdrop) return;
  g_backdrop->setGeometry(g_geometry);
  if (g_backdrop->windowHandle()) g_backdrop->windowHandle()->setGeometry(g_geometry);
  const bool shown = g_backdrop->isVisible();
  // Not showFullScreen(): that would also ask to activate a window that takes no focus.
  g_backdrop->setWindowState(Qt::WindowFullScreen);
  g_backdrop->show();
  // After the show: Qt may make a window's X window anew as it shows it.
  if (!shown) internal::SkipTaskbarAndPager(g_backdrop.get());
  internal::SetWmActions(g_backdrop.get(), internal::WmActions::None);
}

// The stage onto screen `to`, at the factor it wants. Every window keeps its
// place from the centre of the screen it is on, so the centred ones stay
// centred and a slide goes on from where it was: those on the stage's screen
// (or on none, slid off it) go with the stage, the others stay on theirs.
void Restage(QScreen* to) {
  if (!to || g_restaging) return;
  Resync();
  QScreen* from = StageScreen();
  const double factor = WantedFactor(to);
  if (to == from && to->geometry() == g_geometry && std::fabs(factor - g_factor) < 1e-9) return;
  g_restaging = true;
  struct Place {
    Form* form;
    QScreen* screen;
    double fromCentreX, fromCentreY;  // twips
  };
  // A screen's centre in the windows' places, in twips.
  auto centreX = [](const QRect& screen) {
    return ToTwips(screen.x() - g_geometry.x()) + ToTwips(screen.width()) / 2;
  };
  auto centreY = [](const QRect& screen) {
    return ToTwips(screen.y() - g_geometry.y()) + ToTwips(screen.height()) / 2;
  };
  std::vector<Place> places;
  for (Form* f : LoadedForms()) {
    QScreen* on = QGuiApplication::screenAt(f->Widget()->frameGeometry().center());
    if (!on) on = from;
    // The stage's screen may have changed already: its rectangle is the one the windows had.
    const QRect was = on == from ? g_geometry : on->geometry();
    places.push_back({f, on == from ? to : on, f->Left() - centreX(was), f->Top() - centreY(was)});
  }
  const bool rescaled = SetFactor(factor);
  g_screen = to;
  g_geometry = to->geometry();
  for (const Place& p : places) {
    const QRect now = p.screen->geometry();
    p.form->Move(centreX(now) + p.fromCentreX, centreY(now) + p.fromCentreY);
  }
  // The windows keep their size in logical pixels: at a new factor each is
  // given its rectangle anew in device pixels, and repaints, which draws it
  // anew at the new resolution.
  if (rescaled)
    for (Form* f : LoadedForms()) {
      if (QWindow* w = f->Widget()->windowHandle()) w->setGeometry(f->Widget()->geometry());
      // Same size in logical pixels, so Qt would keep the old device-sized buffer.
      if (QBackingStore* bs = f->Widget()->backingStore()) bs->resize(f->Widget()->size());
      // The new buffer holds nothing yet: every control is painted into it anew.
      f->Widget()->update();
      for (QWidget* c : f->Widget()->findChildren<QWidget*>()) c->update();
      internal::RemakeCursors(f->Widget());
    }
  PlaceBackdrop();
  g_restaging = false;
}

// The screen the program's windows are on: the active one's, else the first
// shown one's; the stage's when none is on a screen.
QScreen* ScreenOfWindows() {
  std::vector<Form*> forms = LoadedForms();
  if (Form* active = ActiveForm()) forms.insert(forms.begin(), active);
  for (Form* f : forms)
    if (f->Visible())
      if (QScreen* s = QGuiApplication::screenAt(f->Widget()->frameGeometry().center())) return s;
  return StageScreen();
}

void WatchScreen(QScreen* s) {
  QObject::connect(s, &QScreen::geometryChanged, qApp, [s] {
    if (s == g_screen) Restage(s);
  });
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

QRect StageGeometry() {
  StageScreen();
  return g_geometry;
}

void SetScaleFixed(bool fixed) {
  g_scaleFixed = fixed;
}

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

void InstallStage() {
  static FullScreenKey key;
  qApp->installEventFilter(&key);
  bool ok = false;
  const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  g_normalFactor = g_factor = ok && factor > 0 ? factor : 1;
  for (QScreen* s : QGuiApplication::screens()) WatchScreen(s);
  QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, WatchScreen);
  // The stage's screen gone, the windows go to the primary screen.
  QObject::connect(qApp, &QGuiApplication::screenRemoved, qApp, [](QScreen* s) {
    if (s != g_screen) return;
    QScreen* to = QGuiApplication::primaryScreen();
    if (to == s) {
      const auto screens = QGuiApplication::screens();
      to = screens.isEmpty() ? nullptr : screens.first();
    }
    Restage(to);
  });
  // Until a window is shown the stage follows the primary screen.
  QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, qApp, [](QScreen* s) {
    for (Form* f : LoadedForms())
      if (f->Visible()) return;
    Restage(s);
  });
}

void DestroyBackdrop() {
  g_backdrop.reset();
}

void HoldOnStage(Form* f) {
  QWidget* w = f->Widget();
  if (!g_fullScreen) {
    SetWmActions(w, WmActions::All);
    SetWmTransientFor(w, nullptr);
    return;
  }
  SetWmActions(w, g_kiosk ? WmActions::Close : WmActions::CloseAndMinimize);
  // Raised from outside, the backdrop takes the windows above it along.
  SetWmTransientFor(w, f->Owner() ? f->Owner()->Widget() : g_backdrop.get());
}

}  // namespace internal

double FittingScale(DeviceSize screen) {
  return std::max(
      1.0, std::min(screen.width / double(kStageWidth), screen.height / double(kStageHeight)));
}

namespace {

// A backdrop destroyed by another program is made again.
void MakeBackdrop() {
  g_backdrop = std::make_unique<Backdrop>();
  internal::OnDestroyedFromOutside(g_backdrop.get(), [] {
    QTimer::singleShot(0, [] {
      if (!g_backdrop) return;
      // Its window is gone already; the widget goes once nothing of it is on the stack.
      g_backdrop.release()->deleteLater();
      if (g_fullScreen) SetFullScreen(true);
    });
  });
}

}  // namespace

void SetFullScreen(bool on) {
  g_fullScreen = on;
  Restage(on ? ScreenOfWindows() : StageScreen());
  if (on) {
    if (!g_backdrop) MakeBackdrop();
    KeepAbove(g_backdrop.get());
    PlaceBackdrop();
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
    internal::HoldOnStage(f);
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
