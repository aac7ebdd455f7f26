#include "sections/numbers/frm123.h"

#include "shell/modStd.h"

namespace {
FrameOptions Options() {
  FrameOptions o;
  o.stopAutoOnClose = false;
  return o;
}
}  // namespace

frm123::frm123() : SectionFrame(Options()) {}

void frm123::Form_Load() {
  SetBackColor(tk::RGB(0, 64, 128));
  CenterForm(*this);
}

void frm123::Form_Resize() {
  if (IsMinimized()) return;
  LayoutFrame();
}

void frm123::Form_Paint() {
  Cls();
  SetFont("Verdana", 28, true);
  SetForeColor(tk::RGB(255, 255, 255));
  SetCurrentX(600);
  SetCurrentY(600);
  Print("Numbers");
}
