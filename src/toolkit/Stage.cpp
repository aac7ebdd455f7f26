#include "toolkit/Stage.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "toolkit/Canvas.h"
#include "toolkit/Internal.h"

namespace tk {

using internal::StageWindow;

namespace {

// The windows on the stage, in the order they loaded.
std::vector<StageWindow*> g_windows;

bool Shown(const StageWindow* w) {
  return w->Widget()->isVisible();
}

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
  void mousePressEvent(QMouseEvent*) override { RaiseWindows(); }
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
  static void RaiseWindows() {
    for (StageWindow* w : g_windows)
      if (Shown(w)) w->Widget()->raise();
  }
};

std::unique_ptr<Backdrop> g_backdrop;
bool g_fullScreen = false;
bool g_kiosk = false;

// The screen the windows are laid out on, and its rectangle as they were last
// placed for it.
QPointer<QScreen> g_screen;
QRect g_geometry;
// The toolkit's own factor over Qt's (see StageFactor).
double g_factor = 1;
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

// Where a centred window lies in Qt's pixels, rounded as the windows round
// their places and sizes.
QRect StageRect() {
  const QRect screen = internal::StageGeometry();
  const double w = ToTwips(kStageWidth), h = ToTwips(kStageHeight);
  const double left = (std::round(ToTwips(internal::FromQt(screen.width()))) - w) / 2;
  const double top = (std::round(ToTwips(internal::FromQt(screen.height()))) - h) / 2;
  return QRect(screen.x() + internal::ToQt(ToPixels(left)),
               screen.y() + internal::ToQt(ToPixels(top)), internal::ToQt(kStageWidth),
               internal::ToQt(kStageHeight));
}

// The toolkit's factor on screen s: in full screen the one at which the stage
// is as large as fits, whatever Qt's own factor there.
double WantedFactor(QScreen* s) {
  if (g_scaleFixed || !g_fullScreen || !s) return 1;
  const double qt = s->devicePixelRatio();
  const QSize device(int(std::lround(s->geometry().width() * qt)),
                     int(std::lround(s->geometry().height() * qt)));
  return FittingScale({device.width(), device.height()}) / qt;
}

bool SetFactor(double factor) {
  if (std::fabs(factor - g_factor) < 1e-9) return false;
  // Tooltips are Qt's own windows: their text as large as the stage's.
  static const QFont tips = QToolTip::font();
  QFont scaled = tips;
  if (tips.pointSizeF() > 0) scaled.setPointSizeF(tips.pointSizeF() * factor);
  QToolTip::setFont(scaled);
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
  QScreen* from = StageScreen();
  const double factor = WantedFactor(to);
  if (to == from && to->geometry() == g_geometry && std::fabs(factor - g_factor) < 1e-9) return;
  g_restaging = true;
  struct Place {
    StageWindow* window;
    QScreen* screen;
    double fromCentreX, fromCentreY;  // twips
  };
  // A screen's centre in the windows' places, in twips at the factor now.
  auto centreX = [](const QRect& screen) {
    return ToTwips(internal::FromQt(screen.x() - g_geometry.x() + screen.width() / 2.0));
  };
  auto centreY = [](const QRect& screen) {
    return ToTwips(internal::FromQt(screen.y() - g_geometry.y() + screen.height() / 2.0));
  };
  std::vector<Place> places;
  for (StageWindow* f : g_windows) {
    QScreen* on = QGuiApplication::screenAt(f->Widget()->frameGeometry().center());
    if (!on) on = from;
    // The stage's screen may have changed already: its rectangle is the one the windows had.
    const QRect was = on == from ? g_geometry : on->geometry();
    places.push_back({f, on == from ? to : on, f->Left() - centreX(was), f->Top() - centreY(was)});
  }
  const bool rescaled = SetFactor(factor);
  g_screen = to;
  g_geometry = to->geometry();
  // The windows keep their size on the stage: at a new factor each window and
  // control is made that many Qt pixels large, and everything is drawn anew
  // at the new resolution.
  if (rescaled)
    for (StageWindow* w : g_windows) w->Rescale();
  for (const Place& p : places) {
    const QRect now = p.screen->geometry();
    p.window->Move(centreX(now) + p.fromCentreX, centreY(now) + p.fromCentreY);
  }
  PlaceBackdrop();
  g_restaging = false;
}

// The screen the program's windows are on: the active one's, else the first
// shown one's; the stage's when none is on a screen.
QScreen* ScreenOfWindows() {
  std::vector<StageWindow*> windows = g_windows;
  std::stable_partition(windows.begin(), windows.end(),
                        [](StageWindow* w) { return w->IsActive(); });
  for (StageWindow* w : windows)
    if (Shown(w))
      if (QScreen* s = QGuiApplication::screenAt(w->Widget()->frameGeometry().center())) return s;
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

double StageFactor() {
  return g_factor;
}

int ToQt(double stagePixels) {
  return static_cast<int>(std::lround(stagePixels * g_factor));
}

QRect ToQt(const QRect& stage) {
  if (g_factor == 1) return stage;
  return QRectF(stage.x() * g_factor, stage.y() * g_factor, stage.width() * g_factor,
                stage.height() * g_factor)
      .toAlignedRect();
}

double FromQt(double qtPixels) {
  return qtPixels / g_factor;
}

double DeviceScale(const QWidget* w) {
  return w->devicePixelRatioF() * g_factor;
}

void PaintInStagePixels(QPainter& p) {
  if (g_factor != 1) p.scale(g_factor, g_factor);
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
    for (StageWindow* w : g_windows)
      if (Shown(w)) return;
    Restage(s);
  });
}

void DestroyBackdrop() {
  g_backdrop.reset();
}

void JoinStage(StageWindow* w) {
  if (std::find(g_windows.begin(), g_windows.end(), w) == g_windows.end()) g_windows.push_back(w);
}

void LeaveStage(StageWindow* w) {
  g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), w), g_windows.end());
}

void HoldOnStage(StageWindow* window) {
  QWidget* w = window->Widget();
  if (!g_fullScreen) {
    SetWmActions(w, WmActions::All);
    SetWmTransientFor(w, nullptr);
    return;
  }
  SetWmActions(w, g_kiosk ? WmActions::Close : WmActions::CloseAndMinimize);
  // Raised from outside, the backdrop takes the windows above it along.
  QWidget* above = window->HeldAbove();
  SetWmTransientFor(w, above ? above : g_backdrop.get());
}

}  // namespace internal

double FittingScale(DeviceSize screen) {
  const double fit =
      std::min(screen.width / double(kStageWidth), screen.height / double(kStageHeight));
  return fit > 0 ? fit : 1;
}

double StageScale() {
  QScreen* s = StageScreen();
  return (s ? s->devicePixelRatio() : 1) * g_factor;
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
  for (StageWindow* f : g_windows) {
    QWidget* w = f->Widget();
    // A window manager keeps a window above the one it belongs to.
    if (!f->HeldAbove() && on) {
      w->winId();
      w->windowHandle()->setTransientParent(g_backdrop->windowHandle());
    } else if (!f->HeldAbove() && w->windowHandle()) {
      w->windowHandle()->setTransientParent(nullptr);
    }
    KeepAbove(w);
    internal::HoldOnStage(f);
    internal::ClipToStage(w);
  }
  Backdrop::RaiseWindows();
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
