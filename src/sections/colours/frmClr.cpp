#include "sections/colours/frmClr.h"

#include "shell/modStd.h"

namespace {
FrameOptions Options() {
  FrameOptions o;
  o.stepButtons = false; o.closePressedLook = false;
  return o;
}
}  // namespace

frmClr::frmClr() : SectionFrame(Options()) {}

void frmClr::Form_Load() {
  SetBackColor(tk::RGB(64, 64, 64));
  CenterForm(*this);
}

void frmClr::Form_Resize() {
  if (IsMinimized()) return;
  LayoutFrame();
}

void frmClr::Form_Paint() {
  Cls();
  SetFont("Verdana", 28, true);
  SetForeColor(tk::RGB(255, 255, 255));
  SetCurrentX(600);
  SetCurrentY(600);
  Print("Colours");
}
