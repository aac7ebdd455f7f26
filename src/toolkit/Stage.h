#pragma once

class QWidget;

namespace tk {

// The stage every window is laid out on, in logical pixels.
constexpr int kStageWidth = 800, kStageHeight = 600;

struct DeviceSize {
  int width = 0, height = 0;
};

// The largest scale at which the stage fits on a screen of that size; below 1
// on a screen smaller than the stage.
double FittingScale(DeviceSize screen);

// Device pixels per logical pixel of the stage on its screen: the desktop's
// scale (or the run's), and in full screen as large as fits.
double StageScale();

// Full screen: one backdrop fills the screen the program's windows are on,
// behind them, and whatever of a window lies outside the stage, centred on the
// screen, is clipped. Unless the run's scale was given, the windows are drawn
// at the largest scale that fits while it lasts. F11 toggles it.
//
// Whenever the stage's screen changes its size, or goes away (the windows then
// go to the primary screen), the windows keep their places from its centre.
void SetFullScreen(bool on);
bool FullScreen();

// Kiosk: full screen that stays above other windows; the window manager's
// close (and so Alt+F4) is refused, and F11 does nothing. The program's own
// ways out are its only ones.
void SetKiosk(bool on);
bool Kiosk();

namespace internal {

// A window as the stage sees it: full screen holds it above the backdrop, and
// a new screen or factor rescales it and moves it. Windows join the stage as
// they load and leave it as they unload.
class StageWindow {
 public:
  virtual QWidget* Widget() const = 0;
  virtual bool IsActive() const = 0;
  // The place in twips from the stage's screen's top left corner.
  virtual double Left() const = 0;
  virtual double Top() const = 0;
  virtual void Move(double left, double top) = 0;
  // Made as large in Qt's pixels as the toolkit's factor now asks, at the
  // same place on the stage.
  virtual void Rescale() = 0;
  // The window this one is held above: its owner while that is loaded.
  virtual QWidget* HeldAbove() const = 0;

 protected:
  ~StageWindow() = default;
};

void JoinStage(StageWindow* w);
void LeaveStage(StageWindow* w);
// Tells the window manager what it may do to w now: in full screen the stage
// holds its windows in place above the backdrop, owned ones above their owner,
// and a kiosk keeps them shown. Again after each show: Qt writes its own hints.
void HoldOnStage(StageWindow* w);

}  // namespace internal
}  // namespace tk
