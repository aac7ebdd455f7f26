#include "info/frmBegin.h"

#include <algorithm>

#include "shell/Media.h"
#include "shell/MediaFiles.h"
#include "toolkit/Files.h"
#include "toolkit/Screen.h"

namespace {
constexpr double kInnerWidth = 8520, kInnerHeight = 6615;
}  // namespace

std::string ReadAllButLastByte(const std::string& path) {
  std::string text;
  if (!tk::ReadMediaFile(path, kMostEulaBytes + 1, text) || text.empty()) return {};
  text.resize(std::min(text.size() - 1, kMostEulaBytes));
  return text;
}

frmBegin::frmBegin()
    : cmdClose(*this), cmdPrev(*this), cmdNext(*this), txtLic(*this), Label1(*this) {
  SetFramed(true);
  SetCaption("General Discussions");
  SetBackColor(tk::RGB(255, 255, 192));
  Label1.Move(1560, 120, 5415, 375);
  Label1.SetCaption("End User Licence Agreement (EULA)");
  Label1.SetFont("MS Sans Serif", 12, true);
  txtLic.Move(1560, 480, 6615, 5415);
  txtLic.SetReadOnly(true);  // nothing is ever saved
  txtLic.SetFont("MS Sans Serif", 8.25, false);
  // The file's lines are made for a narrower face than the one that stands
  // in for this font: a little smaller, they are shown as the file has them.
  txtLic.KeepLinesWhole(7);
  cmdPrev.Move(4800, 6120, 975, 375);
  cmdPrev.SetCaption("&Previous");
  cmdNext.Move(5760, 6120, 975, 375);
  cmdNext.SetCaption("&Next");
  // Previous and Next have no action; greyed, they say so.
  cmdPrev.SetEnabled(false);
  cmdNext.SetEnabled(false);
  cmdClose.Move(7320, 6120, 975, 375);
  cmdClose.SetCaption("&Done");
  cmdClose.Click = [this] { cmdClose_Click(); };
}

void frmBegin::Form_Load() {
  const tk::ScreenMetrics screen = tk::Screen();
  Move((screen.width - kInnerWidth) / 2, (screen.height - kInnerHeight) / 2, kInnerWidth,
       kInnerHeight);
  txtLic.SetText(FromCodePage(ReadAllButLastByte(DataPath + "Eula.txt")));
  cmdClose.SetFocus();
}

void frmBegin::cmdClose_Click() {
  Unload();
}
