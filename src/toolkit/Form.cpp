#include "toolkit/Form.h"

#include <malloc.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "toolkit/Internal.h"
#include "toolkit/Pump.h"
#include "toolkit/Screen.h"
#include "toolkit/Stage.h"

namespace tk {

namespace {
// A window manager that has not placed a window by then is not waited for.
constexpr double kMostPlaceWait = 0.05;

int Px(double twips) {
  return static_cast<int>(std::lround(ToPixels(twips)));
}
// Twips on the stage as Qt's pixels, rounded.
int QtPx(double twips) {
  return internal::ToQt(ToPixels(twips));
}
// Qt's pixels of a pointer event as twips on the stage.
double Twips(double qtPixels) {
  return ToTwips(internal::FromQt(qtPixels));
}

// For start-up timing from outside: the first window painted (the menu, with
// its titles and options) writes the monotonic clock in seconds to the file
// ZORVIK_MARK_FIRST_PAINT names.
void MarkFirstPaint() {
  static bool marked = false;
  if (marked) return;
  marked = true;
  const char* path = std::getenv("ZORVIK_MARK_FIRST_PAINT");
  if (!path || !*path) return;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  if (FILE* f = std::fopen(path, "w")) {
    std::fprintf(f, "%.6f\n", ts.tv_sec + ts.tv_nsec / 1e9);
    std::fclose(f);
  }
}
}  // namespace

// ---- The windows loaded, the active one, and their lifetime ----

namespace {

std::vector<Form*> g_loaded;
std::vector<std::unique_ptr<Form>> g_owned;
std::vector<std::unique_ptr<Form>> g_unloaded;
Form* g_active = nullptr;
std::function<void()> g_onAllUnloaded = [] { QCoreApplication::exit(0); };
bool g_sweepQueued = false;

bool IsLoaded(const Form* f) {
  return std::find(g_loaded.begin(), g_loaded.end(), f) != g_loaded.end();
}

void Sweep() {
  g_sweepQueued = false;
  if (PumpDepth() > 0) {
    // A nested wait is running: its caller may belong to a window that has
    // unloaded. Try again once the stack has unwound.
    g_sweepQueued = true;
    QTimer::singleShot(20, Sweep);
    return;
  }
  CollectUnloadedForms();
}

void QueueSweep() {
  if (g_sweepQueued) return;
  g_sweepQueued = true;
  QTimer::singleShot(0, Sweep);
}

}  // namespace

namespace internal {

Form* FormOf(const QWidget* w) {
  if (!w) return nullptr;
  const QWidget* top = w->window();
  for (Form* f : g_loaded)
    if (f->Widget() == top) return f;
  return nullptr;
}

void Loaded(Form* f) {
  if (!IsLoaded(f)) g_loaded.push_back(f);
  JoinStage(f);
}

void Activate(Form* f) {
  if (!f || g_active == f || !IsLoaded(f)) return;
  g_active = f;
  f->RunActivate();
}

bool HasVisibleOwnedForm(const Form* f) {
  return std::any_of(g_loaded.begin(), g_loaded.end(),
                     [f](Form* g) { return g->Owner() == f && g->Visible(); });
}

void Unloaded(Form* f) {
  g_loaded.erase(std::remove(g_loaded.begin(), g_loaded.end(), f), g_loaded.end());
  LeaveStage(f);
  auto it = std::find_if(g_owned.begin(), g_owned.end(), [f](auto& p) { return p.get() == f; });
  if (it != g_owned.end()) {
    g_unloaded.push_back(std::move(*it));
    g_owned.erase(it);
  }
  if (g_active == f) {
    g_active = nullptr;
    Form* next = f->Owner();
    if (!next || !IsLoaded(next) || !next->Visible()) {
      next = nullptr;
      for (Form* g : g_loaded)
        if (g->Visible()) next = g;
    }
    if (next) {
      // The window that comes back becomes active once the closing handler
      // has returned, as it would when the platform reports it.
      QTimer::singleShot(0, next->Widget(), [next] {
        if (!IsLoaded(next) || g_active) return;
        next->Widget()->activateWindow();
        Activate(next);
      });
    }
  }
  QueueSweep();
  if (g_loaded.empty() && g_onAllUnloaded)
    QTimer::singleShot(0, [] {
      if (g_loaded.empty() && g_onAllUnloaded) g_onAllUnloaded();
    });
}

}  // namespace internal

std::vector<Form*> LoadedForms() {
  return g_loaded;
}
Form* ActiveForm() {
  return g_active;
}
void Adopt(std::unique_ptr<Form> form) {
  g_owned.push_back(std::move(form));
}

void CollectUnloadedForms() {
  if (g_unloaded.empty()) return;
  auto dead = std::move(g_unloaded);
  g_unloaded.clear();
  dead.clear();
  // A closed section leaves megabytes of freed pictures and drawing layers;
  // give them back rather than keep them for the next section.
  malloc_trim(0);
}

void DestroyAllForms() {
  g_active = nullptr;
  for (Form* f : g_loaded) internal::LeaveStage(f);
  g_loaded.clear();
  CollectUnloadedForms();
  auto all = std::move(g_owned);
  g_owned.clear();
  all.clear();
  internal::DestroyBackdrop();
}

void SetOnAllUnloaded(std::function<void()> fn) {
  g_onAllUnloaded = std::move(fn);
}

// The Qt window behind a Form: paints background, picture and drawing layer,
// and turns Qt's events into the window's handlers.
class FormWidget : public QWidget {
 public:
  QPoint reportedAt;  // where the platform last said the window is

