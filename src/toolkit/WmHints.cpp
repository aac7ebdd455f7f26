// What the program tells an X window manager about its windows, beyond what
// Qt says. Elsewhere than on X these do nothing.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/Internal.h"

namespace tk::internal {

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr),
      &std::free);
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window's X id now, made if it has none yet: Qt makes a window's X
// window anew when some of its flags change, and the widget's own id then
// names the old one.
xcb_window_t XWindow(QWidget* w) {
  w->winId();
  return xcb_window_t(w->windowHandle()->winId());
}

// The Motif hints: flags, functions, decorations, input mode, status.
constexpr uint32_t kHintFunctions = 1;
// Moving, resizing and maximising (2, 4, 16) are never given while held in place.
constexpr uint32_t kFuncAll = 1, kFuncMinimize = 8, kFuncClose = 32;
constexpr uint32_t kDecorResize = 4, kDecorMinimize = 32, kDecorMaximize = 64;
// A framed window's decorations as Qt gives them: border, handles, title,
// menu, minimise and maximise.
constexpr uint32_t kFramed = 0x7e;

}  // namespace

void SetWmActions(QWidget* w, WmActions actions) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const xcb_window_t id = XWindow(w);
  const xcb_atom_t motif = Atom(c, "_MOTIF_WM_HINTS");
  // Qt's own hints give the decorations; only the functions are ours.
  uint32_t hints[5] = {0, kFuncAll, 0, 0, 0};
  Reply<xcb_get_property_reply_t> old(
      xcb_get_property_reply(c, xcb_get_property(c, 0, id, motif, motif, 0, 5), nullptr),
      &std::free);
  if (old && old->format == 32 && xcb_get_property_value_length(old.get()) == sizeof hints)
    std::memcpy(hints, xcb_get_property_value(old.get()), sizeof hints);
  if (actions == WmActions::All) {
    hints[0] &= ~kHintFunctions;
    hints[1] = kFuncAll;
    if (hints[2]) hints[2] = kFramed;
  } else {
    hints[0] |= kHintFunctions;
    hints[1] = 0;
    if (actions != WmActions::None) hints[1] |= kFuncClose;
    if (actions == WmActions::CloseAndMinimize) hints[1] |= kFuncMinimize;
    // No buttons nor handles for what the window manager may not do.
    hints[2] &= ~(kDecorResize | kDecorMaximize);
    if (actions != WmActions::CloseAndMinimize) hints[2] &= ~kDecorMinimize;
  }
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
  xcb_flush(c);
}

void SetWmTransientFor(QWidget* w, QWidget* below) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const xcb_window_t id = XWindow(w);
  if (below) {
    const xcb_window_t under = XWindow(below);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                        32, 1, &under);
  } else {
    xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
  }
  xcb_flush(c);
}

void SkipTaskbarAndPager(QWidget* w) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const xcb_window_t id = XWindow(w);
  const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
  const xcb_atom_t skip[] = {Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                             Atom(c, "_NET_WM_STATE_SKIP_PAGER")};
  // Read by the window manager as it takes the window on; beside Qt's own
  // states, which it has written as it mapped the window.
  xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 2, skip);
  // And asked of it, should it have the window already.
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = id;
  m.type = state;
  m.data.data32[0] = 1;  // add
  m.data.data32[1] = skip[0];
  m.data.data32[2] = skip[1];
  m.data.data32[3] = 1;  // from an application
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&m));
  xcb_flush(c);
}

namespace {

// Another program may destroy a window of ours outright; Qt itself destroys
// the X window it replaces, which is no longer the widget's.
class DestroyWatch : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* e = static_cast<xcb_generic_event_t*>(message);
    if ((e->response_type & ~0x80) != XCB_DESTROY_NOTIFY) return false;
    const xcb_window_t gone = reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window;
    for (auto it = watched.begin(); it != watched.end(); ++it) {
      QWidget* w = it->first;
      if (!w || !w->windowHandle() || xcb_window_t(w->windowHandle()->winId()) != gone) continue;
      auto fn = std::move(it->second);
      watched.erase(it);
      fn();
      break;
    }
    return false;
  }
  std::vector<std::pair<QPointer<QWidget>, std::function<void()>>> watched;
};

}  // namespace

void OnDestroyedFromOutside(QWidget* w, std::function<void()> fn) {
  if (!Connection()) return;
  static DestroyWatch* watch = [] {
    auto* d = new DestroyWatch;  // lives as long as the application's dispatcher
    qApp->installNativeEventFilter(d);
    return d;
  }();
  auto& list = watch->watched;
  list.erase(std::remove_if(list.begin(), list.end(), [](auto& p) { return !p.first; }),
             list.end());
  list.emplace_back(w, std::move(fn));
}

}  // namespace tk::internal
