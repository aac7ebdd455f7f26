#pragma once
#include <functional>
#include <string>

namespace tk {

// The primary screen in twips, and twips per pixel (always 15 here).
struct ScreenMetrics {
  double width = 0, height = 0;
  double twipsPerPixelX = 15, twipsPerPixelY = 15;
};

ScreenMetrics Screen();
// Tests replace the screen; an empty function goes back to the real one.
void SetScreenMetrics(std::function<ScreenMetrics()> provider);

// The modal box with a critical-error icon and one OK button; returns when
// the user closed it.
void MsgBoxCritical(const std::string& text, const std::string& title);
// Tests replace the box; an empty function goes back to the real one.
void SetMessageBoxHandler(std::function<void(const std::string& text, const std::string& title)>);

}  // namespace tk