  explicit FormWidget(Form& f) : f_(f) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (f_.LayerScale() != internal::DeviceScale(this)) {
      // Now on a screen of another scale: the kept drawing is stretched to
      // it until the window draws itself anew at the new resolution.
      f_.ResizeLayer(f_.stageWidth_, f_.stageHeight_, internal::DeviceScale(this));
      f_.Invalidate();
    }
    QPainter p(this);
    p.setClipRegion(e->region());
    p.fillRect(rect(), internal::Q(f_.back_));
    internal::PaintInStagePixels(p);
    if (!f_.picture_.IsEmpty())
      f_.picture_.Draw(p, QRectF(QPointF(0, 0), QSizeF(f_.picture_.PixelSize())));
    if (f_.Drawing()) f_.DrawLayer(p, QPointF(0, 0));
    MarkFirstPaint();
  }
  void resizeEvent(QResizeEvent*) override {
    f_.ResizeLayer(f_.stageWidth_, f_.stageHeight_, internal::DeviceScale(this));
    if (f_.shownOnce_ && f_.StageSize() != f_.laidOutSize_) f_.RunResize();
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && f_.shownOnce_ && f_.loaded_) {
      // A kiosk's windows stay shown: minimised from outside, each comes back.
      if (isMinimized() && Kiosk())
        QTimer::singleShot(0, this, [this] {
          if (isMinimized() && Kiosk()) setWindowState(windowState() & ~Qt::WindowMinimized);
        });
      f_.laidOutSize_ = QSize();
      f_.RunResize();
    }
  }
  // The platform shows a window anew (mapped again, uncovered by a window of
  // another program): what the window draws is drawn again. The first showing
  // has the paint that follows its layout.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != windowHandle()) return false;
    if (e->type() == QEvent::Move) {
      reportedAt = static_cast<QMoveEvent*>(e)->pos();
      // Once Qt has taken the report in, the window is where it was reported.
      QTimer::singleShot(0, this, [this] { f_.KeepPlace(); });
    }
    if (e->type() != QEvent::Expose || !windowHandle()->isExposed()) return false;
    if (mapped_ && f_.loaded_) f_.Invalidate();
    // Mapped where it was put, the platform reports no move.
    if (!mapped_) {
      reportedAt = windowHandle()->position();
      f_.KeepPlace();
    }
    mapped_ = true;
    return false;
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowActivate && f_.loaded_ && !internal::HasVisibleOwnedForm(&f_))
      internal::Activate(&f_);
    return QWidget::event(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!f_.loaded_) return;
    pressed_ = true;
    const QPointF p = e->position();
    // A pointer set aside is back: the press comes where it has been all along.
    if (f_.PointerAside()) {
      f_.SetPointerAside(false);
      f_.Form_MouseMove(internal::ButtonOf(e), internal::ShiftOf(e->modifiers()), Twips(p.x()),
                        Twips(p.y()));
      if (!f_.loaded_) return;
    }
    f_.Form_MouseDown(internal::ButtonOf(e), internal::ShiftOf(e->modifiers()), Twips(p.x()),
                      Twips(p.y()));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const bool wasPressed = pressed_;
    pressed_ = false;
    // Held while the window closed: an unloaded window handles nothing.
    if (!f_.loaded_) return;
    const QPointF p = e->position();
    f_.Form_MouseUp(internal::ButtonOf(e), internal::ShiftOf(e->modifiers()), Twips(p.x()),
                    Twips(p.y()));
    if (wasPressed && rect().contains(p.toPoint()) && e->button() == Qt::LeftButton)
      f_.Form_Click();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!f_.loaded_) return;
    const QPoint at = e->globalPosition().toPoint();
    if (!f_.TakesPointerMove(at.x(), at.y())) return;
    const QPointF p = e->position();
    f_.Form_MouseMove(internal::ButtonOf(e), internal::ShiftOf(e->modifiers()), Twips(p.x()),
                      Twips(p.y()));
  }
  void closeEvent(QCloseEvent* e) override {
    // A close from the window manager is an unload the window may refuse;
    // a kiosk refuses it outright.
    e->ignore();
    if (f_.loaded_ && !Kiosk()) f_.Unload();
  }

 private:
  Form& f_;
  bool pressed_ = false;
  bool mapped_ = false;
};

