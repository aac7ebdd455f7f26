#pragma once
#include <functional>

namespace tk {

// Before the QApplication is made: one logical pixel is one device pixel and
// fonts are laid out at 96 DPI, so twips, font sizes and pen widths land
// where the windows expect them whatever the screen's DPI.
void PrepareEnvironment();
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
