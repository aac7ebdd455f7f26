/*
 * Tests the behaviour that section windows get from SectionFrame, using a minimal section that
 * only keeps a number. Buttons, keys and timer ticks end in NextItem, PrevItem or JumpItem, so the
 * number shows whether an input got through. Time and event passes come from the fixture's pump,
 * which lets a test act in the middle of a wait.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "shell/Media.h"
#include "shell/SectionFrame.h"
#include "shell/modStd.h"
#include "support/WindowTest.h"

namespace {

// A section that counts its actions; a presentation holds the busy flag for a
// while, letting events run.
class Section : public SectionFrame {
 public:
  Section() : SectionFrame(FrameOptions{}) {}
  void Form_Resize() override { LayoutFrame(); }
  void NextItem() override { Present(+1); }
  void PrevItem() override { Present(-1); }
  void JumpItem(int index) override { item = index; }
  // The number changes before the wait and the flag is held until after it, so input arriving
  // during Delay meets a busy section. With presentSeconds at 0 the presentation has no length.
  void Present(int step) {
    SetBusy(true);
    item += step;
    Delay(presentSeconds);
    SetBusy(false);
  }
  int item = 0;
  float presentSeconds = 0;
};

class FrameTest : public WindowTest {
 protected:
  Section& Open() { return WindowTest::Open<Section>(); }
};

TEST_F(FrameTest, ButtonsSitInTheirCorners) {
  Section& s = Open();
  EXPECT_DOUBLE_EQ(s.picClose.Left(), 11400);
  EXPECT_DOUBLE_EQ(s.picClose.Top(), 120);
  EXPECT_DOUBLE_EQ(s.picPrev->Left(), 120);
  EXPECT_DOUBLE_EQ(s.picPrev->Top(), 8400);
  EXPECT_DOUBLE_EQ(s.picAuto->Left(), 720);
  EXPECT_DOUBLE_EQ(s.picAuto->Top(), 8280);
  EXPECT_DOUBLE_EQ(s.picNext->Left(), 1440);
  EXPECT_DOUBLE_EQ(s.picNext->Top(), 8400);
  EXPECT_EQ(s.TmrAuto->Interval(), 1500);
  EXPECT_FALSE(s.TmrAuto->Enabled());
}

TEST_F(FrameTest, BusyFlagDropsGuardedInputWhileAPresentationRuns) {
  Section& s = Open();
  s.presentSeconds = 0.5f;
  // Fires 0.1 seconds into a presentation of 0.5, while the flag is set. The number must stay at
  // 1: a jump would make it 7, and a close would unload the form and play a sound.
  pump.At(pump.Now() + 0.1, [&] {
    s.picNext_Click();
    s.picPrev_Click();
    s.Label1_Click(7);
    s.TmrAuto_Timer();
    s.picClose_Click();
    s.Form_KeyUp(tk::kKeyEscape, 0);
  });
  s.picNext_Click();
  EXPECT_EQ(s.item, 1);
  EXPECT_TRUE(s.Loaded());
  EXPECT_TRUE(sound.played.empty());
}

TEST_F(FrameTest, AutoShowsABorderAndAdvancesOnIdleTicks) {
  Section& s = Open();
  s.picAuto_Click();
  EXPECT_TRUE(s.AutoOn());
  EXPECT_TRUE(s.picAuto->Border());
  EXPECT_TRUE(s.TmrAuto->Enabled());
  s.TmrAuto_Timer();
  EXPECT_EQ(s.item, 1);
  s.picAuto_Click();
  EXPECT_FALSE(s.picAuto->Border());
  EXPECT_FALSE(s.TmrAuto->Enabled());
}

TEST_F(FrameTest, EscapeClosesWithTheSoundAndTheSlideOut) {
  Section& s = Open();
  CenterForm(s);
  const double left = s.Left(), top = s.Top();
  double lastLeft = 0, lastTop = 0;
  // The position is taken during the slide, because the form is unloaded once it ends. By this
  // pass it has moved a full window width to the right and a full height up.
  pump.AtPass(14, [&] {
    lastLeft = s.Left();
    lastTop = s.Top();
  });
  s.Form_KeyUp(tk::kKeyEscape, 0);
  EXPECT_EQ(sound.played, (std::vector<std::string>{DataPath + "NumOut.wav"}));
  EXPECT_DOUBLE_EQ(lastLeft, left + 12000);
  EXPECT_DOUBLE_EQ(lastTop, top - 9000);
  EXPECT_FALSE(s.Loaded());
  EXPECT_FALSE(s.Visible());
}

TEST_F(FrameTest, PressOnNextReleasedOutsideRemovesTheBorderAndIsNoClick) {
  Section& s = Open();
  QWidget* next = s.picNext->Widget();
  QTest::mousePress(next, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(s.picNext->Border());
  // The release goes to the same widget but at a point beyond its edge, which ends the press
  // without making it a click.
  QTest::mouseRelease(next, Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_FALSE(s.picNext->Border());
  EXPECT_EQ(s.item, 0);
  QTest::mouseClick(next, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(s.item, 1);
}

// The buttons answer a finger's tap (mouse events made from the touch) as a click.
TEST_F(FrameTest, AFingerTapsNextAndClose) {
  Section& s = Open();
  // Static, so the touch device is created once and used again if the test is repeated.
  static QPointingDevice* finger = QTest::createTouchDevice();
  const auto tap = [&](const tk::Control& c) {
    // The touch is sent to the window, not the button, so the button's point is converted to
    // window coordinates.
    const QPoint at = c.Widget()->mapTo(s.Widget(), QPoint(10, 10));
    QTest::touchEvent(s.Widget(), finger).press(0, at, s.Widget());
    QTest::touchEvent(s.Widget(), finger).release(0, at, s.Widget());
  };
  tap(*s.picNext);
  EXPECT_EQ(s.item, 1);
  EXPECT_FALSE(s.picNext->Border());
  tap(s.picClose);
  // The tap's events let the closed window be destroyed.
  EXPECT_EQ(sound.played, (std::vector<std::string>{DataPath + "NumOut.wav"}));
  EXPECT_EQ(tk::Find<Section>(), nullptr);
}

TEST_F(FrameTest, ReopenedSectionStartsWithAutoOff) {
  Section& s = Open();
  s.picAuto_Click();
  s.picClose_Click();
  // Destroys the closed form, so that the next Open builds a new one with its initial state.
  tk::CollectUnloadedForms();
  Section& again = Open();
  EXPECT_FALSE(again.AutoOn());
  EXPECT_FALSE(again.TmrAuto->Enabled());
}

}  // namespace
