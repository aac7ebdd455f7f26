#pragma once
#include <string>

// The warning text shown when the screen is smaller than 800 x 600 pixels.
extern const std::string kScreenWarningText;
extern const std::string kScreenWarningTitle;

// Warns, with a modal box, when the screen is smaller than the windows.
void CheckScreenResolution();
