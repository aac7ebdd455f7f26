/*
 * Tells tests what the X server really shows, and changes its screen through RandR. The reading
 * functions ask over Qt's own xcb connection and give an empty result when Qt does not run on X11
 * or a reply fails; Backdrop and Shown ask Qt alone. ScreenServer sends its changes over a
 * separate Xlib connection and ends each with XSync, so the server has handled them before the
 * test goes on.
 */
#include "ScreenServer.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "toolkit/Form.h"

// Last: the X headers' macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

QSize DeviceScreen() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return QSize();
  // The setup data is from the time of connecting and does not follow a later resize, so only the
  // root's id is taken from it and the size is asked for anew.
  const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(x11->connection())).data;
  // xcb hands over replies allocated with malloc, so free is the deleter here and below.
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geo(
      xcb_get_geometry_reply(x11->connection(), xcb_get_geometry(x11->connection(), root->root),
                             nullptr),
      &std::free);
  return geo ? QSize(geo->width, geo->height) : QSize();
}

QRect DeviceRect(const QWidget* widget) {
  // Lets Qt handle events for a moment, so that a move or resize just made can take effect.
  QTest::qWait(50);
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return QRect();
  xcb_connection_t* c = x11->connection();
  const xcb_window_t w = static_cast<xcb_window_t>(widget->winId());
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geo(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &std::free);
  if (!geo) return QRect();
  // A window's own x and y are relative to its parent, which may be a window manager's frame;
  // translating its corner (0, 0) to the root gives the place on the screen.
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, geo->root, 0, 0), nullptr),
      &std::free);
  if (!at) return QRect();
  return QRect(at->dst_x, at->dst_y, geo->width, geo->height);
}
QRect DeviceRect(const tk::Form& f) {
  return DeviceRect(f.Widget());
}

// Looks at the root's direct children only, so where a window manager puts windows in frames, the
// frames are what is listed.
std::vector<QRect> ShownWindows() {
  std::vector<QRect> shown;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return shown;
  xcb_connection_t* c = x11->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
  if (!tree) return shown;
  // Points into the reply, so tree has to outlive the loop.
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    // A window can go away after the tree was read; its replies are then null and it is skipped.
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attr(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr),
        &std::free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geo(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr), &std::free);
    if (attr && geo && attr->map_state == XCB_MAP_STATE_VIEWABLE)
      shown.emplace_back(geo->x, geo->y, geo->width, geo->height);
  }
  // Larger means by area: 800x600 comes before 1000x400. Windows of equal area keep the server's
  // stacking order, bottom first.
  std::stable_sort(shown.begin(), shown.end(), [](const QRect& a, const QRect& b) {
    return a.width() * a.height() > b.width() * b.height();
  });
  return shown;
}

QWidget* Backdrop() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isFullScreen()) return w;
  return nullptr;
}

QRegion Shown(const tk::Form& f) {
  const QWidget* w = f.Widget();
  // An empty mask means that none is set, so the whole widget counts. Masks are in the widget's
  // own coordinates, hence the move to its position.
  return (w->mask().isEmpty() ? QRegion(w->rect()) : w->mask()).translated(w->pos()) &
         QRegion(w->geometry());
}

// A null name takes the server from DISPLAY. If that fails display_ stays null, and each change
// returns false.
ScreenServer::ScreenServer() : display_(XOpenDisplay(nullptr)) {}

ScreenServer::~ScreenServer() {
  if (display_) XCloseDisplay(display_);
}

// Finds or makes a mode of this size, then sets screen and CRTC in an order the server accepts.
// The result tells whether the CRTC took the mode.
bool ScreenServer::Resize(QSize size) {
  if (!display_) return false;
  const Window root = DefaultRootWindow(display_);
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(display_, root);
  if (!res || res->noutput < 1 || res->ncrtc < 1) return false;
  RROutput output = res->outputs[0];
  RRMode mode = 0;
  for (int i = 0; i < res->nmode; ++i)
    if (int(res->modes[i].width) == size.width() && int(res->modes[i].height) == size.height())
      mode = res->modes[i].id;
  // No mode of this size yet. A new one has to be added to the output before the CRTC can show it
  // there.
  if (!mode) {
    char name[32];
    std::snprintf(name, sizeof name, "%dx%d", size.width(), size.height());
    XRRModeInfo* info = XRRAllocModeInfo(name, int(std::strlen(name)));
    info->width = unsigned(size.width());
    info->height = unsigned(size.height());
    info->hTotal = info->width;
    info->vTotal = info->height;
    // The totals equal the visible size, with no blanking, so this clock gives 60 frames a second:
    // 55296000 for 1280x720.
    info->dotClock = 60ul * info->width * info->height;
    mode = XRRCreateMode(display_, root, info);
    XRRFreeModeInfo(info);
    XRRAddOutputMode(display_, output, mode);
  }
  Window r;
  int x, y;
  unsigned w, h, border, depth;
  XGetGeometry(display_, root, &r, &x, &y, &w, &h, &border, &depth);
  // The screen holds the output at every step: as large as both first where
  // either is larger.
  const int wide = std::max(int(w), size.width()), high = std::max(int(h), size.height());
  // The server wants the size in millimetres too: 960 pixels count as 254 mm, which is 96 dots per
  // inch.
  if (wide != int(w) || high != int(h))
    XRRSetScreenSize(display_, root, wide, high, wide * 254 / 960, high * 254 / 960);
  const Status s = XRRSetCrtcConfig(display_, res, res->crtcs[0], CurrentTime, 0, 0, mode,
                                    RR_Rotate_0, &output, 1);
  // Shrinks only once the CRTC fits. From 1920x1080 to 1280x1200 the screen is first 1920x1200,
  // then the CRTC changes, then the screen becomes 1280x1200.
  if (size != QSize(wide, high))
    XRRSetScreenSize(display_, root, size.width(), size.height(), size.width() * 254 / 960,
                     size.height() * 254 / 960);
  XRRFreeScreenResources(res);
  XSync(display_, False);
  return s == RRSetConfigSuccess;
}

// True means that the requests were sent; an X error goes to Xlib's error handler, not into the
// result.
bool ScreenServer::AddMonitor(const char* name, const QRect& rect, bool primary) {
  if (!display_) return false;
  const Window root = DefaultRootWindow(display_);
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(display_, root);
  if (!res || res->noutput < 1) return false;
  XRRMonitorInfo* m = XRRAllocateMonitor(display_, primary ? 1 : 0);
  m->name = XInternAtom(display_, name, False);
  m->primary = primary;
  m->x = rect.x();
  m->y = rect.y();
  m->width = rect.width();
  m->height = rect.height();
  m->mwidth = rect.width() * 254 / 960;
  m->mheight = rect.height() * 254 / 960;
  // An output belongs to one monitor at a time, so this takes it from the monitor that had it. The
  // others are areas without an output.
  if (primary) m->outputs[0] = res->outputs[0];
  XRRSetMonitor(display_, root, m);
  XRRFreeMonitors(m);
  XRRFreeScreenResources(res);
  XSync(display_, False);
  return true;
}

bool ScreenServer::RemoveMonitor(const char* name) {
  if (!display_) return false;
  XRRDeleteMonitor(display_, DefaultRootWindow(display_), XInternAtom(display_, name, False));
  XSync(display_, False);
  return true;
}