Form::Form()
    : Canvas(800, 600),
      widget_(std::make_unique<FormWidget>(*this)),
      laidOutStore_(std::make_unique<QSize>()),
      laidOutSize_(*laidOutStore_) {
  internal::MarkWindow(widget_.get());
  widget_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  const QSize size = QtSize();
  widget_->resize(size);
  widget_->setFixedSize(size);
  ResizeLayer(stageWidth_, stageHeight_, internal::DeviceScale(widget_.get()));
}

Form::~Form() {
  internal::LeaveStage(this);
}

QWidget* Form::ContainerWidget() {
  return widget_.get();
}
QWidget* Form::Widget() const {
  return widget_.get();
}

double Form::ScaleWidth() const {
  return ToTwips(stageWidth_);
}
double Form::ScaleHeight() const {
  return ToTwips(stageHeight_);
}

QSize Form::StageSize() const {
  return QSize(stageWidth_, stageHeight_);
}
QSize Form::QtSize() const {
  return QSize(std::max(1, internal::ToQt(stageWidth_)), std::max(1, internal::ToQt(stageHeight_)));
}

void Form::SetBackColor(Color c) {
  back_ = c;
  widget_->update();
}
void Form::SetPicture(const tk::Picture& p) {
  picture_ = p;
  widget_->update();
}
void Form::SetCaption(const std::string& s) {
  widget_->setWindowTitle(QString::fromStdString(s));
}
void Form::SetFramed(bool framed) {
  framed_ = framed;
  widget_->setWindowFlags(framed ? Qt::Window : Qt::Window | Qt::FramelessWindowHint);
  widget_->setFixedSize(QtSize());
}

// The place as last set, in exact twips, unless the window has been moved
// since (by the user or the window manager).
// Places are from the stage's screen's top left corner.
double Form::Left() const {
  const int px =
      (framed_ ? widget_->frameGeometry().x() : widget_->x()) - internal::StageGeometry().x();
  return px == QtPx(left_) ? left_ : Twips(px);
}
double Form::Top() const {
  const int px =
      (framed_ ? widget_->frameGeometry().y() : widget_->y()) - internal::StageGeometry().y();
  return px == QtPx(top_) ? top_ : Twips(px);
}
double Form::Width() const {
  return ToTwips(stageWidth_);
}
double Form::Height() const {
  return ToTwips(stageHeight_);
}

