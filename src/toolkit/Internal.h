#pragma once
// Shared between the toolkit's own files; windows never include this.
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <functional>
#include <string>

#include "toolkit/Color.h"
#include "toolkit/Input.h"

class QKeyEvent;
class QPainter;
struct xkb_keymap;

namespace tk {
class Control;
class Form;

// The installed family that stands for a font name the windows use.
QString FontFamily(const std::string& name);
QFont MakeFont(const std::string& name, double points, bool bold);

namespace internal {

// The toolkit's own factor over Qt's: Qt's pixels per logical pixel of the
// stage. 1 but in full screen, where the stage is drawn as large as fits; Qt's
// own factor stays the desktop's (or the run's scale) throughout.
double StageFactor();
// Logical pixels of the stage as Qt's pixels, rounded.
int ToQt(double stagePixels);
// A changed rectangle of stage pixels as the Qt pixels it covers.
QRect ToQt(const QRect& stage);
// Qt's pixels as logical pixels of the stage.
double FromQt(double qtPixels);
// Device pixels per logical pixel of the stage for what w shows.
double DeviceScale(const QWidget* w);
// The painter of a widget set to draw in logical pixels of the stage.
void PaintInStagePixels(QPainter& p);

// The pointer drawn for w at its scale.
QCursor CursorFor(Pointer p, const QWidget* w);
// The hand on top and its children drawn anew at the scale now.
void RemakeCursors(QWidget* top);
// Every control of a window placed anew at the toolkit's factor now.
void RescaleControls(const QWidget* window);
int ButtonOf(const QMouseEvent* e);
int ShiftOf(Qt::KeyboardModifiers m);
// Makes f the program's active window, running its Form_Activate if it was not.
void Activate(Form* f);
// The window unloaded: drop it from the loaded list, move the activation on,
// and destroy it once nothing of it can be on the stack.
void Unloaded(Form* f);
void Loaded(Form* f);
bool HasVisibleOwnedForm(const Form* f);
QColor Q(Color c);
// Repaints r of w within one screen frame: changes that come faster than the
// screen shows them are gathered into one repaint.
void UpdateAtFramePace(QWidget* w, const QRect& r);

// The Latin letter ('A' to 'Z') or digit ('0' to '9') of the key that typed
// keysym: the active layout's where it has one on that key, else the first
// Latin layout's; 0 for the other keys.
int LatinKeyOf(xkb_keymap* keymap, unsigned keycode, unsigned keysym);
// The keyboard's keymap, or nullptr.
xkb_keymap* KeyboardKeymap();
// The key code a window's key handlers see; letter and digit keys are read
// by their place in keymap when there is one and the event has a scan code.
int KeyCodeOf(const QKeyEvent& e, xkb_keymap* keymap);
// The window a widget lies in, or nullptr.
Form* FormOf(const QWidget* w);
// Assistive technology: the control behind a widget, the window's widget,
// names, and the focus ring's keys (true: the key is the ring's, taken from
// the widget in focus).
void MarkControl(QWidget* w, Control* c);
void MarkWindow(QWidget* w);
Control* ControlOf(const QWidget* w);
void CopyRole(const QWidget* from, QWidget* to);
void ApplyName(QWidget* w, const std::string& name);
// The controls' roles and names for assistive technology; the focus ring.
void InstallControlAccess();
void InstallFocusRing();
bool RingKey(Form& f, const QKeyEvent& e);
// In full screen, masks off what of a top-level window lies outside the stage.
void ClipToStage(QWidget* w);
// F11, and the watch on the screens that keeps the stage on one.
void InstallStage();
// The screen the windows are laid out on, in logical pixels; their places are
// from its top left corner.
QRect StageGeometry();
// A scale given for the run: full screen keeps it.
void SetScaleFixed(bool fixed);
// The full screen's backdrop goes with the windows, while Qt is still there.
void DestroyBackdrop();

// What the window manager may do to a window: everything, or only close it
// and minimise it, only close it, or nothing (never move, resize or maximise).
enum class WmActions { All, CloseAndMinimize, Close, None };
// On X through the window manager's hints; elsewhere nothing.
void SetWmActions(QWidget* w, WmActions actions);
// The window manager keeps w above below (none: w stands on its own). Qt
// says this of dialogs only.
void SetWmTransientFor(QWidget* w, QWidget* below);
// Kept out of the taskbar and the pager; once the window is shown.
void SkipTaskbarAndPager(QWidget* w);
// Runs fn once if another program destroys w's platform window.
void OnDestroyedFromOutside(QWidget* w, std::function<void()> fn);

}  // namespace internal
}  // namespace tk
