/*
 * Opens the colours window afresh in each test, moves or presses the mouse on it, and checks the
 * swatch rectangles, the rendered pixels, the hovered index and the sounds played. Input comes
 * either as direct calls to the form's handlers, in twips, or as Qt events on its widgets, in
 * pixels; 15 twips make one pixel. Hover state lives in the form, so the order of moves within a
 * test matters.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "sections/colours/frmClr.h"
#include "shell/Media.h"
#include "support/WindowTest.h"

namespace {

class ColoursTest : public WindowTest {
 protected:
  frmClr& Open() {
    frmClr& f = WindowTest::Open<frmClr>();
    f.Refresh();
    return f;
  }
  // A point well inside swatch k, in Pic's twips.
  static std::pair<double, double> Inside(const frmClr& f, int k) {
    // A third of the way in stays clear of the frame at the edges and of the name in the lower
    // part: swatch 0 gives (780, 590).
    const tk::Rect& r = f.SwatchRect[k];
    return {r.Left + r.Width / 3, r.Top + r.Height / 3};
  }
  static void Hover(frmClr& f, int k) {
    auto [x, y] = Inside(f, k);
    f.Pic_MouseMove(0, 0, x, y);
  }
  static QColor PicPixel(const frmClr& f, double x, double y) {
    return QColor::fromRgba(f.Pic.Image().pixel(int(x / 15), int(y / 15)));
  }
  // The band at the bottom of the window where the hovered colour's name goes.
  static QImage NameBand(const frmClr& f) { return f.Image().copy(0, 520, 800, 80); }
  // Judged by alpha alone, so even black text counts as something drawn.
  static bool Blank(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qAlpha(img.pixel(x, y))) return false;
    return true;
  }
};

TEST_F(ColoursTest, SwatchesFillAFourByFourGridWithTheirNamesInTheInverseColour) {
  frmClr& f = Open();
  EXPECT_DOUBLE_EQ(f.Pic.Left(), 1440);
  EXPECT_DOUBLE_EQ(f.Pic.Top(), 1080);
  EXPECT_FLOAT_EQ(f.Pic.ScaleWidth(), 9120);
  EXPECT_FLOAT_EQ(f.Pic.ScaleHeight(), 6840);
  // Swatches are numbered row by row on a pitch of 2280 by 1710, a quarter of Pic each way. Number
  // 5 is column 1, row 1: 60 + 2280 = 2340 and 60 + 1710 = 1770.
  struct Case {
    int k;
    const char* name;
    float left, top;
  } cases[] = {{0, "White", 60, 60}, {5, "Green", 2340, 1770}, {15, "Khaki", 6900, 5190}};
  for (const Case& c : cases) {
    const tk::Rect& r = f.SwatchRect[c.k];
    EXPECT_EQ(f.ColourName[c.k], c.name);
    EXPECT_FLOAT_EQ(r.Left, c.left) << c.name;
    EXPECT_FLOAT_EQ(r.Top, c.top) << c.name;
    EXPECT_FLOAT_EQ(r.Width, 2160) << c.name;
    EXPECT_FLOAT_EQ(r.Height, 1590) << c.name;
  }
  EXPECT_EQ(PicPixel(f, 2340 + 300, 1770 + 300), QColor(0, 255, 0));
  EXPECT_EQ(qAlpha(f.Pic.Image().pixel(int(2280 / 15), 50)), 0);  // the gap shows Pic's black
  // "Green" is written in magenta in the lower part of its swatch.
  int magenta = 0;
  // Only exact magenta counts, so blended edge pixels of the letters are left out.
  for (int y = (1770 + 900) / 15; y < (1770 + 1590) / 15; ++y)
    for (int x = 2340 / 15; x < (2340 + 2160) / 15; ++x)
      if (QColor::fromRgba(f.Pic.Image().pixel(x, y)) == QColor(255, 0, 255)) ++magenta;
  EXPECT_GT(magenta, 20);
}

TEST_F(ColoursTest, CurrLocationIsStrictOnEveryEdgeAndFindsNothingInGaps) {
  frmClr& f = Open();
  // Swatch 0 spans 60 to 2220 across and 60 to 1650 down; a point on an edge is outside, half a
  // twip further in is a hit.
  struct Case {
    float x, y;
    short k;
  } cases[] = {
      {100, 100, 0},    {60, 100, -1},   {60.5f, 100, 0},  {2220, 100, -1}, {2219.5f, 100, 0},
      {100, 60, -1},    {100, 1650, -1}, {2250, 100, -1},  {100, 1700, -1}, {2341, 1771, 5},
      {9000, 6700, 15}, {-5, -5, -1},    {9100, 6830, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(f.CurrLocation(c.x, c.y), c.k) << c.x << "," << c.y;
  // The lookup also resets the pen width to 1, even for a point that hits nothing.
  f.Pic.SetDrawWidth(5);
  f.CurrLocation(0, 0);
  EXPECT_EQ(f.Pic.DrawWidth(), 1);
}

TEST_F(ColoursTest, HoverRaisesOneSwatchAtATimeAndNamesIt) {
  frmClr& f = Open();
  const QImage plain = f.Pic.Image().copy();
  ASSERT_TRUE(Blank(NameBand(f)));

  Hover(f, 4);
  EXPECT_EQ(f.HoverSwatch, 4);
  const tk::Rect& red = f.SwatchRect[4];
  EXPECT_EQ(PicPixel(f, red.Left, red.Top + 300), QColor(255, 255, 255));            // lit left
  // Three twips back from the edge lands on the swatch's last pixel column: 2217 / 15 gives 147,
  // while 2220 would give 148, already in the gap.
  EXPECT_EQ(PicPixel(f, red.Left + red.Width - 3, red.Top + 300), QColor(0, 0, 0));  // dark right
  const QImage redName = NameBand(f);
  EXPECT_FALSE(Blank(redName));

  Hover(f, 5);  // straight onto the next swatch
  EXPECT_EQ(f.HoverSwatch, 5);
  EXPECT_EQ(PicPixel(f, red.Left, red.Top + 300), QColor(255, 0, 0));  // red's frame is gone
  EXPECT_NE(NameBand(f), redName);
  const QImage greenName = NameBand(f);

  f.Pic_MouseMove(0, 0, 4530, 2000);  // the gap right of green
  EXPECT_EQ(f.HoverSwatch, -1);
  EXPECT_EQ(f.Pic.Image(), plain);    // every frame removed, nothing left behind
  EXPECT_EQ(NameBand(f), greenName);  // the name stays

  f.Form_MouseMove(0, 0, 300, 4000);  // off Pic, onto the window
  EXPECT_TRUE(Blank(NameBand(f)));

  Hover(f, 9);
  // No move over a gap came first, so the window's handler must remove the frame as well as the
  // name.
  f.Form_MouseMove(0, 0, 300, 4000);  // straight off a swatch
  EXPECT_EQ(f.HoverSwatch, -1);
  EXPECT_EQ(f.Pic.Image(), plain);
  EXPECT_TRUE(Blank(NameBand(f)));
}

TEST_F(ColoursTest, PressSaysTheNameAndSinksTheSwatchReleaseRaisesIt) {
  frmClr& f = Open();
  Hover(f, 13);
  const tk::Rect& r = f.SwatchRect[13];
  const QPoint at(int(Inside(f, 13).first / 15), int(Inside(f, 13).second / 15));
  QTest::mousePress(f.Pic.Widget(), Qt::LeftButton, {}, at);
  EXPECT_EQ(TakePlayed(), std::vector<std::string>{"Waves/Purple.wav"});
  EXPECT_EQ(PicPixel(f, r.Left, r.Top + 300), QColor(0, 0, 0));
  EXPECT_EQ(PicPixel(f, r.Left + r.Width - 3, r.Top + 300), QColor(255, 255, 255));
  QTest::mouseRelease(f.Pic.Widget(), Qt::LeftButton, {}, at);
  EXPECT_EQ(PicPixel(f, r.Left, r.Top + 300), QColor(255, 255, 255));

  // Swatch 13 is still raised here, and a press in a gap must leave that frame alone too.
  const QImage before = f.Pic.Image().copy();
  f.Pic_MouseDown(1, 0, 4530, 2000);  // in a gap
  f.Pic_MouseUp(1, 0, 4530, 2000);
  EXPECT_TRUE(TakePlayed().empty());
  EXPECT_EQ(f.Pic.Image(), before);
}

TEST_F(ColoursTest, EscapeClosesAndTheCloseButtonHasNoPressedLook) {
  frmClr& f = Open();
  QTest::mousePress(f.picClose.Widget(), Qt::LeftButton);
  EXPECT_FALSE(f.picClose.Border());
  // Let go outside the button, the press is no click, so the window is still open for Escape.
  QTest::mouseRelease(f.picClose.Widget(), Qt::LeftButton, {}, QPoint(-20, -20));
  QTest::keyRelease(f.Widget(), Qt::Key_Escape);
  EXPECT_EQ(TakePlayed(), std::vector<std::string>{"Data/NumOut.wav"});
  EXPECT_EQ(tk::Find<frmClr>(), nullptr);
}

}  // namespace