void Form::Move(double left, double top, double width, double height) {
  const QRect before = ShownRect();
  const QSize size(std::max(1, Px(width)), std::max(1, Px(height)));
  if (size != StageSize()) {
    stageWidth_ = size.width();
    stageHeight_ = size.height();
    widget_->setFixedSize(QtSize());
  }
  left_ = left;
  top_ = top;
  awaitingPlace_ = true;
  widget_->move(PlacedAt());
  internal::ClipToStage(widget_.get());
  Uncover(before);
}
void Form::Move(double left, double top) {
  Move(left, top, Width(), Height());
}

QPoint Form::PlacedAt() const {
  return QPoint(QtPx(left_), QtPx(top_)) + internal::StageGeometry().topLeft();
}

QPoint Form::ReportedAt() const {
  // Reported is the inside of the window; placed, its frame.
  return widget_->reportedAt - (widget_->geometry().topLeft() - widget_->pos());
}

void Form::AwaitPlace() {
  // X reports a window's place once the server, or the window manager, has
  // carried the move out; the exposures it caused come before that report.
  if (!widget_->windowHandle() || !widget_->isVisible() || IsMinimized() ||
      QGuiApplication::platformName() != "xcb")
    return;
  Pump& pump = CurrentPump();
  const double deadline = pump.Now() + kMostPlaceWait;
  while (ReportedAt() != PlacedAt() && pump.Now() < deadline) pump.WaitEvents(deadline);
}

// In full screen the stage holds its windows where the program put them: one
// moved from outside (the window manager, another program) is put back. A
// report of a place from before the program's last move is no such move, and
// a window the window manager will not put back is left where it is.
void Form::KeepPlace() {
  if (ReportedAt() == PlacedAt()) {
    awaitingPlace_ = false;
    return;
  }
  if (awaitingPlace_ || !FullScreen() || !loaded_ || !widget_->isVisible() || IsMinimized()) return;
  awaitingPlace_ = true;
  widget_->move(PlacedAt());
  internal::ClipToStage(widget_.get());
}

QRect Form::ShownRect() const {
  return widget_->isVisible() ? widget_->geometry() : QRect();
}

// Platforms that keep every window's pixels themselves report neither of
// these, yet a window redraws what it shows when it comes into view: the
// parts of this window that came onto the screen, and the other windows of the
// program that lay under it.
void Form::Uncover(const QRect& before) {
  const QRect after = ShownRect();
  if (after == before) return;
  const ScreenMetrics s = Screen();
  const QRect screen(internal::StageGeometry().topLeft(), QSize(QtPx(s.width), QtPx(s.height)));
  if (!after.isEmpty()) {
    const QRegion seen = QRegion(screen & after).translated(-after.topLeft());
    const QRegion seenBefore = QRegion(screen & before).translated(-before.topLeft());
    if (!(seen - seenBefore).isEmpty()) Invalidate();
  }
  const QRegion vacated = QRegion(before) - after;
  if (vacated.isEmpty()) return;
  // A window owned by this one lies above it.
  for (Form* f : LoadedForms())
    if (f != this && f->Owner() != this && f->Visible() &&
        vacated.intersects(f->widget_->geometry()))
      f->Invalidate();
}

bool Form::IsMinimized() const {
  return widget_->isMinimized();
}
void Form::Minimize() {
  widget_->showMinimized();
}
void Form::Restore() {
  widget_->showNormal();
}

void Form::Show(Form* owner) {
  if (!loaded_) return;
  // Shown again, a minimised window comes back.
  if (widget_->isMinimized())
    widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
  if (owner && owner != this && !shownOnce_) {
    owner_ = owner;
    widget_->winId();
    owner->widget_->winId();
    if (widget_->windowHandle() && owner->widget_->windowHandle())
      widget_->windowHandle()->setTransientParent(owner->widget_->windowHandle());
  }
  const bool first = !shownOnce_;
  widget_->winId();
  // A new window joins the full screen: clipped, and above the backdrop.
  if (FullScreen() && !shownOnce_) SetFullScreen(true);
  widget_->windowHandle()->installEventFilter(widget_.get());
  widget_->show();
  // Qt writes its own hints for the window manager as it maps the window.
  if (FullScreen()) internal::HoldOnStage(this);
  widget_->raise();
  if (first) {
    shownOnce_ = true;
    // The first show lays the window out and activates it; its paint comes
    // with the next event pass, as a queued paint would.
    RunResize();
    if (!loaded_) return;
    internal::Activate(this);
  } else {
    internal::Activate(this);
  }
}

