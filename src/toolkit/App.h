#pragma once
#include "toolkit/Form.h"

namespace tk {

// Before the QApplication is made. The windows lay out on logical pixels of
// 15 twips with fonts at 96 logical DPI; the scale maps a logical pixel to
// device pixels and everything is drawn at device resolution. A scale of 0
// takes the desktop's own setting; any other overrides it.
void PrepareEnvironment(double scale = 0);
// After the QApplication is made: fonts, the Qt pump, the key preview filter.
void InitApplication();

// Runs the main loop until no window is loaded; returns the exit code.
int RunMainLoop();

}  // namespace tk
