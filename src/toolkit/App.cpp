#include "toolkit/App.h"

#include <malloc.h>

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "toolkit/Form.h"
#include "toolkit/Internal.h"
#include "toolkit/Pump.h"

namespace tk {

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

Form* FormOfWidget(const QWidget* w) {
  if (!w) return nullptr;
  const QWidget* top = w->window();
  for (Form* f : g_loaded)
    if (f->Widget() == top) return f;
  return nullptr;
}

// Key preview: every key pressed or released in a window reaches the window's
// handlers first, whichever of its controls has the focus.
class KeyPreview : public QObject {
 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease) return false;
    if (!obj->isWidgetType()) return false;
    auto* e = static_cast<QKeyEvent*>(ev);
    auto* w = static_cast<QWidget*>(obj);
    // A key a control ignores travels on to its parents as the same event;
    // the window has seen it already, perhaps long ago: its handlers may
    // have waited and seen other keys meanwhile.
    for (auto it = seen_.begin(); it != seen_.end(); ++it) {
      if (it->event != e || it->type != ev->type() || it->key != e->key() ||
          it->timestamp != e->timestamp() || !it->receiver || w == it->receiver ||
          !w->isAncestorOf(it->receiver))
        continue;
      if (w->isWindow()) seen_.erase(it);  // the last it travels to
      return false;
    }
    // The toolkit's own controls have no use for keys: those stop there.
    const bool keyless = !w->isWindow() && w->metaObject() == &QWidget::staticMetaObject;
    if (!w->isWindow() && !keyless) {
      seen_.push_back({e, ev->type(), e->key(), e->timestamp(), w});
      if (seen_.size() > 64) seen_.erase(seen_.begin());
    }
    Form* f = FormOfWidget(w);
    if (!f) return false;
    const int code =
        internal::KeyCodeOf(*e, e->nativeScanCode() ? internal::KeyboardKeymap() : nullptr);
    const int shift = internal::ShiftOf(e->modifiers());
    if (ev->type() == QEvent::KeyPress) {
      if (code) f->Form_KeyDown(code, shift);
      const QString text = e->text();
      if (IsLoaded(f) && !text.isEmpty() && text[0].unicode() < 256 && text[0].unicode() != 0)
        f->Form_KeyPress(text[0].unicode());
    } else if (!e->isAutoRepeat() && code) {
      f->Form_KeyUp(code, shift);
    }
    // The window's own keys come first; the focus ring has what is left.
    if (IsLoaded(f) && internal::RingKey(*f, *e)) return true;
    return keyless;
  }

 private:
  struct Seen {
    const QKeyEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    int key = 0;
    quint64 timestamp = 0;
    QPointer<QWidget> receiver;
  };
  // The keys on their way from a control of Qt's own up to the window.
  std::vector<Seen> seen_;
};

// Without a window manager a click is what makes a window active, and what
// brings it to the front over the window that covered it.
class ClickActivates : public QObject {
 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::MouseButtonPress || !obj->isWidgetType()) return false;
    Form* f = FormOfWidget(static_cast<QWidget*>(obj));
    if (!f || f->IsActive() || internal::HasVisibleOwnedForm(f)) return false;
    f->Widget()->raise();
    f->Widget()->activateWindow();
    internal::Activate(f);
    return false;
  }
};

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
  return FormOfWidget(w);
}

void Loaded(Form* f) {
  if (!IsLoaded(f)) g_loaded.push_back(f);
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

void PrepareEnvironment(double scale) {
  internal::SetScaleFixed(scale > 0);
  if (scale > 0) {
    // The desktop's DPI and scale settings give way to exactly this factor;
    // the forced font DPI keeps the desktop's DPI out of the font sizes.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale, 'g', 6));
    qputenv("QT_FONT_DPI", "96");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
  }
  // Fractional desktop scales (125 %, 150 %) are kept as they are, not rounded.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  // Most repaints are a board's few new dots. Sending those pixels is cheaper
  // than a shared-memory image, after which every repaint waits for the
  // display server to answer.
  if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

void InitApplication() {
  QApplication::setQuitOnLastWindowClosed(false);
  for (const char* name : {"Verdana", "Arial", "MS Sans Serif"})
    QFont::insertSubstitution(name, FontFamily(name));
  static KeyPreview preview;
  qApp->installEventFilter(&preview);
  static ClickActivates clicks;
  qApp->installEventFilter(&clicks);
  internal::InstallStage();
  internal::InstallAccess();
  CurrentPump();
}

int RunMainLoop() {
  if (g_loaded.empty()) return 0;
  const int rc = QApplication::exec();
  DestroyAllForms();
  return rc;
}

}  // namespace tk
