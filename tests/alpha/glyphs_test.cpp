/*
 * Checks the shapes of written glyphs by the dots the writer leaves on a recording surface. Trace
 * writes a text in the example box and splits its dots into strokes, which are compared with a
 * table of expected ends and measured for their widths. The last test skips the splitting and
 * compares two glyphs dot by dot.
 */
#include <string>
#include <vector>

#include "Writer.h"

namespace {

// A stroke's start and end, or a single dot (start only), in the box (0, 0, 300, 900).
struct Ends {
  // A negative x2 marks a single dot. A closed curve such as "O" must therefore repeat its start
  // as its end, or it would be taken for a dot.
  float x1, y1, x2 = -1, y2 = -1;
  bool pauseAfter = false;
};
constexpr bool kP = true;

struct GlyphCase {
  const char* text;
  std::vector<Ends> strokes;
};

// The ends follow from the box: the bar of "A" at y = 450 is a quarter of the way up the legs, so
// it runs from 0.25 * 150 = 37.5 to 300 - 37.5 = 262.5.
const GlyphCase kGlyphs[] = {
    {"A", {{0, 600, 150, 0, kP}, {150, 0, 300, 600, kP}, {37.5, 450, 262.5, 450}}},
    {"O", {{150, 0, 150, 0}}},
    {"B",
     {{15, 0, 15, 600, kP},
      {0, 0, 135, 0},
      {135, 0, 135, 300},
      {135, 300, 15, 300},
      {135, 300, 135, 600},
      {135, 600, 0, 600}}},
    {"Q", {{150, 0, 150, 0, kP}, {150, 450, 250, 630}}},
    {"D", {{15, 0, 15, 600, kP}, {0, 0, 48, 0}, {48, 0, 48, 600}, {48, 600, 0, 600}}},
    {"o", {{150, 300, 150, 300}}},
    {"p", {{30, 300, 30, 900}, {30, 450, 30, 450}}},
    {"i", {{150, 300, 150, 600, kP}, {150, 150}}},
    {"t", {{150, 0, 150, 516}, {150, 540, 180, 600}, {180, 600, 210, 600}, {75, 180, 225, 180}}},
    {"7", {{0, 0, 300, 0}, {300, 0, 0, 600}}},
    {"(", {{225, 0, 225, 600}}},
    {"!", {{150, 120, 150, 600, kP}, {150, 750}}},
    {"-", {{30, 300, 270, 300}}},
};

struct Glyphs : WriterTest {
  // The strokes of one glyph, told apart by the waits between their dots.
  std::vector<alpha::TracedStroke> Trace(const std::string& text) {
    surface.dots.clear();
    UseExampleBox();
    // The split relies on waits between dots, so the speed is set here before printing.
    writer.SetSpeed(1);
    writer.PrintAlphaX(text);
    return alpha::SplitStrokes(surface.dots, 0.001);
  }
  float MaxX(const alpha::TracedStroke& s) {
    float x = s.dots.front().x;
    for (const alpha::RecordedDot& d : s.dots) x = std::max(x, d.x);
    return x;
  }
};

TEST_F(Glyphs, StrokeEndsInTheExampleBox) {
  for (const GlyphCase& c : kGlyphs) {
    SCOPED_TRACE(c.text);
    const std::vector<alpha::TracedStroke> got = Trace(c.text);
    // The loop indexes the expected strokes by the traced ones, so a differing count has to end
    // the test first.
    ASSERT_EQ(got.size(), c.strokes.size());
    for (size_t i = 0; i < got.size(); ++i) {
      const Ends& e = c.strokes[i];
      SCOPED_TRACE("stroke " + std::to_string(i + 1));
      EXPECT_EQ(got[i].single, e.x2 < 0);
      ExpectDotAt(got[i].start(), e.x1, e.y1, "start");
      if (e.x2 >= 0) ExpectDotAt(got[i].end(), e.x2, e.y2, "end");
      EXPECT_EQ(got[i].pauseAfter, e.pauseAfter);
    }
  }
}

TEST_F(Glyphs, BowlsAndCurvesReachTheirWidth) {
  std::vector<alpha::TracedStroke> b = Trace("B");
  // A bowl starts and ends at x = 135, so the table of ends can't show how far it swings out: 0.89
  // * 300 = 267.
  EXPECT_NEAR(MaxX(b[2]), 267, 0.1);  // upper bowl: 0.45 + 0.44
  EXPECT_NEAR(MaxX(b[4]), 300, 0.1);  // lower bowl: 0.45 + 0.55
  EXPECT_NEAR(MaxX(Trace("D")[2]), 288, 0.1);

  // "(" keeps its width when the box widens.
  const float narrow = MaxX(Trace("(")[0]);
  writer.SetALeft(0);
  writer.SetAWidth(600);
  writer.SetSpeed(0);
  surface.dots.clear();
  writer.PrintAlphaX("(");
  float minX = 1e9, maxX = -1e9;
  for (const alpha::RecordedDot& d : surface.dots)
    minX = std::min(minX, d.x), maxX = std::max(maxX, d.x);
  EXPECT_NEAR(narrow, 225, 0.01);
  EXPECT_NEAR(maxX - minX, 120, 0.1);
  // The right edge stays at three quarters of the box, 225 of 300 and now 450 of 600, while the
  // curve is still 120 wide.
  EXPECT_NEAR(maxX, 450, 0.01);
}

TEST_F(Glyphs, OneAndSmallLAreTheSame) {
  UseExampleBox();
  writer.PrintAlphaX("1");
  const std::vector<alpha::RecordedDot> one = surface.dots;
  surface.dots.clear();
  UseExampleBox();
  writer.PrintAlphaX("l");
  ASSERT_EQ(one.size(), surface.dots.size());
  for (size_t i = 0; i < one.size(); ++i) {
    // Exact equality is fair here, as both glyphs are written from the same box settings.
    EXPECT_EQ(one[i].x, surface.dots[i].x);
    EXPECT_EQ(one[i].y, surface.dots[i].y);
  }
}

}  // namespace
