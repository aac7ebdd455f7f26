#include "sections/words/frmFtV.h"

#include "shell/modStd.h"

namespace {
FrameOptions Options() {
  FrameOptions o;
  o.prevTip = "Click for previous set of words"; o.nextTip = "Click for next set of words";
  return o;
}
}  // namespace

frmFtV::frmFtV() : SectionFrame(Options()) {}

void frmFtV::Form_Load() {
  SetBackColor(tk::RGB(0, 100, 60));
  CenterForm(*this);
}

void frmFtV::Form_Resize() {
  if (IsMinimized()) return;
  LayoutFrame();
}

void frmFtV::Form_Paint() {
  Cls();
  SetFont("Verdana", 28, true);
  SetForeColor(tk::RGB(255, 255, 255));
  SetCurrentX(600);
  SetCurrentY(600);
  Print("Words");
}

void frmFtV::LoadType(int) {}
void frmFtV::SeekAlpha(int) {}
