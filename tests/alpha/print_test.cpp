/*
 * Prints texts through the writer onto a recording surface and checks where the dots land, how the
 * pen is left and what calls made in mid-print do. PrintAlpha centres its text in the band given
 * by Left and Width, while PrintAlphaX goes on from ALeft. Timed cases give the pump a callback
 * that runs inside the print call, during one of the writer's waits. Printing moves ALeft, so the
 * box is set again before a second writer redraws the text for comparison of positions.
 */
#include <set>
#include <string>
#include <vector>

#include "Writer.h"

namespace {

using Print = WriterTest;

// Dots of text drawn at once by a fresh writer with the same box, to compare against.
std::vector<alpha::RecordedDot> DotsAtOnce(const clsAlpha& like, const std::string& text) {
  // A new writer has speed 0, so it draws without waiting. Only the box is copied: with several
  // letters the dots match only if `like` has an AXMargin of 0.
  alpha::RecordingSurface s;
  clsAlpha w;
  w.SetPictBox(&s);
  w.SetALeft(like.ALeft());
  w.SetATop(like.ATop());
  w.SetAWidth(like.AWidth());
  w.SetAHeight(like.AHeight());
  w.PrintAlphaX(text);
  return s.dots;
}

void ExpectSameDots(const std::vector<alpha::RecordedDot>& got,
                    const std::vector<alpha::RecordedDot>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << "dot " << i;
    EXPECT_EQ(got[i].y, want[i].y) << "dot " << i;
  }
}

// A cell is boxWidth + 2 * margin wide, and the row starts at left + (width - cells * cell) / 2.
// For "ll" a cell is 220 and the start is (1000 - 440) / 2 = 280, so the next box is at 500 and
// endLeft is 720.
struct LayoutCase {
  const char* text;
  float left, width, boxWidth, margin;
  std::vector<float> boxLefts;  // of the drawn glyphs
  float endLeft;
};

// "l" is a single stem at the middle of its box, so each stem's x gives its box.
const LayoutCase kLayouts[] = {
    {"ll", 0, 1000, 200, 10, {280, 500}, 720},
    {"l l", 0, 1000, 200, 10, {170, 610}, 830},
    {"lll", 100, 200, 100, 0, {50, 150, 250}, 350},  // wider than the band
    {"", 100, 1000, 200, 10, {}, 600},
    {"\xC3\xA9l", 0, 1000, 200, 10, {500}, 720},  // an accented letter takes a cell, draws nothing
};

TEST_F(Print, CentresTheRowOfCells) {
  writer.SetAHeight(600);
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.text);
    surface.dots.clear();
    writer.SetLeft(c.left);
    writer.SetWidth(c.width);
    writer.SetAWidth(c.boxWidth);
    writer.SetAXMargin(c.margin);
    writer.PrintAlpha(c.text);
    std::set<float> stems;
    for (const alpha::RecordedDot& d : surface.dots) stems.insert(d.x - c.boxWidth / 2);
    EXPECT_EQ(stems, std::set<float>(c.boxLefts.begin(), c.boxLefts.end()));
    EXPECT_EQ(writer.ALeft(), c.endLeft);
  }
}

TEST_F(Print, AbPenAndPlace) {
  writer.SetLeft(0);
  writer.SetWidth(1000);
  writer.SetAWidth(200);
  writer.SetAXMargin(10);
  writer.SetAHeight(600);
  writer.SetATop(100);
  writer.SetDrawWidth(8);
  writer.SetDrawColor(tk::RGB(10, 20, 30));
  surface.SetDrawWidth(2);
  writer.PrintAlpha("Ab");
  ASSERT_FALSE(surface.dots.empty());
  ExpectDotAt(surface.dots.front(), 280, 500, "A starts on the base line");
  // The box of "A" ends at 280 + 200 = 480, so the first dot beyond it belongs to "b".
  const auto b =
      std::find_if(surface.dots.begin(), surface.dots.end(), [](auto& d) { return d.x > 480; });
  ASSERT_NE(b, surface.dots.end());
  ExpectDotAt(*b, 520, 100, "b starts its stem on the top guide");
  for (const alpha::RecordedDot& d : surface.dots) {
    EXPECT_EQ(d.width, 8);
    EXPECT_EQ(d.color, tk::RGB(10, 20, 30));
    EXPECT_GE(d.x, 280);
    EXPECT_LE(d.x, 700);
  }
  EXPECT_EQ(writer.ALeft(), 720);
  EXPECT_EQ(surface.CurrentX(), 720);
  EXPECT_EQ(surface.CurrentY(), 100);
  EXPECT_EQ(surface.DrawWidth(), 2);
  EXPECT_EQ(surface.ForeColor(), tk::RGB(10, 20, 30));

  surface.SetForeColor(tk::RGB(0, 0, 0));
  writer.PrintAlpha("");
  EXPECT_EQ(surface.ForeColor(), tk::RGB(10, 20, 30));
  EXPECT_EQ(surface.DrawWidth(), 2);
}

