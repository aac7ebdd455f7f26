#include "shell/modStd.h"

#include <cmath>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Pump.h"
#include "toolkit/Screen.h"

namespace {

struct Place {
  double W, H, SW, SH;
};

// W and H in the screen's twips, rounded to whole numbers; the screen taken
// afresh at each use.
Place WindowPlace() {
  const tk::ScreenMetrics s = tk::Screen();
  return Place{std::round(kWindowPixelsWide * s.twipsPerPixelX),
               std::round(kWindowPixelsHigh * s.twipsPerPixelY), std::round(s.width),
               std::round(s.height)};
}

}  // namespace

void Delay(float seconds) {
  if (!(seconds > 0)) return;
  // A monotonic clock in double precision: a clock of seconds since midnight
  // in single precision would step by 8 ms late in the day and restart at
  // midnight.
  tk::Pump& pump = tk::CurrentPump();
  const double end = pump.Now() + seconds;
  while (end > pump.Now()) pump.WaitEvents(end);
}

void ZoomOpen(tk::Form& form, tk::Form& owner) {
  const Place p = WindowPlace();
  form.Move(0, p.SH, p.W, p.H);
  form.Show(&owner);
  const double dx = p.W / 14, dy = p.H / 14;
  for (int i = 1; i <= 14; ++i) {
    // The screen read at each step: one that changed size meanwhile is slid on.
    const Place q = WindowPlace();
    form.Move((q.SW - q.W) / 2 - q.W + i * dx, (q.SH - q.H) / 2 + q.H - i * dy);
    // Each step shows the window once, where it now is, and whole.
    form.AwaitPlace();
    Delay(0.005f);
  }
  const Place q = WindowPlace();
  form.Move((q.SW - q.W) / 2, (q.SH - q.H) / 2, q.W, q.H);
}

void ZoomClose(tk::Form& form) {
  const Place p = WindowPlace();
  form.Move((p.SW - p.W) / 2, (p.SH - p.H) / 2, p.W, p.H);
  const double dx = p.W / 14, dy = p.H / 14;
  for (int i = 1; i <= 14; ++i) {
    const Place q = WindowPlace();
    form.Move((q.SW - q.W) / 2 + i * dx, (q.SH - q.H) / 2 - i * dy);
    form.AwaitPlace();
    Delay(0.005f);
  }
}

void CenterForm(tk::Form& form) {
  const Place p = WindowPlace();
  form.Move((p.SW - p.W) / 2, (p.SH - p.H) / 2, p.W, p.H);
}

namespace {

struct BorderColors {
  tk::Color top, left, right, bottom;
};

// One pixel wide whatever the box's pen: a board pressed while its letter is
// written has the writer's wide pen, which would leave a thick frame.
void DrawBorder(tk::PictureBox& box, BorderColors c, float topEndY, float leftEndX) {
  const float sw = box.ScaleWidth(), sh = box.ScaleHeight();
  const int pen = box.DrawWidth();
  box.SetDrawWidth(1);
  box.Line(0, 0, sw - 10, topEndY, c.top);
  box.Line(0, 0, leftEndX, sh - 10, c.left);
  box.Line(sw - 10, 0, sw - 10, sh - 10, c.right);
  box.Line(0, sh - 10, sw - 10, sh - 10, c.bottom);
  box.SetDrawWidth(pen);
}

}  // namespace

void DrawDownBorder(tk::PictureBox& box) {
  // The two dark lines end 5 units off the edge they follow.
  DrawBorder(box, {kBorderDark, kBorderDark, kBorderLight, kBorderLight}, 5, 5);
}

void DrawUpBorder(tk::PictureBox& box) {
  const tk::Color b = box.BackColor();
  DrawBorder(box, {b, b, b, b}, 0, 0);
}

void DrawHoverBorder(tk::PictureBox& box) {
  DrawBorder(box, {kBorderLight, kBorderLight, kBorderDark, kBorderDark}, 0, 0);
}

void PrintCorner(tk::PictureBox& box, const std::string& caption) {
  box.Cls();
  box.SetCurrentX(box.Width() - box.TextWidth(caption) - 60);
  box.SetCurrentY(box.Height() - box.TextHeight(caption) - 60);
  box.Print(caption);
}
