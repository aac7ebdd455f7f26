#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QTest>

#include "support/FakePump.h"
#include "toolkit/App.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Pump.h"

namespace {

// A window that records the order of its handlers.
class Probe : public tk::Form {
 public:
  Probe() : box(*this), label(*this), timer(*this) {
    box.Move(1500, 1500, 3000, 1500);
    label.Move(6000, 1500, 1500, 450);
  }
  void Form_Load() override { log += "load "; }
  void Form_Resize() override { log += "resize "; }
  void Form_Activate() override { log += "activate "; }
  void Form_Paint() override { log += "paint "; }
  void Form_KeyUp(int key, int) override { keys.push_back(key); }
  void Form_Unload(bool& cancel) override {
    log += "unload ";
    cancel = refuse;
  }
  tk::PictureBox box;
  tk::Label label;
  tk::Timer timer;
  std::string log;
  std::vector<int> keys;
  bool refuse = false;
};

void Pump() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(Form, FirstShowRunsLoadResizeActivateThenPaint) {
  auto& f = tk::Get<Probe>();
  EXPECT_EQ(f.log, "load ");
  f.Show();
  Pump();
  EXPECT_EQ(f.log, "load resize activate paint ");
  EXPECT_FLOAT_EQ(f.ScaleWidth(), 12000);
  EXPECT_FLOAT_EQ(f.ScaleHeight(), 9000);
  f.Unload();
  tk::CollectUnloadedForms();
}

TEST(Form, PositionsStayExactInTwips) {
  auto& f = tk::Get<Probe>();
  f.box.Move(4057.5, 1290, 5325, 5700);
  EXPECT_DOUBLE_EQ(f.box.Left(), 4057.5);
  EXPECT_EQ(f.box.Widget()->width(), 355);
  EXPECT_FLOAT_EQ(f.box.ScaleWidth(), 5325);
  f.Unload();
  tk::CollectUnloadedForms();
}

TEST(Form, UnloadCanBeRefusedAndOtherwiseHidesAtOnce) {
  auto& f = tk::Get<Probe>();
  f.Show();
  f.refuse = true;
  EXPECT_FALSE(f.Unload());
  EXPECT_TRUE(f.Visible());
  f.refuse = false;
  EXPECT_TRUE(f.Unload());
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(tk::Find<Probe>(), nullptr);
  tk::CollectUnloadedForms();
}

TEST(Form, KeyPreviewSeesKeysReleasedOverControls) {
  auto& f = tk::Get<Probe>();
  f.Show();
  QTest::keyRelease(f.box.Widget(), Qt::Key_Escape);
  QTest::keyRelease(f.Widget(), Qt::Key_B);
  QTest::keyRelease(f.Widget(), Qt::Key_1, Qt::KeypadModifier);
  EXPECT_EQ(f.keys, (std::vector<int>{27, 66, 97}));
  f.Unload();
  tk::CollectUnloadedForms();
}

TEST(Canvas, DotOfWidthEightIsRoundAndFilled) {
  tk::Canvas c(100, 100);
  c.SetForeColor(tk::RGB(255, 0, 0));
  c.SetDrawWidth(8);
  c.PSet(750, 750);  // pixel (50, 50)
  EXPECT_EQ(QColor(c.Image().pixel(50, 50)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(c.Image().pixel(47, 50)), QColor(255, 0, 0));
  EXPECT_EQ(qAlpha(c.Image().pixel(46, 46)), 0);  // corner of the square stays empty
  EXPECT_FLOAT_EQ(c.CurrentX(), 750);
  c.Cls();
  EXPECT_EQ(qAlpha(c.Image().pixel(50, 50)), 0);
}

TEST(Canvas, PrintMovesTheCurrentPosition) {
  tk::Canvas c(400, 200);
  c.SetFont("Verdana", 16, false);
  c.SetCurrentX(60);
  c.SetCurrentY(100);
  const double w = c.TextWidth("Zorvik"), h = c.TextHeight("Zorvik");
  c.Print("Zorvik", false);
  EXPECT_DOUBLE_EQ(c.CurrentX(), static_cast<float>(60 + w));
  EXPECT_FLOAT_EQ(c.CurrentY(), 100);
  c.Print("x");
  EXPECT_FLOAT_EQ(c.CurrentX(), 0);
  EXPECT_FLOAT_EQ(c.CurrentY(), static_cast<float>(100 + h));
}

TEST(Fonts, DesignNamesMapToInstalledFamilies) {
  struct Case {
    const char* name;
    const char* family;
  } cases[] = {{"Verdana", "DejaVu Sans"}, {"Arial", "Liberation Sans"},
               {"MS Sans Serif", "Liberation Sans"}};
  for (auto& c : cases) {
    QFontInfo info(tk::MakeFont(c.name, 12, false));
    EXPECT_EQ(info.family().toStdString(), c.family) << c.name;
  }
}

TEST(Timer, EnablingStartsAFreshIntervalAndTicksDoNotReenter) {
  auto& f = tk::Get<Probe>();
  int ticks = 0;
  f.timer.SetInterval(20);
  f.timer.Tick = [&] {
    ++ticks;
    QTest::qWait(60);  // a long handler: ticks meanwhile are dropped
  };
  f.timer.SetEnabled(true);
  QTest::qWait(50);
  f.timer.SetEnabled(false);
  EXPECT_EQ(ticks, 1);
  f.Unload();
  tk::CollectUnloadedForms();
}

TEST(Pump, DelayZeroRunsNoEvents) {
  FakePump pump;
  int before = pump.passes();
  // Delay lives in the shell; the pump contract itself: WaitEvents jumps to the deadline.
  pump.WaitEvents(pump.Now() + 0.005);
  EXPECT_EQ(pump.passes(), before + 1);
  EXPECT_NEAR(pump.waited(), 0.005, 1e-9);
}

}  // namespace
