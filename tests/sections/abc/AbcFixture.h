#pragma once
#include <QImage>
#include <string>
#include <vector>

#include "alpha/BoardStyle.h"
#include "alpha/clsAlpha.h"
#include "sections/abc/frmAbc.h"
#include "shell/Media.h"
#include "support/WindowTest.h"

class AbcTest : public WindowTest {
 protected:
  frmAbc& Open() { return WindowTest::Open<frmAbc>(); }

  // The word file, its lines ended by CR LF.
  void WriteWords(const std::vector<std::string>& lines) {
    WriteLines(DataPath + "Alpha.Txt", lines);
  }
  std::string Data(const char* name) const { return DataPath + name; }
  std::string Wave(const std::string& name) const { return WavesPath + name; }
};

// The colour at the middle of a box's drawing; fully transparent where nothing is drawn.
inline QRgb Middle(const tk::PictureBox& box) {
  return box.Image().pixel(box.Image().width() / 2, box.Image().height() / 2);
}
