/*
 * Compares the windows' pixel size, converted to twips, with the screen's and shows a modal
 * warning if either dimension is too small. The check returns nothing, so the caller carries on
 * either way.
 */
#include "shell/ScreenGuard.h"

#include <cmath>

#include "shell/modStd.h"
#include "toolkit/Screen.h"

const std::string kScreenWarningText =
    "Please set the screen to minimum 800 x 600 mode\r\n"
    "Zorvik is optimized for screen size 800x600 \r\n"
    " and will not execute for other settings.\r\n"
    "Contact your software dealer for more information.";
const std::string kScreenWarningTitle = "800x600";

void CheckScreenResolution() {
  const tk::ScreenMetrics s = tk::Screen();
  // Rounded so that a fraction lost in conversion raises no warning: 11999.99 twips count as
  // 12000.
  const double sw = std::round(s.width), sh = std::round(s.height);
  if (kWindowPixelsWide * s.twipsPerPixelX > sw || kWindowPixelsHigh * s.twipsPerPixelY > sh)
    tk::MsgBoxCritical(kScreenWarningText, kScreenWarningTitle);
}
