/*
 * Runs the shell's delay, form slide, border and corner text routines on real forms, with a fixed
 * screen size and a virtual clock, so that positions, pixels and waited seconds can be compared
 * with worked-out values. The fixture unloads the forms after each of its tests. The media path
 * test needs none of this and only compares strings.
 */
#include "shell/modStd.h"

#include <gtest/gtest.h>

#include "shell/Media.h"
#include "support/FakePump.h"
#include "toolkit/App.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Screen.h"
#include "toolkit/TestAccess.h"

namespace {

// The box measures 1500 by 900 twips, which at 15 twips a pixel is the 100 by 60 pixels that the
// edge checks count on.
class Plain : public tk::Form {
 public:
  Plain() : box(*this) { box.Move(600, 600, 1500, 900); }
  tk::PictureBox box;
};

class ModStdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // In twips the screen is 19200 by 15360, the SW and SH of the zoom test.
    tk::SetScreenMetrics([] { return tk::ScreenMetrics{1280 * 15.0, 1024 * 15.0, 15, 15}; });
    tk::SetOnAllUnloaded([] {});
  }
  void TearDown() override {
    for (tk::Form* f : tk::LoadedForms()) f->Unload();
    tk::CollectUnloadedForms();
    tk::SetScreenMetrics({});
  }
  // As a member it is made before SetUp and destroyed after TearDown, so the forms are still
  // unloaded under the virtual clock.
  FakePump pump;
};

TEST_F(ModStdTest, DelayZeroOrLessRunsNoEvents) {
  // Passes are compared with a count taken beforehand, so only those made by Delay itself matter.
  const int passes = pump.passes();
  Delay(0);
  Delay(-1);
  EXPECT_EQ(pump.passes(), passes);
  Delay(0.25f);
  EXPECT_NEAR(pump.waited(), 0.25, 1e-6);
}

TEST_F(ModStdTest, ZoomOpenSlidesDiagonallyInFourteenStepsToTheCentre) {
  Plain& owner = tk::Get<Plain>();
  owner.Show();
  // A type of its own for the second form, which slides while the owner stays.
  struct Other : Plain {};
  Other& f = tk::Get<Other>();
  f.Move(0, 0, 3000, 3000);  // any size before
  std::vector<std::pair<double, double>> steps;
  // Queued before the call because the passes happen inside ZoomOpen. AtPass counts from the
  // current pass, so passes already made by Show do not shift the steps.
  for (int i = 1; i <= 14; ++i) pump.AtPass(i, [&] { steps.push_back({f.Left(), f.Top()}); });
  ZoomOpen(f, owner);
  const double W = 12000, H = 9000, SW = 19200, SH = 15360;
  ASSERT_EQ(steps.size(), 14u);
  // The slide starts one form width left of the centred place and one height below it, and each
  // step covers a fourteenth. The centred place is (3600, 3180), so the first step stands at about
  // (-7542.9, 11537.1).
  EXPECT_DOUBLE_EQ(steps[0].first, (SW - W) / 2 - W + W / 14);
  EXPECT_DOUBLE_EQ(steps[0].second, (SH - H) / 2 + H - H / 14);
  EXPECT_DOUBLE_EQ(f.Left(), (SW - W) / 2);
  EXPECT_DOUBLE_EQ(f.Top(), (SH - H) / 2);
  EXPECT_DOUBLE_EQ(f.Width(), W);
  EXPECT_DOUBLE_EQ(f.Height(), H);
  EXPECT_EQ(f.Owner(), &owner);
  EXPECT_NEAR(pump.waited(), 14 * 0.005, 1e-6);

  ZoomClose(f);
  // Closing carries on along the same diagonal, to (15600, -5820), and leaves the form visible.
  EXPECT_DOUBLE_EQ(f.Left(), (SW - W) / 2 + W);
  EXPECT_DOUBLE_EQ(f.Top(), (SH - H) / 2 - H);
  EXPECT_TRUE(f.Visible());
}

