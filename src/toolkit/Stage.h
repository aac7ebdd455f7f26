#pragma once

namespace tk {

// The stage every window is laid out on, in logical pixels.
constexpr int kStageWidth = 800, kStageHeight = 600;

struct DeviceSize {
  int width = 0, height = 0;
};

// Before the QApplication is made: the primary screen in device pixels, read
// by opening the display briefly; 0 x 0 when there is none.
DeviceSize ProbeScreen(int argc, char** argv);
// The largest scale at which the stage fits on a screen of that size (at
// least 1).
double FittingScale(DeviceSize screen);

// Full screen: one backdrop fills the primary screen behind the program's
// windows, and whatever of a window lies outside the stage, centred on the
// screen, is clipped. F11 toggles it.
void SetFullScreen(bool on);
bool FullScreen();

// Kiosk: full screen that stays above other windows; the window manager's
// close (and so Alt+F4) is refused, and F11 does nothing. The program's own
// ways out are its only ones.
void SetKiosk(bool on);
bool Kiosk();

}  // namespace tk
