#pragma once
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QTemporaryDir>
#include <QTest>
#include <Qt>
#include <string>
#include <vector>

#include "support/FakePump.h"
#include "toolkit/App.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Sound.h"
#include "toolkit/TestAccess.h"

class clsAlpha;

// What every window's tests start from: a media folder of its own with the
// six media folders in it, a 1024 x 768 screen, message boxes and sounds
// recorded instead of shown and played, and a virtual clock. Every window
// still loaded is unloaded afterwards.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // As the menu does it: the window made, loaded and shown; the sounds of
  // its load are forgotten.
  template <class F>
  F& Open() {
    F& f = tk::Get<F>();
    f.Show();
    sound.played.clear();
    return f;
  }

  const std::string& Root() const { return root_; }
  bool Played(const std::string& path) const;
  // The sounds played since the last call, as paths below the media folder.
  std::vector<std::string> TakePlayed();

  QTemporaryDir media;
  FakePump pump;
  tk::RecordingSoundPlayer sound;
  std::vector<std::string> boxes;  // "title|text" of each message box

 private:
  std::string root_;
};

// ---- media files ----

void WriteFile(const std::string& path, const std::string& bytes);
// Lines ended by CR LF, as the media files are.
void WriteLines(const std::string& path, const std::vector<std::string>& lines);
// The sound player only records paths: any file will do.
void Touch(const std::string& path);
// A picture of one colour, so that its pixels can be told apart; in the
// format its name says unless format is given.
void WritePicture(const std::string& path, const QColor& c, const char* format = nullptr);

// ---- input through the platform ----

void Click(const tk::Control& c);
void KeyUp(tk::Form& f, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

// ---- what a writer left ----

// The pixels of a layer in the writer's pen colour.
std::vector<QPoint> InkDots(const QImage& layer, const clsAlpha& writer);
// The board shows exactly the dots that a writer like this one leaves when it
// writes text at once over the same guides (a dot's edge blends with what lies
// under it), and text has dots.
void ExpectWritten(const tk::PictureBox& board, const clsAlpha& writer, tk::Color guides,
                   const std::string& text);
// How many device pixels of a layer inside a rectangle in twips have colour c.
int CountColour(const QImage& layer, tk::Color c, double x1 = 0, double y1 = 0, double x2 = 1e9,
                double y2 = 1e9);
int CountColour(const QImage& layer, const clsAlpha& writer, double x1 = 0, double y1 = 0,
                double x2 = 1e9, double y2 = 1e9);
// The colour of a layer at a point in twips; alpha 0 where nothing is drawn.
QColor ColourAt(const QImage& layer, double x, double y);
QColor Q(tk::Color c);
