#include "info/frmOz.h"

#include "shell/modStd.h"

namespace {
FrameOptions Options() {
  FrameOptions o;
  o.stepButtons = false; o.closePressedLook = false; o.busyFlag = false;
  return o;
}
}  // namespace

frmOz::frmOz() : SectionFrame(Options()) {}

void frmOz::Form_Load() {
  SetBackColor(tk::RGB(0, 0, 64));
  CenterForm(*this);
}

void frmOz::Form_Resize() {
  if (IsMinimized()) return;
  LayoutFrame();
}

void frmOz::Form_Paint() {
  Cls();
  SetFont("Verdana", 28, true);
  SetForeColor(tk::RGB(255, 255, 255));
  SetCurrentX(600);
  SetCurrentY(600);
  Print("About");
}