// Pixel colours of the box's drawing along its edges after a border routine.
TEST_F(ModStdTest, BordersDrawTheirFourLinesInTheirColours) {
  Plain& f = tk::Get<Plain>();
  f.Show();
  tk::PictureBox& b = f.box;  // 100 x 60 pixels
  b.SetBackColor(tk::RGB(160, 0, 48));
  // Asks the box for its image at each call, so a check sees the border drawn last.
  auto at = [&](int x, int y) { return b.Image().pixelColor(x, y); };
  const QColor dark(0, 0, 0), light(200, 200, 210), back(160, 0, 48);
  DrawHoverBorder(b);
  EXPECT_EQ(at(50, 0), light);
  EXPECT_EQ(at(0, 30), light);
  EXPECT_EQ(at(99, 30), dark);
  EXPECT_EQ(at(50, 59), dark);
  DrawDownBorder(b);
  EXPECT_EQ(at(0, 30), dark);
  EXPECT_EQ(at(99, 30), light);
  EXPECT_EQ(at(50, 59), light);
  // Drawn last, so the back colour must have covered the lines of the two borders before it.
  DrawUpBorder(b);
  for (auto [x, y] : {std::pair{50, 0}, {0, 30}, {99, 30}, {50, 59}}) EXPECT_EQ(at(x, y), back);
}

// A board pressed while its letter is written has the writer's wide pen.
TEST_F(ModStdTest, BordersAreOnePixelWideWhateverThePenAndLeaveThePen) {
  Plain& f = tk::Get<Plain>();
  f.Show();
  tk::PictureBox& b = f.box;  // 100 x 60 pixels
  b.SetBackColor(tk::RGB(160, 0, 48));
  const struct {
    const char* name;
    void (*draw)(tk::PictureBox&);
  } borders[] = {{"down", DrawDownBorder}, {"up", DrawUpBorder}, {"hover", DrawHoverBorder}};
  for (const auto& border : borders) {
    b.Cls();
    b.SetDrawWidth(8);
    border.draw(b);
    EXPECT_EQ(b.DrawWidth(), 8) << border.name;
    // Two pixels inside each edge nothing is drawn.
    for (auto [x, y] : {std::pair{50, 2}, {2, 30}, {97, 30}, {50, 57}})
      EXPECT_EQ(qAlpha(b.Image().pixel(x, y)), 0) << border.name << " at " << x << "," << y;
  }
}

TEST_F(ModStdTest, PrintCornerClearsAndWritesAtTheLowerRight) {
  Plain& f = tk::Get<Plain>();
  f.Show();
  f.box.SetForeColor(tk::RGB(255, 255, 255));
  // Twips (30, 30) are pixel (2, 2), the dot whose loss shows that the box was cleared.
  f.box.PSet(30, 30);
  PrintCorner(f.box, "");
  EXPECT_EQ(qAlpha(f.box.Image().pixel(2, 2)), 0);  // cleared, nothing printed
  PrintCorner(f.box, "1. Hindi");
  // The text is to end 60 twips, or 4 pixels, from the right edge; a positive x shows that it
  // fits.
  const double x = 1500 - f.box.TextWidth("1. Hindi") - 60;
  EXPECT_GT(x, 0);
  EXPECT_FLOAT_EQ(f.box.CurrentX(), 0);  // the line was ended
  EXPECT_FLOAT_EQ(f.box.CurrentY(), static_cast<float>(900 - f.box.TextHeight("1. Hindi") - 60 +
                                                       f.box.TextHeight("1. Hindi")));
}

TEST(MediaPaths, AllEndInASeparatorBelowTheProgramFolder) {
  // The folder is given with its slash, which must not be doubled in the paths.
  SetMediaPaths("/opt/zorvik/");
  EXPECT_EQ(DataPath, "/opt/zorvik/Data/");
  EXPECT_EQ(WordPath, "/opt/zorvik/Images/Word/");
  EXPECT_EQ(NumberPath, "/opt/zorvik/Images/Number/");
  EXPECT_EQ(SoundPath, "/opt/zorvik/Waves/Sound/");
  EXPECT_EQ(CommentPath, "/opt/zorvik/Waves/Comment/");
  EXPECT_EQ(WavesPath, "/opt/zorvik/Waves/");
}

}  // namespace
