/*
 * Checks the window for the numbers 1 to 20: its layout, the picture boxes, the digits written on
 * the board, the words below them and the trace mode in which the child writes the number. Tests
 * click controls or call handlers, then read control states, pixels and the sounds in
 * sound.played. Writing runs through the pump, so a callback set with AtPass before a choice acts
 * in the middle of it. Trace tests build strokes from the digit writer's own models and send them
 * to the board as mouse events. Number pictures are put in their folder before the window is
 * opened.
 */
#include "sections/numbers/frm123.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "shell/Media.h"
#include "support/WindowTest.h"
#include "trace/Hand.h"
#include "trace/TraceLayout.h"

namespace {

const tk::Color kWhite{255, 255, 255};
const tk::Color kYellow{255, 255, 0};
const QColor kPictureRed(220, 20, 20);

class NumbersTest : public WindowTest {
 protected:
  // Twenty red number pictures, 01.jpg to 20.jpg.
  void FullFolder() {
    for (int n = 1; n <= 20; ++n)
      WritePicture(NumberPath + (n < 10 ? "0" : "") + std::to_string(n) + ".jpg", kPictureRed);
  }
  // Runs the events still waiting after the opening and then empties the sound list, so a test
  // starts with a settled window and counts only the sounds it causes itself.
  frm123& Open() {
    frm123& f = WindowTest::Open<frm123>();
    QCoreApplication::processEvents();
    sound.played.clear();
    return f;
  }
  // Gives a new window with no number chosen. One must already be open, since the result of Find
  // is used without a check; the unload has to come before the collecting.
  frm123& Reopen() {
    tk::Find<frm123>()->Unload();
    tk::CollectUnloadedForms();
    return Open();
  }
  static void Choose(frm123& f, int n) { Click(*f.Label1[n - 1]); }
  // Traces every stroke the board asks for along its model, from stroke from
  // of them on; returns the glyphs.
  static std::vector<trace::TraceGlyph> TraceAlong(frm123& f, const std::string& text,
                                                   size_t from = 0) {
    // The models are laid out from the digit writer, so the number must already be chosen when
    // this is called.
    const std::vector<trace::TraceGlyph> glyphs = trace::TraceGlyphs(*f.DigitWriter(), text);
    // Counts strokes across all glyphs, not within one. With "14" and from = 1, the single stroke
    // of the 1 is skipped and tracing begins with the 4.
    size_t k = 0;
    for (const trace::TraceGlyph& g : glyphs)
      for (const alpha::ModelStroke& s : g.strokes)
        if (k++ >= from) TraceStroke(f, s, g.box.height);
    return glyphs;
  }
  // Replays one model stroke as a mouse press, moves and a release on the board. Samples are in
  // twips and mouse positions in whole pixels, so each is divided by 15 and cut, which moves a
  // point by less than a pixel.
  static void TraceStroke(frm123& f, const alpha::ModelStroke& s, double height) {
    const std::vector<trace::Sample> drawn = hand::Along(s, 3, height);
    auto pixel = [](const trace::Sample& p) {
      return QPoint(static_cast<int>(p.x / 15), static_cast<int>(p.y / 15));
    };
    QTest::mousePress(f.Picture1.Widget(), Qt::LeftButton, Qt::NoModifier, pixel(drawn[0]));
    for (const trace::Sample& p : drawn) QTest::mouseMove(f.Picture1.Widget(), pixel(p));
    QTest::mouseRelease(f.Picture1.Widget(), Qt::LeftButton, Qt::NoModifier, pixel(drawn.back()));
  }
};

// The pen colour of a writer, as its dots show on a layer.
QColor Ink(const clsAlpha* writer) {
  return Q(writer->DrawColor());
}

// Whether any pixel of the layer between x1 and x2 twips (all rows) has the colour.
bool HasColourBetween(const QImage& layer, double x1, double x2, const QColor& c) {
  // The colour must match exactly, so blended edge pixels don't count. The right bound is
  // excluded, as is the lower bound in the row version below.
  for (int y = 0; y < layer.height(); ++y)
    for (int x = static_cast<int>(x1 / 15); x < static_cast<int>(x2 / 15); ++x)
      if (layer.pixelColor(x, y) == c) return true;
  return false;
}

bool HasColourInRows(const QImage& layer, double y1, double y2, const QColor& c) {
  for (int y = static_cast<int>(y1 / 15); y < static_cast<int>(y2 / 15); ++y)
    for (int x = 0; x < layer.width(); ++x)
      if (layer.pixelColor(x, y) == c) return true;
  return false;
}

int VisibleBoxes(const frm123& f) {
  int n = 0;
  // Adds up booleans, each visible box counting as 1.
  for (const auto& box : f.picIcon) n += box->Visible();
  return n;
}

TEST_F(NumbersTest, OpensWithEveryControlInPlaceAndNoNumberChosen) {
  frm123& f = Open();
  EXPECT_FLOAT_EQ(f.ScaleWidth(), 12000);
  EXPECT_FLOAT_EQ(f.ScaleHeight(), 9000);
  EXPECT_DOUBLE_EQ(f.Frame1.Left(), 1912.5);
  EXPECT_DOUBLE_EQ(f.Frame1.Top(), 892.5);
  EXPECT_DOUBLE_EQ(f.Frame1.Top() + f.Frame1.Height(), 7147.5);
  EXPECT_DOUBLE_EQ(f.Picture1.Left(), 120);
  EXPECT_DOUBLE_EQ(f.Picture1.Top(), 120);
  EXPECT_DOUBLE_EQ(f.picIcon[0]->Left(), 2760);
  EXPECT_DOUBLE_EQ(f.picIcon[0]->Top(), 960);
  // Box positions are relative to the frame, so its offset is added, and 990 is the side of a box.
  EXPECT_DOUBLE_EQ(f.picIcon[19]->Left() + f.Frame1.Left() + 990, 9982.5);
  EXPECT_DOUBLE_EQ(f.picIcon[19]->Top() + f.Frame1.Top() + 990, 6082.5);
  // Boxes stand five to a row, 1080 twips apart: index 7 is the third box of the second row, at
  // 2760 + 2 * 1080 = 4920 and 960 + 1080 = 2040.
  EXPECT_DOUBLE_EQ(f.picIcon[7]->Left(), 4920);
  EXPECT_DOUBLE_EQ(f.picIcon[7]->Top(), 2040);

  struct Place {
    int index;
    double left, top;
  };
  // Labels stand in two columns of ten, 660 twips apart: index 9 is at 892.5 + 9 * 660 = 6832.5,
  // and index 10 starts the second column at the top again.
  for (const Place& p : {Place{0, 180, 892.5}, Place{1, 180, 1552.5}, Place{9, 180, 6832.5},
                         Place{10, 915, 892.5}, Place{19, 915, 6832.5}}) {
    EXPECT_DOUBLE_EQ(f.Label1[p.index]->Left(), p.left) << p.index;
    EXPECT_DOUBLE_EQ(f.Label1[p.index]->Top(), p.top) << p.index;
  }
  EXPECT_EQ(f.Label1[0]->ForeColor(), (tk::Color{255, 255, 192}));
  for (int k = 0; k < 20; ++k) {
    const tk::Label& label = *f.Label1[k];
    EXPECT_EQ(label.Caption(), std::to_string(k + 1));
    EXPECT_TRUE(label.Visible());
    EXPECT_FALSE(label.FontBold() || label.Border() || label.Opaque()) << k;
    // The first label opens in light yellow, checked above, so it is left out here.
    if (k > 0) {
      EXPECT_EQ(label.ForeColor(), kWhite) << k;
    }
  }

  const clsAlpha& digits = *f.DigitWriter();
  // The digits leave 240 twips free above and below on a board 2895 high, which makes them 2415
  // high. Width and margin follow from that height: about 878 and 120.75.
  EXPECT_FLOAT_EQ(digits.AHeight(), 2895 - 480);
  EXPECT_FLOAT_EQ(digits.ATop(), 240);
  EXPECT_FLOAT_EQ(digits.AWidth(), 2415 * 2 / 5.5f);
  EXPECT_FLOAT_EQ(digits.AXMargin(), 2415 * 0.05f);
  EXPECT_FLOAT_EQ(digits.Left(), 0);
  EXPECT_FLOAT_EQ(digits.Width(), 2535);
  EXPECT_FLOAT_EQ(digits.Speed(), 5);
  EXPECT_EQ(digits.DrawWidth(), 8);
  const clsAlpha& words = *f.WordWriter();
  EXPECT_FLOAT_EQ(words.ATop(), 7800);
  EXPECT_FLOAT_EQ(words.ATop() + words.AHeight(), 8640);
  EXPECT_FLOAT_EQ(words.Left(), 1950);
  EXPECT_FLOAT_EQ(words.Left() + words.Width(), 10050);
  // The same proportions as for the digits: a height of 840 gives 840 * 2 / 5.5 = 305.45 for the
  // width and 840 * 0.05 = 42 for the margin.
  EXPECT_NEAR(words.AWidth(), 305.45, 0.01);
  EXPECT_FLOAT_EQ(words.AXMargin(), 42);
  EXPECT_FLOAT_EQ(words.Speed(), 0);
  EXPECT_EQ(words.DrawWidth(), 2);
  EXPECT_EQ(words.DrawColor(), kYellow);

  EXPECT_DOUBLE_EQ(f.picClose.Left(), 11400);
  EXPECT_DOUBLE_EQ(f.picClose.Top(), 120);
  EXPECT_DOUBLE_EQ(f.picPrev->Left(), 120);
  EXPECT_DOUBLE_EQ(f.picPrev->Top(), 8400);
  EXPECT_DOUBLE_EQ(f.picAuto->Left(), 720);
  EXPECT_DOUBLE_EQ(f.picAuto->Top(), 8280);
  EXPECT_DOUBLE_EQ(f.picNext->Left(), 1440);
  EXPECT_DOUBLE_EQ(f.picNext->Top(), 8400);

  EXPECT_EQ(f.BackColor(), (tk::Color{119, 38, 22}));
  EXPECT_EQ(f.CurNum(), 0);
  EXPECT_FALSE(f.TmrAuto->Enabled());
  EXPECT_TRUE(sound.played.empty());
  // Only the title is drawn: nothing in the word band.
  EXPECT_FALSE(HasColourInRows(f.Image(), 7800, 8640, Ink(f.WordWriter())));
}

TEST_F(NumbersTest, StepsAroundTheRingFromNoneFirstAndLast) {
  struct Case {
    int from;  // 0: a freshly opened window
    const char* action;
    std::function<void(frm123&)> act;
    int to;
  };
  const auto next = [](frm123& f) { f.picNext_Click(); };
  const auto prev = [](frm123& f) { f.picPrev_Click(); };
  const auto key = [](int k) { return [k](frm123& f) { f.Form_KeyUp(k, 0); }; };
  const std::vector<Case> cases = {
      {0, "next", next, 1},
      {0, "previous", prev, 20},
      {1, "next", next, 2},
      {1, "previous", prev, 20},
      {20, "next", next, 1},
      {20, "previous", prev, 19},
      {20, "down", key(tk::kKeyDown), 1},
      {1, "up", key(tk::kKeyUp), 20},
      {7, "right", key(tk::kKeyRight), 7},
      {7, "a letter", key(tk::kKeyA), 7},
      {7, "return", key(tk::kKeyReturn), 7},
  };
  // Reopen needs a window to unload, so one is opened before the first case.
  Open();
  for (const Case& c : cases) {
    // A new window for each case, so that those starting from 0 really have no number chosen and
    // no highlight is left from the case before.
    frm123& f = Reopen();
    if (c.from != 0) Choose(f, c.from);
    c.act(f);
    EXPECT_EQ(f.CurNum(), c.to) << c.action << " from " << c.from;
    EXPECT_FALSE(f.Busy());
    // Exactly one label is highlighted, the current one.
    for (int k = 0; k < 20; ++k)
      EXPECT_EQ(f.Label1[k]->FontBold(), k == c.to - 1) << c.action << " from " << c.from;
  }
}

TEST_F(NumbersTest, FillsAsManyBoxesAsTheNumberRowByRow) {
  FullFolder();
  frm123& f = Open();
  for (int n : {1, 7, 20}) {
    Choose(f, n);
    EXPECT_EQ(VisibleBoxes(f), n);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(f.picIcon[i]->Visible()) << n << " box " << i;
    // The middle of the last box that should be filled, at half its side of 990.
    const QColor centre = ColourAt(f.picIcon[n - 1]->Image(), 495, 495);
    // JPEG compression shifts colours a little, hence the tolerance.
    EXPECT_NEAR(centre.red(), kPictureRed.red(), 16) << n;
    EXPECT_NEAR(centre.green(), kPictureRed.green(), 16) << n;
  }
  // Going from 20 down to 7 also shows that boxes no longer needed are hidden again.
  Choose(f, 7);
  // The whole first row and the first two boxes of the second.
  EXPECT_TRUE(f.picIcon[4]->Visible());
  EXPECT_TRUE(f.picIcon[6]->Visible());
  EXPECT_FALSE(f.picIcon[7]->Visible());
}

TEST_F(NumbersTest, TwelveIsSpokenAndWrittenAsOneTwoThenInWords) {
  frm123& f = Open();
  Choose(f, 12);
  ASSERT_EQ(sound.played.size(), 1u);
  EXPECT_EQ(sound.played[0], WavesPath + "012.wav");
  const clsAlpha& digits = *f.DigitWriter();
  // One cell is a digit with a margin on both sides, about 1119.7 twips, so two cells take 2239.4
  // of the board's 2535.
  const float cell = digits.AWidth() + 2 * digits.AXMargin();
  // Two cells centred on the board, the pen past the second.
  EXPECT_FLOAT_EQ(digits.ALeft(), (2535 + 2 * cell) / 2);
  const QImage& board = f.Picture1.Image();
  const QColor ink = Ink(&digits);
  // About 147.8 twips, the space left over on each side of the two cells.
  const float firstBox = (2535 - 2 * cell) / 2;
  EXPECT_TRUE(HasColourBetween(board, firstBox, firstBox + digits.AWidth(), ink));
  EXPECT_TRUE(HasColourBetween(board, firstBox + cell, firstBox + cell + digits.AWidth(), ink));
  // Stops 60 twips, four pixels, short of the first digit's box, so a stroke that reaches slightly
  // over its edge doesn't count.
  EXPECT_FALSE(HasColourBetween(board, 0, firstBox - 60, ink));
  EXPECT_EQ(ColourAt(board, 60, digits.ATop()), QColor(255, 180, 225));  // pink guides
  EXPECT_EQ(f.Label1[11]->ForeColor(), kYellow);
  EXPECT_TRUE(f.Label1[11]->Border());

  QCoreApplication::processEvents();  // the repaint the label change asked for
  EXPECT_TRUE(HasColourInRows(f.Image(), 7800, 8640, Ink(f.WordWriter())));
  // Choosing a number writes the words without the green guides; those belong to a click on a
  // picture box.
  EXPECT_FALSE(HasColourInRows(f.Image(), 7800, 8640, QColor(140, 255, 140)));

  Choose(f, 3);
  EXPECT_FALSE(f.Label1[11]->FontBold() || f.Label1[11]->Border());
  EXPECT_EQ(f.Label1[11]->ForeColor(), kWhite);
  Choose(f, 1);
  EXPECT_TRUE(f.Label1[0]->FontBold());
  Choose(f, 2);
  EXPECT_EQ(f.Label1[0]->ForeColor(), kWhite);  // light yellow only until first released
}

TEST_F(NumbersTest, ChoosingTheShownNumberAgainKeepsTheGridAndRewrites) {
  FullFolder();
  frm123& f = Open();
  Choose(f, 7);
  // Mark a box: a refill would paint the picture over it.
  f.picIcon[0]->LineBox(0, 0, 990, 990, tk::Color{0, 200, 0}, true);
  // Clears the board, so ink found at the end must come from the second writing.
  f.Picture1.Cls();
  Choose(f, 7);
  EXPECT_EQ(ColourAt(f.picIcon[0]->Image(), 495, 495), QColor(0, 200, 0));
  EXPECT_EQ(sound.played, (std::vector<std::string>{WavesPath + "007.wav", WavesPath + "007.wav"}));
  EXPECT_TRUE(f.Label1[6]->FontBold());
  EXPECT_TRUE(HasColourBetween(f.Picture1.Image(), 0, 2535, Ink(f.DigitWriter())));
}

TEST_F(NumbersTest, GuardedInputsAreDroppedWhileANumberIsWritten) {
  frm123& f = Open();
  Choose(f, 5);
  sound.played.clear();
  // A copy by value, so it keeps the old pixels even if the box is painted later.
  const QImage boxBefore = f.picIcon[3]->Image();
  bool ran = false;
  // Runs inside the picNext_Click call below, while the 6 is being written.
  pump.AtPass(5, [&] {
    ran = true;
    EXPECT_TRUE(f.Busy());
    f.picNext_Click();
    f.picPrev_Click();
    f.Form_KeyUp(tk::kKeyDown, 0);
    f.Form_KeyUp(tk::kKeyUp, 0);
    f.Form_KeyUp(tk::kKeyEscape, 0);
    QTest::mouseClick(f.Label1[9]->Widget(), Qt::LeftButton);
    f.TmrAuto_Timer();
    f.Picture1_Click();
    QTest::mousePress(f.picIcon[3]->Widget(), Qt::LeftButton);
    EXPECT_EQ(f.picIcon[3]->Image(), boxBefore);  // no pressed border
    QTest::mouseRelease(f.picIcon[3]->Widget(), Qt::LeftButton);
  });
  f.picNext_Click();
  // The checks in the callback prove nothing if it never ran, so this stops the test in that case.
  ASSERT_TRUE(ran);
  // One step on from 5: only the outer click counted, not the ones sent from the callback.
  EXPECT_EQ(f.CurNum(), 6);
  EXPECT_TRUE(f.Loaded());
  EXPECT_EQ(sound.played, (std::vector<std::string>{WavesPath + "006.wav"}));
  EXPECT_FALSE(f.Busy());

  // Idle, a press shows the pressed border and the release hides it again.
  QTest::mousePress(f.picIcon[3]->Widget(), Qt::LeftButton);
  // The two points lie just inside opposite corners of the box, dark at the top left and light at
  // the bottom right while it is pressed. After the release the corner has the window's back
  // colour.
  EXPECT_EQ(ColourAt(f.picIcon[3]->Image(), 10, 10), QColor(0, 0, 0));
  EXPECT_EQ(ColourAt(f.picIcon[3]->Image(), 980, 980), QColor(200, 200, 210));
  QTest::mouseRelease(f.picIcon[3]->Widget(), Qt::LeftButton);
  EXPECT_EQ(ColourAt(f.picIcon[3]->Image(), 10, 10), QColor(119, 38, 22));
}

TEST_F(NumbersTest, ClickingTheWindowFinishesTheWritingAtOnce) {
  frm123& f = Open();
  // Times are read from the pump's clock. The first writing of 20 gives the full length to compare
  // with the interrupted one.
  const double start = pump.Now();
  f.picPrev_Click();  // 20: two digits at full speed
  const double whole = pump.Now() - start;
  // Steps from 20 round to 1, so that the next step back writes 20 once more.
  f.picNext_Click();  // 1
  const double before = pump.Now();
  pump.AtPass(3, [&] { f.Form_Click(); });
  f.picPrev_Click();
  EXPECT_EQ(f.CurNum(), 20);
  EXPECT_LT(pump.Now() - before, whole / 10);
  // The second cell begins at about 147.8 + 1119.7 = 1267.5 twips, so ink from 1300 on shows that
  // the second digit was finished and not just cut off.
  EXPECT_TRUE(HasColourBetween(f.Picture1.Image(), 1300, 2535, Ink(f.DigitWriter())));
}

TEST_F(NumbersTest, BoardAndBoxClicksBeforeAnyChoice) {
  frm123& f = Open();
  QTest::mouseClick(f.picIcon[0]->Widget(), Qt::LeftButton);
  // The range is a single pixel row, the top guide line of the word band. With no number chosen
  // the guides appear but no words do.
  EXPECT_TRUE(HasColourInRows(f.Image(), 7800, 7815, QColor(140, 255, 140)));
  EXPECT_FALSE(HasColourInRows(f.Image(), 7800, 8640, Ink(f.WordWriter())));

  QTest::mouseClick(f.Picture1.Widget(), Qt::LeftButton);
  EXPECT_EQ(f.CurNum(), 0);
  EXPECT_TRUE(sound.played.empty());
  const clsAlpha& digits = *f.DigitWriter();
  const float cell = digits.AWidth() + 2 * digits.AXMargin();
  // For one cell the pen ends at about (2535 + 1119.7) / 2 = 1827 twips.
  EXPECT_FLOAT_EQ(digits.ALeft(), (2535 + cell) / 2);  // one character: "0"
  EXPECT_TRUE(HasColourBetween(f.Picture1.Image(), 0, 2535, Ink(f.DigitWriter())));
  // These guides have another pink than those of a chosen number, which are (255, 180, 225), so
  // the colour tells a rewriting from a first writing.
  EXPECT_EQ(ColourAt(f.Picture1.Image(), 60, digits.ATop()), QColor(255, 180, 255));
  EXPECT_FALSE(f.Busy());

  // After a choice, a box click writes the words over light green guides.
  Choose(f, 15);
  QCoreApplication::processEvents();
  // Wipes the words written by the choice, so what is found below comes from the box click.
  f.Cls();
  QTest::mouseClick(f.picIcon[4]->Widget(), Qt::LeftButton);
  EXPECT_TRUE(HasColourInRows(f.Image(), 7800, 7815, QColor(140, 255, 140)));
  EXPECT_TRUE(HasColourInRows(f.Image(), 7815, 8640, Ink(f.WordWriter())));
}

TEST_F(NumbersTest, PicturesInNaturalOrderAndFewerThanTwentyLeaveBoxesEmpty) {
  for (const char* name : {"10.jpg", "2.jpg", "1.jpg", "B.jpg", "a.jpg"})
    WritePicture(NumberPath + name, kPictureRed);
  WritePicture(NumberPath + ".hidden.jpg", kPictureRed);
  QDir(QString::fromStdString(NumberPath)).mkdir("3.jpg");  // a folder is not a picture
  frm123& f = Open();
  const std::vector<std::string> listed(f.CountPictures().begin(), f.CountPictures().begin() + 6);
  // Numbers in names compare by value, so 2 comes before 10, and letters compare without regard to
  // case. The hidden file and the folder are left out, which makes the sixth entry empty.
  EXPECT_EQ(listed, (std::vector<std::string>{"1.jpg", "2.jpg", "10.jpg", "a.jpg", "B.jpg", ""}));
  // Pictures go by their place in the list, not by name: box 3 shows 10.jpg.
  Choose(f, 3);
  EXPECT_NEAR(ColourAt(f.picIcon[2]->Image(), 495, 495).red(), kPictureRed.red(), 16);
  Choose(f, 9);  // no ninth picture
  EXPECT_EQ(VisibleBoxes(f), 9);
  // The ninth box is visible but nothing is drawn in it.
  EXPECT_EQ(ColourAt(f.picIcon[8]->Image(), 495, 495).alpha(), 0);
  EXPECT_EQ(f.CurNum(), 9);
}

TEST_F(NumbersTest, AutoPlayStepsOnAndTheTimerWaitsForEachWriting) {
  frm123& f = Open();
  f.picAuto_Click();
  EXPECT_TRUE(f.TmrAuto->Enabled());
  EXPECT_TRUE(f.picAuto->Border());
  // The very first presentation leaves the timer alone; later ones stop it while writing.
  bool enabledDuringFirst = false, enabledDuringSecond = true;
  // Both flags start with the value the checks reject, so a callback that never ran makes the test
  // fail.
  pump.AtPass(3, [&] { enabledDuringFirst = f.TmrAuto->Enabled(); });
  // The timer's handler is called by hand, so the test doesn't depend on real time.
  f.TmrAuto_Timer();
  pump.AtPass(3, [&] { enabledDuringSecond = f.TmrAuto->Enabled(); });
  f.TmrAuto_Timer();
  EXPECT_TRUE(enabledDuringFirst);
  EXPECT_FALSE(enabledDuringSecond);
  EXPECT_EQ(f.CurNum(), 2);
  EXPECT_TRUE(f.TmrAuto->Enabled());
  f.picAuto_Click();
  EXPECT_FALSE(f.TmrAuto->Enabled());
  // With auto play off, finishing a number must not start the timer.
  f.picNext_Click();
  EXPECT_FALSE(f.TmrAuto->Enabled());
}

TEST_F(NumbersTest, UnloadDuringAWritingKeepsTheRunningWriter) {
  frm123& f = Open();
  bool unloaded = false;
  pump.AtPass(5, [&] {
    // Unloads from within the writing. The word writer isn't printing at this moment and goes at
    // once, while the digit writer has to outlive its own print.
    unloaded = f.Unload();
    EXPECT_NE(f.DigitWriter(), nullptr);  // its print is on the stack
    EXPECT_EQ(f.WordWriter(), nullptr);
  });
  f.picNext_Click();
  EXPECT_TRUE(unloaded);
  EXPECT_FALSE(f.Loaded());
  EXPECT_FALSE(f.Busy());
  // An unloaded window is no longer found, although f can still be asked for its state until the
  // collecting below.
  EXPECT_EQ(tk::Find<frm123>(), nullptr);
  tk::CollectUnloadedForms();
}

// Trace mode: the child writes the number again on the board, digit by digit.
TEST_F(NumbersTest, TracingTheNumberOnTheBoardFinishesIt) {
  frm123& f = Open();
  QTest::mouseClick(f.TraceMode->picTrace.Widget(), Qt::LeftButton);
  Choose(f, 14);
  // Drops the sounds made by choosing the number, leaving only those of the tracing.
  sound.played.clear();
  ASSERT_TRUE(f.TraceMode->Tracing());
  // Auto play switched on mid-turn waits for the turn.
  Click(*f.picAuto);
  EXPECT_FALSE(f.TmrAuto->Enabled());
  ASSERT_EQ(TraceAlong(f, "14").size(), 2u);
  // The last accepted stroke ends the turn, and only then does the waiting auto play start its
  // timer.
  EXPECT_TRUE(f.TmrAuto->Enabled());
  const std::string data = DataPath;
  EXPECT_EQ(sound.played, (std::vector<std::string>{data + "TraceGood.wav", data + "TraceGood.wav",
                                                    data + "TraceDone.wav"}));
  // With the pencil off the board writes the number again, as a click on it does.
  const QColor rewriteGuides(255, 180, 255);
  EXPECT_FALSE(HasColourBetween(f.Picture1.Image(), 0, f.Picture1.ScaleWidth(), rewriteGuides));
  // A second click on the pencil switches trace mode off.
  QTest::mouseClick(f.TraceMode->picTrace.Widget(), Qt::LeftButton);
  EXPECT_FALSE(f.TraceMode->Tracing());
  EXPECT_TRUE(HasColourBetween(f.Picture1.Image(), 0, f.Picture1.ScaleWidth(), rewriteGuides));
}

// Whatever is pressed mid-turn, the turn then asks for the number shown: from
// its start for another number, where the child was for anything else.
TEST_F(NumbersTest, ANumberOrAPictureChosenMidTurnAsksForWhatIsShown) {
  struct Case {
    const char* what;
    std::function<void(frm123&)> press;
    int shown;
    size_t from;  // strokes of the turn already accepted
  };
  const Case cases[] = {
      {"next", [](frm123& f) { Click(*f.picNext); }, 15, 0},
      {"previous", [](frm123& f) { Click(*f.picPrev); }, 13, 0},
      {"another number", [](frm123& f) { Choose(f, 3); }, 3, 0},
      {"a counting picture", [](frm123& f) { Click(*f.picIcon[0]); }, 14, 1},
      {"auto play", [](frm123& f) { Click(*f.picAuto); }, 14, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frm123& f = Open();
    Click(f.TraceMode->picTrace);
    Choose(f, 14);
    const std::vector<trace::TraceGlyph> glyphs = trace::TraceGlyphs(*f.DigitWriter(), "14");
    // Gets the 1 accepted first, so that a turn which goes on can be told from one which starts
    // over.
    TraceStroke(f, glyphs[0].strokes[0], glyphs[0].box.height);
    c.press(f);
    EXPECT_EQ(f.CurNum(), c.shown);
    ASSERT_TRUE(f.TraceMode->Tracing());
    EXPECT_FALSE(f.TmrAuto->Enabled());
    sound.played.clear();
    // Draws only the strokes the turn should still ask for. If it expected a different one,
    // TraceDone would not be the last sound or TraceTry would be heard.
    TraceAlong(f, std::to_string(c.shown), c.from);
    EXPECT_EQ(sound.played.back(), DataPath + "TraceDone.wav");
    EXPECT_FALSE(Played(DataPath + "TraceTry.wav"));
    // With the turn over, the timer runs exactly when auto play is on, which among these cases is
    // only the last.
    EXPECT_EQ(f.TmrAuto->Enabled(), f.AutoOn());
    // Removes this window so the next case opens a new one with trace mode off.
    f.Unload();
    tk::CollectUnloadedForms();
  }
}

// The star goes beside the number when the board has room there, else in the
// board's bottom right corner.
TEST_F(NumbersTest, TheStarGoesBesideTheNumberWhereThereIsRoom) {
  const tk::Color gold{255, 200, 0};
  frm123& f = Open();
  QTest::mouseClick(f.TraceMode->picTrace.Widget(), Qt::LeftButton);
  // One digit ends at about 1827 twips, leaving some 700 of the 2535 for the star; two digits end
  // at about 2387 and leave only about 148.
  for (const auto& [n, beside] : {std::pair{8, true}, std::pair{20, false}}) {
    SCOPED_TRACE(n);
    Choose(f, n);
    const alpha::GlyphBox box = TraceAlong(f, std::to_string(n)).back().box;
    const int star = CountColour(f.Picture1.Image(), gold);
    // Needed before the comparison below, where a missing star would count 0 on both sides and
    // look like a match.
    EXPECT_GT(star, 20);
    // Counts gold only to the right of the last digit and level with it; 1e9 leaves the right side
    // open. Equal counts mean the whole star lies there.
    EXPECT_EQ(CountColour(f.Picture1.Image(), gold, box.left + box.width, box.top, 1e9,
                          box.top + box.height) == star,
              beside);
  }
}

// A second of silence, as a WAV file of 8 kHz mono 16-bit.
void WriteSecond(const std::string& path) {
  // Gives the low bytes of a number, lowest first, as WAV headers need them: 8000 is 0x1F40, so
  // its first two bytes are 40 and 1F.
  auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
  };
  // 8000 samples of two bytes make 16000 bytes, which is also the byte rate, hence one second.
  const uint32_t data = 8000 * 2;
  // The RIFF size leaves out its own first 8 bytes: a header of 44 minus 8 is 36, plus the data
  // gives 16036. The format fields are plain PCM, one channel, 8000 samples and 16000 bytes a
  // second, 2 bytes a sample, 16 bits.
  WriteFile(path, "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
                      le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) +
                      std::string(data, '\0'));
}

