#include "info/frmBegin.h"

#include <algorithm>
#include <fstream>

#include "shell/Media.h"
#include "shell/MediaFiles.h"
#include "toolkit/Screen.h"

namespace {
constexpr double kInnerWidth = 8520, kInnerHeight = 6615;
// Far beyond any discussions text; a stray huge file must not stall the window.
constexpr std::streamoff kMostBytes = 4 << 20;
}  // namespace

std::string ReadAllButLastByte(const std::string& path) {
  if (!FileExists(path)) return {};
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  if (size <= 1) return {};
  const std::streamoff wanted = std::min<std::streamoff>(size - 1, kMostBytes);
  std::string text(static_cast<size_t>(wanted), '\0');
  in.seekg(0);
  in.read(text.data(), wanted);
  text.resize(static_cast<size_t>(in.gcount()));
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
