/*
 * Drives the window of a hundred number tiles and checks what it shows, draws and plays. Tests
 * open the window through the fixture, act on it by mouse events on tiles or by calling its
 * handlers directly, then read back tile properties, pixels of its drawing layer and the list in
 * sound.played. That list keeps growing, so a test clears it before comparing the sounds of a
 * later step. Input in the middle of a presentation comes from a callback set on the pump before
 * the presentation starts.
 */
#include "sections/counting/frmNum.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "shell/Media.h"
#include "shell/modStd.h"
#include "support/WindowTest.h"

namespace {

const tk::Color kYellow = tk::RGB(255, 255, 0);
const tk::Color kCyan = tk::RGB(0, 255, 255);
const tk::Color kWhite = tk::RGB(255, 255, 255);

class CountingTest : public WindowTest {
 protected:
  frmNum& Open() { return WindowTest::Open<frmNum>(); }
  std::string Tick() const { return DataPath + "Tickx.wav"; }
  std::string Spoken(const char* name) const { return WavesPath + name; }
};

// Sends a real mouse click to the tile's widget instead of calling a handler. The number must be 1
// to 100, because tile n sits at index n - 1.
void ClickTile(frmNum& f, int number) {
  QTest::mouseClick(f.Label1[number - 1]->Widget(), Qt::LeftButton);
}

// The colour of the window's drawing layer at a point in twips; alpha 0 where
// nothing is drawn.
QColor DrawnAt(const frmNum& f, double x, double y) {
  return ColourAt(f.Image(), x, y);
}

TEST_F(CountingTest, OpensWithRestingTilesInRowColoursAndTheGridInPlace) {
  frmNum& f = Open();
  EXPECT_EQ(f.CurNum(), 0);
  // Stops the test here if tiles are missing, since the lines below index up to 99.
  ASSERT_EQ(f.Label1.size(), 100u);
  EXPECT_DOUBLE_EQ(f.Label1[0]->Left(), 3570);
  EXPECT_DOUBLE_EQ(f.Label1[0]->Top(), 1440);
  EXPECT_DOUBLE_EQ(f.Label1[1]->Left(), 3570 + 795);
  EXPECT_DOUBLE_EQ(f.Label1[10]->Top(), 1440 + 540);
  // With the steps of 795 across and 540 down, tile 100 begins at 3570 + 9 * 795 = 10725 and 1440
  // + 9 * 540 = 6300, which leaves 735 by 480 for the tile itself.
  EXPECT_DOUBLE_EQ(f.Label1[99]->Left() + f.Label1[99]->Width(), 11460);
  EXPECT_DOUBLE_EQ(f.Label1[99]->Top() + f.Label1[99]->Height(), 6780);
  EXPECT_EQ(f.Label1[56]->Caption(), "57");
  EXPECT_FLOAT_EQ(f.CircleStep(), 309);
  EXPECT_FLOAT_EQ(f.Writer->ATop(), 8040);
  EXPECT_FLOAT_EQ(f.Writer->ATop() + f.Writer->AHeight(), 8880);
  EXPECT_FLOAT_EQ(f.Writer->Left(), 1440);
  EXPECT_FLOAT_EQ(f.Writer->Left() + f.Writer->Width(), 10560);
  // Tiles for 10 and 21 rest in yellow, 11 and 20 in cyan.
  EXPECT_EQ(f.Label1[9]->ForeColor(), kYellow);
  EXPECT_EQ(f.Label1[20]->ForeColor(), kYellow);
  EXPECT_EQ(f.Label1[10]->ForeColor(), kCyan);
  EXPECT_EQ(f.Label1[19]->ForeColor(), kCyan);
  for (const auto& tile : f.Label1)
    EXPECT_FALSE(tile->Opaque() || tile->Border() || tile->FontBold());
}

TEST_F(CountingTest, NextPreviousAndArrowsWrapAroundTheGrid) {
  struct Case {
    int from;
    const char* action;
    std::function<void(frmNum&)> act;
    int to;
  };
  const auto key = [](int k) { return [k](frmNum& f) { f.Form_KeyUp(k, 0); }; };
  const auto next = [](frmNum& f) { f.picNext_Click(); };
  const auto prev = [](frmNum& f) { f.picPrev_Click(); };
  // The expected numbers fit one rule: add or subtract 1 or 10, then take 100 off a result above
  // 100 and add 100 to one below 1. So 95 down is 105, hence 5; 10 up is 0, hence 100; and with
  // nothing selected, previous gives -1, hence 99.
  const std::vector<Case> cases = {
      {100, "next", next, 1},
      {0, "next", next, 1},
      {1, "previous", prev, 100},
      {0, "previous", prev, 99},
      {100, "right", key(tk::kKeyRight), 1},
      {1, "left", key(tk::kKeyLeft), 100},
      {95, "down", key(tk::kKeyDown), 5},
      {90, "down", key(tk::kKeyDown), 100},
      {5, "up", key(tk::kKeyUp), 95},
      {10, "up", key(tk::kKeyUp), 100},
      {0, "down", key(tk::kKeyDown), 10},
      {0, "up", key(tk::kKeyUp), 90},
      {0, "left", key(tk::kKeyLeft), 99},
      {42, "a letter key", key(tk::kKeyA), 42},
      {42, "space", key(tk::kKeySpace), 42},
  };
  frmNum& f = Open();
  for (const Case& c : cases) {
    // All cases share one window, so each sets its own start; 0 stands for no selection.
    f.ShowNumber(static_cast<int16_t>(c.from));
    c.act(f);
    EXPECT_EQ(f.CurNum(), c.to) << c.action << " from " << c.from;
  }
}

TEST_F(CountingTest, CirclesFillRowByRowLevelWithTheirTileRows) {
  const QColor columns[10] = {Qt::white,          QColor(255, 255, 0),   QColor(255, 0, 255),
                              QColor(255, 0, 0),  QColor(0, 255, 255),   QColor(0, 255, 0),
                              QColor(0, 0, 255),  QColor(128, 128, 128), QColor(192, 192, 192),
                              QColor(128, 128, 0)};
  frmNum& f = Open();
  for (int n : {1, 57, 100}) {
    f.ShowNumber(static_cast<int16_t>(n));
    for (int row = 0; row < 10; ++row) {
      // Level with the tile that begins the row.
      const double y = f.Label1[row * 10]->Top() + 240;
      EXPECT_DOUBLE_EQ(y, 1680 + 540 * row);
      for (int col = 0; col < 10; ++col) {
        // Circle centres lie 309 twips apart, so column 2 is at 334.5 + 618 = 952.5, the centre
        // used for the outline check below.
        const QColor got = DrawnAt(f, 334.5 + 309 * col, y);
        // Circles are counted from 0 along the rows: for 57, row 5 is filled up to column 6 (index
        // 56) and column 7 is empty.
        if (row * 10 + col < n)
          EXPECT_EQ(got, columns[col]) << n << ": row " << row << " column " << col;
        else
          EXPECT_EQ(got.alpha(), 0) << n << ": row " << row << " column " << col;
      }
    }
    // The magenta circle is the third, so it isn't there when n is 1.
    if (n < 3) continue;
    // A white outline at the right edge of the magenta circle (radius 139.5).
    const QColor edge = DrawnAt(f, 952.5 + 139.5 - 8, 1680);
    // Magenta has no green, so a high green value here can only come from the outline, not from
    // the fill.
    EXPECT_GT(edge.alpha(), 200) << n;
    EXPECT_GT(edge.green(), 200) << n;
  }
}

TEST_F(CountingTest, WritesFiguresAndWordsYellowForEvenCyanForOdd) {
  struct Case {
    int n;
    const char* text;
    tk::Color color;
  };
  const Case cases[] = {{57, "57 - Fifty-Seven", kCyan},
                        {58, "58 - Fifty-Eight", kYellow},
                        {100, "100 - One Hundred", kYellow},
                        {1, "1 - One", kCyan}};
  frmNum& f = Open();
  for (const Case& c : cases) {
    EXPECT_EQ(CountingText(static_cast<int16_t>(c.n)), c.text);
    f.ShowNumber(static_cast<int16_t>(c.n));
    // Every solid pixel of the writing band is in the writing colour.
    const QImage& layer = f.Image();
    int solid = 0;
    // Twips become pixels at 15 to one, so the band is rows 536 to 591 and columns 96 to 703.
    for (int y = 8040 / 15; y < 8880 / 15; ++y)
      for (int x = 1440 / 15; x < 10560 / 15; ++x) {
        const QColor px = layer.pixelColor(x, y);
        // Skips empty pixels and the half-transparent edges of strokes, whose stored colour may be
        // rounded.
        if (px.alpha() < 255) continue;
        ++solid;
        // An ASSERT, so a wrong colour is reported once and not for thousands of pixels.
        ASSERT_EQ(px, Q(c.color)) << c.n << " at " << x << "," << y;
      }
    // Without this count the loop would also pass on an empty band.
    EXPECT_GT(solid, 100) << c.n;
  }
}

TEST_F(CountingTest, HighlightedTileIsBoldWhiteOnRedAndReturnsToItsRowColour) {
  frmNum& f = Open();
  // These numbers sit on both sides of the row ends, where a tile's resting colour changes: 10 and
  // 21 are in yellow rows, 11 and 20 in the cyan row between them.
  for (int n : {10, 11, 20, 21}) {
    f.ShowNumber(static_cast<int16_t>(n));
    const tk::Label& tile = *f.Label1[n - 1];
    EXPECT_TRUE(tile.FontBold() && tile.Opaque() && tile.Border()) << n;
    EXPECT_EQ(tile.ForeColor(), kWhite) << n;
    EXPECT_EQ(tile.BackColor(), tk::RGB(255, 0, 0)) << n;
    // Moves the highlight elsewhere, so the tile has to go back to its resting look.
    f.ShowNumber(50);
    EXPECT_FALSE(tile.FontBold() || tile.Opaque() || tile.Border()) << n;
    EXPECT_EQ(tile.ForeColor(), (n == 10 || n == 21) ? kYellow : kCyan) << n;
  }
}

TEST_F(CountingTest, TileClickTicksAndSpeaksAndAgainOnlySpeaks) {
  frmNum& f = Open();
  ClickTile(f, 7);
  EXPECT_EQ(sound.played, (std::vector<std::string>{Tick(), Spoken("007.wav")}));
  sound.played.clear();
  // The selection doesn't change this time, so there is no tick, but the number is still spoken
  // and its circles stay drawn.
  ClickTile(f, 7);
  EXPECT_EQ(sound.played, std::vector<std::string>{Spoken("007.wav")});
  EXPECT_EQ(f.CurNum(), 7);
  EXPECT_EQ(DrawnAt(f, 334.5 + 309 * 6, 1680), QColor(0, 0, 255));
  sound.played.clear();
  ClickTile(f, 100);
  EXPECT_EQ(sound.played, (std::vector<std::string>{Tick(), Spoken("100.wav")}));
}

TEST_F(CountingTest, BecomingActiveClearsTheSelectionAndTheDrawing) {
  frmNum& f = Open();
  f.ShowNumber(12);
  sound.played.clear();
  f.Form_Activate();
  EXPECT_EQ(f.CurNum(), 0);
  EXPECT_EQ(sound.played, std::vector<std::string>{Tick()});
  EXPECT_FALSE(f.Label1[11]->Opaque());
  EXPECT_EQ(DrawnAt(f, 334.5, 1680).alpha(), 0);
  // Already clear: no tick.
  sound.played.clear();
  f.Form_Activate();
  EXPECT_TRUE(sound.played.empty());
}

TEST_F(CountingTest, InputWhileANumberIsShownIsDropped) {
  frmNum& f = Open();
  // Auto play is switched on first so that the end of the test can show it survived the dropped
  // input.
  f.picAuto_Click();
  // Arrives during the wait after the tick.
  pump.AtPass(1, [&] {
    ClickTile(f, 30);
    f.picNext_Click();
    f.picPrev_Click();
    f.TmrAuto_Timer();
    f.Form_KeyUp(tk::kKeyRight, 0);
    f.Form_KeyUp(tk::kKeyEscape, 0);
  });
  ClickTile(f, 3);
  EXPECT_EQ(f.CurNum(), 3);
  EXPECT_EQ(sound.played, (std::vector<std::string>{Tick(), Spoken("003.wav")}));
  // Still loaded, so the Escape sent during the wait was dropped too.
  EXPECT_TRUE(f.Loaded());
  EXPECT_FALSE(f.Busy());
  // The number over, auto play counts on from it.
  EXPECT_TRUE(f.TmrAuto->Enabled());
  f.TmrAuto_Timer();
  EXPECT_EQ(f.CurNum(), 4);
}

TEST_F(CountingTest, ATileClickWhileBusyLeavesAutoPlayCounting) {
  frmNum& f = Open();
  f.picAuto_Click();
  // Sets the busy state by hand, without a presentation running, to look at the click's effect on
  // the timer alone.
  f.SetBusy(true);
  ClickTile(f, 30);
  EXPECT_TRUE(f.TmrAuto->Enabled());
  EXPECT_EQ(f.CurNum(), 0);
  f.SetBusy(false);
}

TEST_F(CountingTest, AutoPlayWrapsFromHundredAndATileClickRestartsIt) {
  frmNum& f = Open();
  f.picAuto_Click();
  f.ShowNumber(100);
  f.TmrAuto_Timer();
  EXPECT_EQ(f.CurNum(), 1);
  ClickTile(f, 40);
  EXPECT_EQ(f.CurNum(), 40);
  EXPECT_TRUE(f.TmrAuto->Enabled());
  // The second press switches auto play off, and showing another number must not start the timer
  // again.
  f.picAuto_Click();
  f.ShowNumber(41);
  EXPECT_FALSE(f.TmrAuto->Enabled());
}

TEST_F(CountingTest, EscapeWhenIdleCloses) {
  frmNum& f = Open();
  f.ShowNumber(9);
  sound.played.clear();
  f.Form_KeyUp(tk::kKeyEscape, 0);
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(sound.played, std::vector<std::string>{DataPath + "NumOut.wav"});
  // No print is running here, so the writer goes at once; the last test covers an unload in the
  // middle of a print.
  EXPECT_EQ(f.Writer, nullptr);
}

class Owner : public tk::Form {};

// How many pixels the window shows in white across the top of its middle.
int WhiteTitlePixels(const frmNum& f) {
  // Grabs the widget as it is painted, so this sees the title only if it really reaches the
  // window.
  const QImage shown = f.Widget()->grab().toImage();
  int n = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 250; x < 550; ++x) n += shown.pixel(x, y) == qRgb(255, 255, 255);
  return n;
}