// The pencil before any number asks for 1; the board's "1" starts 16 px below
// its top edge, so a stroke begun 18 px above its start lands on the frame
// around the board, and is the board's all the same.
TEST_F(NumbersTest, ThePencilStartsWithOneAndTheBoardsEdgeTakesStrokes) {
  frm123& f = Open();
  // With no turn on, a press on the frame is the frame's: the board is not pressed.
  const QImage board = f.Picture1.Image();
  // The board begins 120 twips, or 8 pixels, inside the frame, so pixel 4,4 is on the frame
  // itself.
  QTest::mouseClick(f.Frame1.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
  EXPECT_EQ(f.Picture1.Image(), board);
  Click(f.TraceMode->picTrace);
  EXPECT_EQ(f.CurNum(), 1);
  ASSERT_TRUE(f.TraceMode->Tracing());
  sound.played.clear();
  const trace::TraceGlyph g = trace::TraceGlyphs(*f.DigitWriter(), "1")[0];
  std::vector<alpha::Pt> path = g.strokes[0].points;
  // Makes sure that a point 18 pixels higher really lies above the board; otherwise the stroke
  // would start on the board and the test would prove nothing.
  ASSERT_LT(path.front().y, 18 * 15);
  path.insert(path.begin(), {path.front().x, path.front().y - 18 * 15});
  const std::vector<trace::Sample> drawn = hand::Hand(path, 3, g.box.height);
  // Converts from the board's twips to the frame's pixels by adding the board's place in the
  // frame. A start at 16 - 18 = -2 pixels on the board becomes 6 on the frame.
  auto onFrame = [&](const trace::Sample& p) {
    return QPoint(static_cast<int>((p.x + f.Picture1.Left()) / 15),
                  static_cast<int>((p.y + f.Picture1.Top()) / 15));
  };
  QTest::mousePress(f.Frame1.Widget(), Qt::LeftButton, Qt::NoModifier, onFrame(drawn[0]));
  for (const trace::Sample& p : drawn) QTest::mouseMove(f.Frame1.Widget(), onFrame(p));
  QTest::mouseRelease(f.Frame1.Widget(), Qt::LeftButton, Qt::NoModifier, onFrame(drawn.back()));
  EXPECT_EQ(sound.played, std::vector<std::string>{DataPath + "TraceDone.wav"});
}

// Auto play asks for the first turn like every other, and the next number
// comes only once the praise has been heard whole.
TEST_F(NumbersTest, AutoPlayWaitsForTheFirstTurnAndForThePraise) {
  // Written before the window opens. Its length of one second is what the praise timer's interval
  // of 1000 is compared with below.
  WriteSecond(DataPath + "TraceDone.wav");
  frm123& f = Open();
  Click(*f.picAuto);
  Click(f.TraceMode->picTrace);
  ASSERT_EQ(f.CurNum(), 1);
  EXPECT_TRUE(f.TraceMode->Tracing());
  EXPECT_FALSE(f.TmrAuto->Enabled());
  TraceAlong(f, "1");
  EXPECT_EQ(sound.played.back(), DataPath + "TraceDone.wav");
  EXPECT_TRUE(f.TraceMode->TmrPraise.Enabled());
  EXPECT_EQ(f.TraceMode->TmrPraise.Interval(), 1000);
  EXPECT_FALSE(f.TmrAuto->Enabled());
  // Auto play pressed off and on meanwhile still waits.
  Click(*f.picAuto);
  Click(*f.picAuto);
  EXPECT_FALSE(f.TmrAuto->Enabled());
  // Ends the wait for the praise by hand; auto play's timer may start only now.
  f.TraceMode->TmrPraise.Tick();
  EXPECT_TRUE(f.TmrAuto->Enabled());
  f.TmrAuto_Timer();
  EXPECT_EQ(f.CurNum(), 2);
  EXPECT_TRUE(f.TraceMode->Tracing());
  // The new number has opened a turn of its own, so the timer is stopped again until that is
  // traced.
  EXPECT_FALSE(f.TmrAuto->Enabled());
}

}  // namespace