void Form::Hide() {
  const QRect before = ShownRect();
  widget_->hide();
  Uncover(before);
}
bool Form::Visible() const {
  return widget_->isVisible();
}

void Form::SetFocus() {
  if (!loaded_ || !widget_->isVisible()) return;
  widget_->activateWindow();
  // The control that has or last had the focus keeps it; a window without
  // one takes the focus itself.
  if (QWidget* inner = widget_->focusWidget())
    inner->setFocus();
  else
    widget_->setFocus();
  internal::Activate(this);
}

bool Form::IsActive() const {
  return ActiveForm() == this;
}

bool Form::Unload() {
  if (!loaded_) return true;
  bool cancel = false;
  Form_Unload(cancel);
  if (cancel || !loaded_) return !loaded_;
  loaded_ = false;
  for (Timer* t : timers_) t->SetEnabled(false);
  Hide();
  internal::Unloaded(this);
  return true;
}

void Form::SetMousePointer(Pointer p) {
  if (p == Pointer::Default)
    widget_->unsetCursor();
  else
    widget_->setCursor(internal::CursorFor(p, widget_.get()));
}

void Form::RunLoad() {
  loaded_ = true;
  internal::Loaded(this);
  Form_Load();
  for (Timer* t : timers_) t->SetEnabled(t->Enabled());
}

void Form::RunResize() {
  if (!loaded_) return;
  laidOutSize_ = StageSize();
  Form_Resize();
  // A layout is followed by a paint.
  Invalidate();
}

void Form::RunPaint() {
  paintPending_ = false;
  if (!loaded_ || !shownOnce_ || IsMinimized()) return;
  Form_Paint();
}

void Form::RunActivate() {
  if (loaded_) Form_Activate();
}

void Form::Refresh() {
  RunPaint();
}

void Form::Invalidate() {
  if (paintPending_ || !shownOnce_) return;
  paintPending_ = true;
  QTimer::singleShot(0, widget_.get(), [this] {
    if (paintPending_) RunPaint();
  });
}

void Form::LayerChanged(const QRect& pixels) {
  internal::UpdateAtFramePace(widget_.get(), internal::ToQt(pixels));
}

void Form::Rescale() {
  const QRect before = ShownRect();
  widget_->setFixedSize(QtSize());
  awaitingPlace_ = true;
  widget_->move(PlacedAt());
  internal::ClipToStage(widget_.get());
  internal::RescaleControls(widget_.get());
  // The buffers are new and hold nothing yet: everything is painted anew,
  // and the window draws itself again at the new resolution.
  widget_->update();
  for (QWidget* c : widget_->findChildren<QWidget*>()) c->update();
  internal::RemakeCursors(widget_.get());
  Uncover(before);
  Invalidate();
}

void Form::SetPointerAside(bool aside) {
  pointerAside_ = aside;
  const QPoint at = QCursor::pos();
  asideX_ = at.x();
  asideY_ = at.y();
}

bool Form::TakesPointerMove(int globalX, int globalY) {
  if (!pointerAside_) return true;
  if (globalX == asideX_ && globalY == asideY_) return false;
  pointerAside_ = false;
  return true;
}

// An owner that has unloaded (and may be gone) holds nothing any more.
QWidget* Form::HeldAbove() const {
  return owner_ && IsLoaded(owner_) ? owner_->Widget() : nullptr;
}

void Form::AddTimer(Timer* t) {
  timers_.push_back(t);
}
void Form::RemoveTimer(Timer* t) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

}  // namespace tk
