#include "sections/abc/frmAbc.h"

#include "shell/modStd.h"

namespace {
FrameOptions Options() {
  FrameOptions o;
  
  return o;
}
}  // namespace

frmAbc::frmAbc() : SectionFrame(Options()) {}

void frmAbc::Form_Load() {
  SetBackColor(tk::RGB(160, 0, 48));
  CenterForm(*this);
}

void frmAbc::Form_Resize() {
  if (IsMinimized()) return;
  LayoutFrame();
}

void frmAbc::Form_Paint() {
  Cls();
  SetFont("Verdana", 28, true);
  SetForeColor(tk::RGB(255, 255, 255));
  SetCurrentX(600);
  SetCurrentY(600);
  Print("Alphabet");
}