TEST_F(CountingTest, OpensWithItsTitleTheFirstTimeAndAgain) {
  tk::SetPump(nullptr);  // real waits, which run the paints as the program's do
  Owner& owner = tk::Get<Owner>();
  owner.Show();
  for (int opening = 1; opening <= 2; ++opening) {
    frmNum& f = tk::Get<frmNum>();
    ZoomOpen(f, owner);
    f.SetFocus();
    QTest::qWait(50);
    EXPECT_GT(WhiteTitlePixels(f), 300) << "opening " << opening;
    f.picClose_Click();
    QTest::qWait(20);
    tk::CollectUnloadedForms();
  }
  // Puts the fixture's pump back. The checks in the loop are EXPECTs, so a failed one still gets
  // here.
  tk::SetPump(&pump);
}

TEST_F(CountingTest, UnloadDuringAPrintCancelsItAndKeepsItsWriterUntilItEnds) {
  frmNum& f = Open();
  f.ShowNumber(88);
  // A slow writer, so the print lets events run.
  f.Writer->SetSpeed(5);
  // A plain pointer for comparing later; the window keeps ownership.
  clsAlpha* writer = f.Writer.get();
  bool printingAtUnload = false;
  pump.AtPass(3, [&] {
    printingAtUnload = writer->Printing();
    f.Unload();
  });
  const int passesBefore = pump.passes();
  // DrawCounting is called directly, so the busy state is set around it by hand.
  f.SetBusy(true);
  f.DrawCounting();
  f.SetBusy(false);
  EXPECT_TRUE(printingAtUnload);
  EXPECT_FALSE(f.Loaded());
  // An ASSERT, because the next line uses the pointer, which is valid only if the window still
  // holds the same writer.
  ASSERT_EQ(f.Writer.get(), writer);
  EXPECT_FALSE(writer->Printing());
  // Cancelled: far fewer waits than the whole text would take.
  EXPECT_LT(pump.passes() - passesBefore, 200);
}

}  // namespace
