/*
 * Checks what the writer's setters change besides their own value: the box measures that follow
 * from the height, the guide lines drawn from them, and the surface's pen. One case uses a bare
 * writer with no surface, the others the fixture's writer and surface. The order of the setters
 * matters, since a later one can overwrite what an earlier one worked out, as Size does with
 * height and width.
 */
#include "Writer.h"

namespace {

using Properties = WriterTest;

TEST(PropertiesFresh, StartValues) {
  clsAlpha a;
  EXPECT_EQ(a.DrawWidth(), 4);
  EXPECT_EQ(a.DrawColor(), tk::RGB(255, 255, 0));
  EXPECT_EQ(a.Speed(), 0);
  EXPECT_EQ(a.PictBox(), nullptr);
  for (float v : {a.Left(), a.Width(), a.ALeft(), a.ATop(), a.AWidth(), a.AHeight(), a.AXMargin(),
                  a.AYMargin(), a.Size(), a.Proportion(), a.CapHeight(), a.SmallHeight(),
                  a.MidLine(), a.Descent()})
    EXPECT_EQ(v, 0);
  EXPECT_FALSE(a.Printing());
  // Nothing to draw on: the drawing members do nothing rather than fail.
  a.PrintAlpha("A");
  a.DrawBaseLines(tk::RGB(0, 0, 0));
  a.Clear();
  a.SetATop(5);
  EXPECT_EQ(a.ATop(), 5);
}

TEST_F(Properties, HeightSizeAndProportionSetTheBox) {
  writer.SetAWidth(123);
  writer.SetAHeight(600);
  EXPECT_EQ(writer.CapHeight(), 400);
  EXPECT_EQ(writer.SmallHeight(), 200);
  EXPECT_EQ(writer.MidLine(), 200);
  EXPECT_EQ(writer.Descent(), 200);
  EXPECT_EQ(writer.AWidth(), 123);

  writer.SetProportion(0.4f);
  // 600 * 0.4 = 240. The height change below keeps this width, so the proportion is applied when
  // it is set and not again when the height changes.
  EXPECT_FLOAT_EQ(writer.AWidth(), 240);
  writer.SetAHeight(900);
  EXPECT_FLOAT_EQ(writer.AWidth(), 240);
  EXPECT_FLOAT_EQ(writer.Proportion(), 0.4f);

  writer.SetSize(1000);
  EXPECT_EQ(writer.Size(), 1000);
  EXPECT_FLOAT_EQ(writer.AHeight(), 900);
  // Size sets both measures itself: the width is 375, not the 900 * 0.4 = 360 that the proportion
  // would give.
  EXPECT_FLOAT_EQ(writer.AWidth(), 375);
  writer.SetATop(50);
  writer.SetLeft(10);
  writer.SetWidth(500);
  writer.DrawBaseLines(tk::RGB(1, 2, 3));
  ASSERT_EQ(surface.lines.size(), 4u);
  // Top 50 plus steps of a third of the height, 900 / 3 = 300.
  const float guides[] = {50, 350, 650, 950};
  for (int i = 0; i < 4; ++i) {
    const alpha::RecordedLine& l = surface.lines[i];
    EXPECT_FLOAT_EQ(l.y1, guides[i]);
    EXPECT_FLOAT_EQ(l.y2, guides[i]);
    EXPECT_EQ(l.x1, 10);
    EXPECT_EQ(l.x2, 510);
    EXPECT_EQ(l.width, 1);
    EXPECT_EQ(l.color, tk::RGB(1, 2, 3));
  }
}

TEST_F(Properties, SpeedIsMillisecondsPerStep) {
  writer.SetSpeed(5);
  EXPECT_EQ(writer.Speed(), 5);
}

TEST_F(Properties, AttachingASurfaceTakesItsWidth) {
  writer.SetWidth(77);
  alpha::RecordingSurface other(9000);
  writer.SetPictBox(&other);
  EXPECT_EQ(writer.PictBox(), &other);
  // Attaching overwrites the 77, so a band width of one's own has to be set afterwards.
  EXPECT_EQ(writer.Width(), 9000);
}

TEST_F(Properties, TopMovesThePenLeftDoesNot) {
  surface.SetCurrentX(11);
  writer.SetATop(300);
  writer.SetALeft(400);
  EXPECT_EQ(surface.CurrentY(), 300);
  EXPECT_EQ(surface.CurrentX(), 11);
}

TEST_F(Properties, GuidesKeepTheSurfacePen) {
  surface.SetDrawWidth(3);
  writer.SetDrawWidth(8);
  writer.DrawBaseLines(tk::RGB(0, 0, 0));
  EXPECT_EQ(surface.DrawWidth(), 3);
}

TEST_F(Properties, ClearReturnsToTheMarginsButNotWhilePrinting) {
  writer.SetAXMargin(30);
  writer.SetAYMargin(40);
  writer.SetALeft(500);
  writer.SetATop(600);
  writer.SetAHeight(900);
  writer.SetAWidth(300);
  writer.SetSpeed(1);
  // Runs 10 ms into the print, where Clear must neither wipe the surface nor move the box under
  // the letter in progress.
  pump.At(pump.Now() + 0.01, [&] { writer.Clear(); });
  writer.PrintAlphaX("I");
  EXPECT_EQ(surface.clears, 0);
  EXPECT_FALSE(surface.dots.empty());

  writer.Clear();
  EXPECT_EQ(surface.clears, 1);
  EXPECT_EQ(writer.ALeft(), 30);
  EXPECT_EQ(writer.ATop(), 40);
}

}  // namespace
