#include "sections/counting/frmNum.h"

#include "shell/modStd.h"

namespace {
FrameOptions Options() {
  FrameOptions o;
  o.labelClickStopsAuto = true;
  return o;
}
}  // namespace

frmNum::frmNum() : SectionFrame(Options()) {}

void frmNum::Form_Load() {
  SetBackColor(tk::RGB(0, 0, 128));
  CenterForm(*this);
}

void frmNum::Form_Resize() {
  if (IsMinimized()) return;
  LayoutFrame();
}

void frmNum::Form_Paint() {
  Cls();
  SetFont("Verdana", 28, true);
  SetForeColor(tk::RGB(255, 255, 255));
  SetCurrentX(600);
  SetCurrentY(600);
  Print("Counting");
}
