#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "alpha/clsAlpha.h"
#include "sections/abc/frmAbc.h"
#include "shell/Media.h"
#include "support/FakePump.h"
#include "toolkit/App.h"
#include "toolkit/Canvas.h"
#include "toolkit/Screen.h"
#include "toolkit/Sound.h"

inline void WriteFile(const std::string& path, const std::string& bytes) {
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}
// The sound player only records paths: any file will do.
inline void Touch(const std::string& path) {
  WriteFile(path, "RIFF");
}
// A plain PNG of one colour, so that its pixels can be told apart exactly.
inline void WritePicture(const std::string& path, QColor c) {
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(c);
  ASSERT_TRUE(img.save(QString::fromStdString(path), "PNG"));
}

// A media folder of its own for each test, the recording sound player and a
// virtual clock; the alphabet window is unloaded afterwards.
class AbcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    tk::SetScreenMetrics([] { return tk::ScreenMetrics{1024 * 15.0, 768 * 15.0, 15, 15}; });
    tk::SetOnAllUnloaded([] {});
    SetMediaPaths(dir_.path().toStdString());
    for (const std::string& p : {DataPath, WordPath, WavesPath})
      QDir().mkpath(QString::fromStdString(p));
  }
  void TearDown() override {
    if (frmAbc* f = tk::Find<frmAbc>()) {
      f->SetBusy(false);
      f->Unload();
    }
    tk::CollectUnloadedForms();
    tk::SetScreenMetrics({});
  }

  frmAbc& Open() {
    frmAbc& f = tk::Get<frmAbc>();
    f.Show();
    sound.played.clear();
    return f;
  }

  // The word file, its lines ended by CR LF.
  void WriteWords(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    WriteFile(DataPath + "Alpha.Txt", text);
  }
  std::string Data(const char* name) const { return DataPath + name; }
  std::string Wave(const std::string& name) const { return WavesPath + name; }
  bool Played(const std::string& path) const {
    return std::find(sound.played.begin(), sound.played.end(), path) != sound.played.end();
  }

  QTemporaryDir dir_;
  FakePump pump;
  tk::RecordingSoundPlayer sound;
};

inline void Click(const tk::Control& c) {
  QTest::mouseClick(c.Widget(), Qt::LeftButton);
}
inline void KeyUp(frmAbc& f, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyRelease(f.Widget(), key, mods);
}

// The writers' yellow: the pixels that only a letter's dots leave.
inline std::vector<QPoint> YellowDots(const QImage& layer) {
  std::vector<QPoint> out;
  for (int y = 0; y < layer.height(); ++y)
    for (int x = 0; x < layer.width(); ++x)
      if (layer.pixel(x, y) == qRgb(255, 255, 0)) out.emplace_back(x, y);
  return out;
}

// The yellow dots that a board writer leaves when it writes text at once.
inline std::vector<QPoint> ExpectedDots(const tk::PictureBox& board, const clsAlpha& like,
                                        const std::string& text) {
  tk::Canvas canvas(board.Image().width(), board.Image().height());
  clsAlpha w;
  w.SetPictBox(&canvas);
  w.SetAHeight(like.AHeight());
  w.SetATop(like.ATop());
  w.SetAWidth(like.AWidth());
  w.SetAXMargin(like.AXMargin());
  w.SetDrawWidth(like.DrawWidth());
  w.PrintAlpha(text);
  return YellowDots(canvas.Image());
}

// The board shows exactly the dots of text, and text has dots.
inline void ExpectWritten(const tk::PictureBox& board, const clsAlpha& writer,
                          const std::string& text) {
  const std::vector<QPoint> expected = ExpectedDots(board, writer, text);
  EXPECT_GT(expected.size(), 50u);
  EXPECT_EQ(YellowDots(board.Image()), expected) << "board does not show " << text;
}

// How many pixels of a layer inside a rectangle in twips have colour c.
inline int CountColour(const QImage& layer, QRgb c, double x1 = 0, double y1 = 0, double x2 = 1e9,
                       double y2 = 1e9) {
  int n = 0;
  for (int y = std::max(0, int(y1 / 15)); y < std::min(layer.height(), int(y2 / 15)); ++y)
    for (int x = std::max(0, int(x1 / 15)); x < std::min(layer.width(), int(x2 / 15)); ++x)
      if (layer.pixel(x, y) == c) ++n;
  return n;
}

// The colour at the middle of a box's drawing; fully transparent where nothing is drawn.
inline QRgb Middle(const tk::PictureBox& box) {
  return box.Image().pixel(box.Image().width() / 2, box.Image().height() / 2);
}
