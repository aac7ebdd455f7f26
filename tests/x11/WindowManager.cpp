/*
 * Runs openbox for a test, acts on windows through wmctrl and xdotool, and reads back from the X
 * server what became of them. The readers share Qt's xcb connection and look the window's X id up
 * afresh on each call, so they also work after Qt has replaced the X window. WindowManager has to
 * be running before the states it sets can be read.
 */
#include "WindowManager.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The 0 has the server create the atom if it does not exist yet, so NONE comes back only when the
// request fails.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr),
      &std::free);
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// By the ICCCM a window manager owns the selection WM_S0 while it manages screen 0.
bool WmOwnsTheScreen() {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> r(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, Atom(c, "WM_S0")), nullptr),
      &std::free);
  return r && r->owner != XCB_WINDOW_NONE;
}

// Blocks until the program ends; one that cannot be started, crashes or exits with another code
// than 0 gives false.
bool Run(const char* program, const QStringList& args) {
  const bool ok = QProcess::execute(program, args) == 0;
  // What the window manager did in turn reaches the program.
  QTest::qWait(150);
  return ok;
}

}  // namespace

WindowManager::WindowManager() {
  openbox_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Debian's own configuration, whatever the user's: Alt+drag moves a window.
  openbox_.start("openbox", {"--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"});
  // A started process does not manage windows yet, so this also waits up to 5 seconds for the
  // selection to be owned.
  running_ = openbox_.waitForStarted() && QTest::qWaitFor(WmOwnsTheScreen, 5000);
}

WindowManager::~WindowManager() {
  openbox_.terminate();
  // Three seconds to end by itself, then by force. The wait after it returns at once if the
  // process has already ended.
  if (!openbox_.waitForFinished(3000)) openbox_.kill();
  openbox_.waitForFinished();
  QTest::qWait(100);
}

bool Wm(const QStringList& wmctrlArgs) {
  return Run("wmctrl", wmctrlArgs);
}

bool Xdotool(const QStringList& args) {
  return Run("xdotool", args);
}

// Without a window handle, winId() makes the native window first.
xcb_window_t Live(const QWidget* w) {
  // Qt makes a window's X window anew when some of its flags change.
  return w->windowHandle() ? xcb_window_t(w->windowHandle()->winId()) : xcb_window_t(w->winId());
}

QString XId(const QWidget* w) {
  return QString::number(Live(w));
}

QRect ScreenRect(const QWidget* w) {
  xcb_connection_t* c = Connection();
  if (!c) return QRect();
  // Looked up once, so both requests below are about the same X window.
  const xcb_window_t id = Live(w);
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geo(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
  if (!geo) return QRect();
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geo->root, 0, 0),
                                      nullptr),
      &std::free);
  return at ? QRect(at->dst_x, at->dst_y, geo->width, geo->height) : QRect();
}

int WmState(const QWidget* w) {
  xcb_connection_t* c = Connection();
  if (!c) return -1;
  const xcb_atom_t state = Atom(c, "WM_STATE");
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
      xcb_get_property_reply(c, xcb_get_property(c, 0, Live(w), state, state, 0, 2), nullptr),
      &std::free);
  // The property starts with the state as 32 bits. A window without it, or a failed reply, counts
  // as 0, while -1 is kept for having no connection.
  if (!r || xcb_get_property_value_length(r.get()) < 4) return 0;
  return int(*static_cast<const uint32_t*>(xcb_get_property_value(r.get())));
}

// Viewable takes the window and its ancestors to be mapped, so a window in an unmapped frame gives
// false.
bool Viewable(const QWidget* w) {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> a(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, Live(w)), nullptr),
      &std::free);
  return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool HasNetWmState(const QWidget* w, const char* state) {
  xcb_connection_t* c = Connection();
  if (!c) return false;
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
      xcb_get_property_reply(
          c, xcb_get_property(c, 0, Live(w), Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
          nullptr),
      &std::free);
  if (!r) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
  const xcb_atom_t want = Atom(c, state);
  // The length is in bytes and an atom takes four: 12 bytes are three atoms. At most 64 are read.
  for (int i = 0; i < xcb_get_property_value_length(r.get()) / 4; ++i)
    if (atoms[i] == want) return true;
  return false;
}
