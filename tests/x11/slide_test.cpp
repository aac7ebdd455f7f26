#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "ScreenServer.h"
#include "WindowManager.h"
#include "shell/modStd.h"
#include "toolkit/App.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Pump.h"

namespace {

// Under the slide: stripes across, so that a copy of anything left on it shows.
class Under : public tk::Form {
 public:
  void Form_Paint() override {
    Cls();
    for (double x = 0; x < ScaleWidth(); x += 900)
      LineBox(x, 0, x + 450, ScaleHeight(), {230, 200, 40}, true);
  }
};

// The window that slides: bars and a row of controls, as a section has.
class Slider : public tk::Form {
 public:
  Slider() {
    SetBackColor({30, 60, 160});
    for (int i = 0; i < 3; ++i) {
      buttons[i].Move(120 + i * 600, 8280, 480, 480);
      buttons[i].SetBackColor({220, 40, 40});
    }
  }
  void Form_Paint() override {
    Cls();
    for (double y = 600; y < 7800; y += 1200)
      LineBox(600, y, 11400, y + 450, {255, 255, 255}, true);
  }
  tk::PictureBox buttons[3] = {tk::PictureBox(*this), tk::PictureBox(*this), tk::PictureBox(*this)};
};

// The real pump, and something run at the end of each wait of a slide step.
class StepPump : public tk::Pump {
 public:
  explicit StepPump(tk::Pump& real) : real_(real) {}
  double Now() override { return real_.Now(); }
  void DoEvents() override { real_.DoEvents(); }
  void WaitEvents(double deadline) override {
    real_.WaitEvents(deadline);
    if (Now() >= deadline && atStepEnd) atStepEnd();
  }
  std::function<void()> atStepEnd;

 private:
  tk::Pump& real_;
};

QImage AtRest(QWidget* w) {
  return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels of the screen shot inside `area` (device pixels of the screen) that
// differ from what `rest` shows there when it lies at `at`.
int Differing(const QImage& shot, const QRect& area, const QImage& rest, QPoint at) {
  int n = 0;
  const QRect r = area & shot.rect() & QRect(at, rest.size());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      n += shot.pixel(x, y) != rest.pixel(x - at.x(), y - at.y());
  return n;
}

struct Step {
  int moving = 0;  // of the sliding window's visible part
  int under = 0;   // of the window it leaves, outside the sliding one
};

// On a desktop without a compositor the window manager carries each move out
// a moment after it is asked; the screen at the end of every step of a slide
// out and in shows the sliding window once, as it is at rest, and the window
// under it whole.
TEST(WmSlide, EachStepShowsTheSlidingWindowOnceAndTheWindowUnderItWhole) {
  WindowManager wm;
  ASSERT_TRUE(wm.Running());
  tk::SetOnAllUnloaded([] {});
  Under& under = tk::Get<Under>();
  CenterForm(under);
  under.Show();
  Slider& slider = tk::Get<Slider>();
  ZoomOpen(slider, under);
  QTest::qWait(300);
  const QImage underRest = AtRest(under.Widget()), sliderRest = AtRest(slider.Widget());
  const QRect underAt = ScreenRect(under.Widget());
  ASSERT_EQ(underRest.size(), underAt.size());

  // The last look at each place the window is moved to, just before the next move.
  StepPump pump(tk::CurrentPump());
  std::vector<std::pair<QPoint, Step>> steps;
  pump.atStepEnd = [&] {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
    const QRect at = ScreenRect(slider.Widget());
    Step s;
    s.moving = Differing(shot, at, sliderRest, at.topLeft());
    const QRegion left = QRegion(underAt) - QRegion(at);
    for (const QRect& r : left) s.under += Differing(shot, r, underRest, underAt.topLeft());
    const QPoint place = slider.Widget()->pos();
    if (!steps.empty() && steps.back().first == place)
      steps.back().second = s;
    else
      steps.push_back({place, s});
  };
  tk::SetPump(&pump);
  ZoomClose(slider);
  ZoomOpen(slider, under);
  tk::SetPump(nullptr);
  ASSERT_EQ(steps.size(), 28u);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].second.moving, 0) << "step " << i;
    EXPECT_EQ(steps[i].second.under, 0) << "step " << i;
  }
  slider.Unload();
  under.Unload();
  tk::CollectUnloadedForms();
}

}  // namespace