TEST_F(Print, PrintXContinuesFromTheMarginAfterClear) {
  writer.SetAWidth(200);
  writer.SetAHeight(600);
  writer.SetAXMargin(10);
  // Clear replaces this with the margin of 10, so the stems stand at 10 + 100 = 110 and, a cell of
  // 220 later, at 330.
  writer.SetALeft(5000);
  writer.Clear();
  writer.PrintAlphaX("l");
  ExpectDotAt(surface.dots.front(), 110, 0);
  writer.PrintAlphaX("l");
  ExpectDotAt(surface.dots.back(), 330, 400);
  EXPECT_EQ(writer.ALeft(), 450);
}

TEST_F(Print, ZeroDelayGivesEventsNoTurn) {
  UseExampleBox();
  writer.PrintAlpha("Ab1?(t");
  EXPECT_EQ(pump.passes(), 0);
  EXPECT_EQ(pump.waited(), 0);
}

TEST_F(Print, NestedPrintIsRefusedOtherWritersRun) {
  UseExampleBox();
  writer.SetSpeed(1);
  alpha::RecordingSurface otherSurface;
  clsAlpha other;
  other.SetPictBox(&otherSurface);
  other.SetAWidth(300);
  other.SetAHeight(900);
  other.SetSpeed(1);
  bool printingInside = false;
  // 10.5 ms lies between two 1 ms steps, so the letter is still being drawn.
  pump.At(pump.Now() + 0.0105, [&] {
    printingInside = writer.Printing();
    writer.PrintAlpha("W");
    other.PrintAlphaX("l");
  });
  writer.PrintAlphaX("l");
  EXPECT_TRUE(printingInside);
  EXPECT_FALSE(writer.Printing());
  EXPECT_FALSE(other.Printing());
  UseExampleBox();
  ExpectSameDots(surface.dots, DotsAtOnce(writer, "l"));
  // This writer has moved on by a cell since it drew, so only the number of dots is comparable.
  EXPECT_EQ(otherSurface.dots.size(), DotsAtOnce(other, "l").size());
}

TEST_F(Print, ForceStopInAPauseFinishesAtOnce) {
  UseExampleBox();
  writer.SetSpeed(5);
  const double t0 = pump.Now();
  size_t dotsAtStop = 0;
  int passesAtStop = 0;
  // The left leg of "A" takes 31 steps (0.155 s); its pause runs to 0.205 s.
  pump.At(t0 + 0.17, [&] {
    dotsAtStop = surface.dots.size();
    passesAtStop = pump.passes();
    writer.ForceStop();
  });
  writer.PrintAlphaX("AB");
  // Start dot, 31 steps and end dot: the leg is complete and the pause has begun. From here
  // neither the clock nor the passes may advance, though the rest of the text is still drawn.
  EXPECT_EQ(dotsAtStop, 33u);
  EXPECT_DOUBLE_EQ(pump.Now(), t0 + 0.17);
  EXPECT_EQ(pump.passes(), passesAtStop);
  UseExampleBox();
  ExpectSameDots(surface.dots, DotsAtOnce(writer, "AB"));
}

TEST_F(Print, CancelInTheFirstStrokeOfE) {
  UseExampleBox();
  writer.SetSpeed(5);
  const double t0 = pump.Now();
  size_t dotsAtCancel = 0;
  pump.At(t0 + 0.0475, [&] {
    dotsAtCancel = surface.dots.size();
    writer.CancelDraw();
  });
  writer.PrintAlphaX("EE");
  // Start dot and ten steps; the wait in progress still ends at 0.05 s.
  ASSERT_EQ(dotsAtCancel, 11u);
  const std::vector<alpha::RecordedDot> after(surface.dots.begin() + 11, surface.dots.end());
  // A cancelled letter still gets the start and end dot of each stroke: the end of the stem in
  // progress, then three pairs, 1 + 3 * 2 = 7.
  const float ends[][2] = {{0, 600}, {0, 0}, {300, 0}, {0, 300}, {225, 300}, {0, 600}, {300, 600}};
  ASSERT_EQ(after.size(), std::size(ends));
  for (size_t i = 0; i < after.size(); ++i) ExpectDotAt(after[i], ends[i][0], ends[i][1]);
  // Four full pauses follow; the second "E" is never started.
  EXPECT_NEAR(pump.Now(), t0 + 0.05 + 4 * 0.05, 1e-6);
  EXPECT_EQ(writer.ALeft(), 300);
}

}  // namespace
