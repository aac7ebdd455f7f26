#include "toolkit/App.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "toolkit/Form.h"
#include "toolkit/Internal.h"
#include "toolkit/Pump.h"

namespace tk {

namespace {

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
    Form* f = internal::FormOf(w);
    if (!f) return false;
    const int code =
        internal::KeyCodeOf(*e, e->nativeScanCode() ? internal::KeyboardKeymap() : nullptr);
    const int shift = internal::ShiftOf(e->modifiers());
    if (ev->type() == QEvent::KeyPress) {
      if (code) f->Form_KeyDown(code, shift);
      const QString text = e->text();
      if (f->Loaded() && !text.isEmpty() && text[0].unicode() < 256 && text[0].unicode() != 0)
        f->Form_KeyPress(text[0].unicode());
    } else if (!e->isAutoRepeat() && code) {
      f->Form_KeyUp(code, shift);
    }
    // The window's own keys come first; the focus ring has what is left.
    if (f->Loaded() && internal::RingKey(*f, *e)) return true;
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
    Form* f = internal::FormOf(static_cast<QWidget*>(obj));
    if (!f || f->IsActive() || internal::HasVisibleOwnedForm(f)) return false;
    f->Widget()->raise();
    f->Widget()->activateWindow();
    internal::Activate(f);
    return false;
  }
};

}  // namespace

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
  internal::InstallControlAccess();
  internal::InstallFocusRing();
  CurrentPump();
}

int RunMainLoop() {
  if (LoadedForms().empty()) return 0;
  const int rc = QApplication::exec();
  DestroyAllForms();
  return rc;
}

}  // namespace tk
