#pragma once
#include <QRect>
#include <QRegion>
#include <QSize>
#include <vector>

class QWidget;
namespace tk {
class Form;
}

// The screen as the X server has it, in device pixels.
QSize DeviceScreen();
// Where the X server shows a window, in device pixels.
QRect DeviceRect(const QWidget* widget);
QRect DeviceRect(const tk::Form& f);
// The top-level windows the X server shows, in device pixels, larger ones first.
std::vector<QRect> ShownWindows();
// The full-screen backdrop when it shows.
QWidget* Backdrop();
// The part of a window that shows, in logical pixels of the screen.
QRegion Shown(const tk::Form& f);

// Changes to the X server's screens over a connection of the test's own;
// closing it at the end undoes them.
class ScreenServer {
 public:
  ScreenServer();
  ~ScreenServer();
  ScreenServer(const ScreenServer&) = delete;
  ScreenServer& operator=(const ScreenServer&) = delete;
  // The one output shows size, and the screen is that size: at most the size
  // the server started with.
  bool Resize(QSize size);
  // A monitor over part of the screen; the primary one has the output.
  bool AddMonitor(const char* name, const QRect& rect, bool primary);
  bool RemoveMonitor(const char* name);

 private:
  struct _XDisplay* display_;
};
