#pragma once
#include <functional>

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

// Called when the last loaded window unloads (default: end the main loop).
void SetOnAllUnloaded(std::function<void()> fn);

// Destroys every window, loaded or not, while the QApplication still exists.
void DestroyAllForms();

// Destroys the windows that have unloaded. Runs by itself from the main loop;
// tests call it when nothing of theirs is on the stack.
void CollectUnloadedForms();

}  // namespace tk
