#pragma once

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

}  // namespace tk
