#pragma once
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// A real window manager (openbox) over the test's X server, for as long as
// this lives.
class WindowManager {
 public:
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool Running() const { return running_; }

 private:
  QProcess openbox_;
  bool running_ = false;
};

// What a user or another program does to a window through the window manager.
bool Wm(const QStringList& wmctrlArgs);
bool Xdotool(const QStringList& args);
// The window as the window manager knows it: the client window's X id.
QString XId(const QWidget* w);
// Where the X server shows the window now, in device pixels; no wait.
QRect ScreenRect(const QWidget* w);
// The ICCCM state the window manager gave the window: 1 normal, 3 iconic,
// 0 withdrawn.
int WmState(const QWidget* w);
// Whether the X server shows the window (mapped, and its frame too).
bool Viewable(const QWidget* w);
// Whether the window's _NET_WM_STATE, as the window manager keeps it, holds state.
bool HasNetWmState(const QWidget* w, const char* state);
