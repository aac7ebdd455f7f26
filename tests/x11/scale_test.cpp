#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "ScreenServer.h"
#include "menu/frmStart.h"
#include "shell/Media.h"
#include "shell/ScreenGuard.h"
#include "shell/modStd.h"
#include "toolkit/App.h"
#include "toolkit/Form.h"
#include "toolkit/Screen.h"
#include "toolkit/Sound.h"
#include "toolkit/Stage.h"

namespace {

class Window : public tk::Form {};
class Owner : public tk::Form {};

// Each run of this program has one screen and one scale (see CMakeLists.txt).
struct Stage {
  QSize screen;  // device pixels
  double scale;
  QRect centred;  // the 800 x 600 stage, device pixels
};
const Stage kStages[] = {
    {{1280, 1024}, 1, {240, 212, 800, 600}},     {{1600, 1200}, 1.25, {300, 225, 1000, 750}},
    {{1920, 1080}, 1.25, {460, 165, 1000, 750}}, {{2048, 1536}, 2, {224, 168, 1600, 1200}},
    {{2560, 1600}, 2, {480, 200, 1600, 1200}},   {{1920, 1080}, 1.5, {360, 90, 1200, 900}},
};

const Stage* ThisStage() {
  const double dpr = QGuiApplication::primaryScreen()->devicePixelRatio();
  for (const Stage& s : kStages)
    if (s.screen == DeviceScreen() && std::fabs(s.scale - dpr) < 1e-9) return &s;
  return nullptr;
}

TEST(Stage, WindowsAreCentredInLogicalPixelsAndDrawnAtTheScale) {
  const Stage* stage = ThisStage();
  ASSERT_NE(stage, nullptr) << "no row for " << DeviceScreen().width() << "x"
                            << DeviceScreen().height() << " at "
                            << QGuiApplication::primaryScreen()->devicePixelRatio();
  tk::SetOnAllUnloaded([] {});
  std::vector<std::string> boxes;
  tk::SetMessageBoxHandler(
      [&](const std::string&, const std::string& title) { boxes.push_back(title); });
  Owner& owner = tk::Get<Owner>();
  owner.Show();
  Window& w = tk::Get<Window>();
  w.Move(0, 0, 300 * 15, 200 * 15);
  CenterForm(w);
  w.Show();
  EXPECT_EQ(DeviceRect(w), stage->centred);
  // What the windows see stays in logical pixels of 15 twips.
  EXPECT_EQ(w.ScaleWidth(), 12000);
  EXPECT_EQ(w.ScaleHeight(), 9000);
  EXPECT_EQ(w.Image().size(), stage->centred.size());
  const QRect far = stage->centred.translated(stage->centred.width(), -stage->centred.height());
  ZoomClose(w);
  EXPECT_EQ(DeviceRect(w).topLeft(), far.topLeft());
  ZoomOpen(w, owner);
  EXPECT_EQ(DeviceRect(w), stage->centred);
  ZoomClose(w);
  EXPECT_EQ(DeviceRect(w).topLeft(), far.topLeft());
  // Every screen of the table is at least 800 x 600 logical pixels.
  CheckScreenResolution();
  EXPECT_TRUE(boxes.empty());
  w.Unload();
  owner.Unload();
  tk::CollectUnloadedForms();
  tk::SetMessageBoxHandler({});
}

// The menu as drawn at this run's scale, kept for the comparison across scales.
QString ShotPath(double scale) {
  return QStringLiteral(ZORVIK_BUILD_DIR "/shots/menu-%1x.png").arg(scale);
}

QImage ShootMenu() {
  tk::SetOnAllUnloaded([] {});
  tk::RecordingSoundPlayer sound;
  SetMediaPaths(ZORVIK_BUILD_DIR);
  frmStart& menu = tk::Get<frmStart>();
  menu.Show();
  // The intro and the first help tick are over; then the menu as it repaints.
  QTest::qWait(1500);
  menu.Refresh();
  QTest::qWait(100);
  const QImage shot = menu.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  menu.Unload();
  tk::CollectUnloadedForms();
  return shot;
}

TEST(Shot, MenuAtOneX) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1);
  const QImage shot = ShootMenu();
  ASSERT_EQ(shot.size(), QSize(800, 600));
  QDir().mkpath(ZORVIK_BUILD_DIR "/shots");
  ASSERT_TRUE(shot.save(ShotPath(1)));
}

double Luma(QRgb p) {
  return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
}

// Detail finer than a logical pixel: the brightness steps between the device
// pixels of each 2 x 2 block inside r (r on even coordinates). A picture drawn
// at 1x and blown up has none if blown up by doubling its pixels and little if
// blown up smoothly; one drawn at 2x has its edges there.
double FineDetail(const QImage& img, const QRect& r) {
  double sum = 0;
  for (int y = r.top(); y + 1 <= r.bottom(); y += 2)
    for (int x = r.left(); x + 1 <= r.right(); x += 2) {
      const double a = Luma(img.pixel(x, y)), b = Luma(img.pixel(x + 1, y)),
                   c = Luma(img.pixel(x, y + 1)), d = Luma(img.pixel(x + 1, y + 1));
      sum += (a - b) * (a - b) + (c - d) * (c - d) + (a - c) * (a - c) + (b - d) * (b - d);
    }
  return sum / (double(r.width()) * r.height());
}

TEST(Shot, MenuAtTwoXIsTheOneXMenuWithSharperEdges) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2);
  QImage one;
  ASSERT_TRUE(one.load(ShotPath(1))) << "made by the 1x run";
  one = one.convertToFormat(QImage::Format_RGB32);
  const QImage two = ShootMenu();
  ASSERT_EQ(two.size(), QSize(1600, 1200));
  // Scaled down by averaging each 2 x 2 block, the 2x picture is the 1x one.
  double diff = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const QRgb a = two.pixel(2 * x, 2 * y), b = two.pixel(2 * x + 1, 2 * y),
                 c = two.pixel(2 * x, 2 * y + 1), d = two.pixel(2 * x + 1, 2 * y + 1);
      const QRgb o = one.pixel(x, y);
      diff += std::abs((qRed(a) + qRed(b) + qRed(c) + qRed(d)) / 4.0 - qRed(o)) +
              std::abs((qGreen(a) + qGreen(b) + qGreen(c) + qGreen(d)) / 4.0 - qGreen(o)) +
              std::abs((qBlue(a) + qBlue(b) + qBlue(c) + qBlue(d)) / 4.0 - qBlue(o));
    }
  const double meanDiff = diff / (800.0 * 600 * 3);
  // The titles in the lower left corner have sharper edges than the 1x
  // picture blown up smoothly.
  const QImage blownUp = one.scaled(1600, 1200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QRect titles(0, 2 * 470, 2 * 260, 2 * 125);
  const double sharper = FineDetail(two, titles) / FineDetail(blownUp, titles);
  std::printf("mean difference scaled down %.2f of 255; title fine detail %.2f x the blown-up 1x\n",
              meanDiff, sharper);
  EXPECT_LT(meanDiff, 3.0);
  EXPECT_GT(sharper, 2.0);
}

}  // namespace

namespace {

struct FullStage {
  QSize screen;  // device pixels
  bool scaleGiven;
  QRect stage;  // device pixels
};
const FullStage kFullStages[] = {
    {{800, 600}, false, {0, 0, 800, 600}},
    {{2048, 1536}, false, {0, 0, 2048, 1536}},
    {{1280, 1024}, false, {0, 32, 1280, 960}},
    {{1920, 1080}, false, {240, 0, 1440, 1080}},  // 1066.7 x 600 logical pixels
    // Qt's own factor of 1.8 rounds the screen to 1067 logical pixels.
    {{1920, 1080}, true, {241, 0, 1440, 1080}},
    {{1024, 576}, false, {128, 0, 768, 576}},  // lower than the stage: scale 0.96
};

TEST(FullScreen, TheStageFillsWhatFitsAndWindowsAreClippedAtItsEdges) {
  const FullStage* row = nullptr;
  const bool scaleGiven = qEnvironmentVariableIsSet("ZORVIK_TEST_SCALE");
  for (const FullStage& r : kFullStages)
    if (r.screen == DeviceScreen() && r.scaleGiven == scaleGiven) row = &r;
  ASSERT_NE(row, nullptr);
  tk::SetOnAllUnloaded([] {});
  std::vector<std::string> boxes;
  tk::SetMessageBoxHandler(
      [&](const std::string&, const std::string& title) { boxes.push_back(title); });
  // Full screen at the start, before a window shows, as zorvik --fullscreen:
  // at the largest scale that fits, or at the run's scale given as that.
  tk::SetFullScreen(true);
  ASSERT_NEAR(tk::StageScale(), tk::FittingScale({row->screen.width(), row->screen.height()}),
              1e-9);
  Owner& owner = tk::Get<Owner>();
  CenterForm(owner);
  owner.Show();
  QWidget* backdrop = Backdrop();
  ASSERT_NE(backdrop, nullptr);
  // At fractional scales the logical screen is rounded: a pixel may hang over the edge.
  const QRect covered = DeviceRect(backdrop);
  EXPECT_TRUE(covered.contains(QRect(QPoint(0, 0), row->screen))) << covered.width();
  EXPECT_LE(covered.width(), row->screen.width() + 1);
  EXPECT_LE(covered.height(), row->screen.height() + 1);
  EXPECT_EQ(DeviceRect(owner), row->stage);
  // What the window draws reaches the stage's far corner, and no further.
  owner.LineBox(owner.ScaleWidth() - 300, owner.ScaleHeight() - 300, owner.ScaleWidth(),
                owner.ScaleHeight(), {0, 200, 0}, true);
  const QRgb green = qRgb(0, 200, 0);
  const QPoint corner = row->stage.bottomRight() - QPoint(1, 1);
  QImage shot;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return shot.pixel(corner) == green;
      },
      2000))
      << "the drawing does not reach the stage's corner";
  // 20 logical pixels of the stage, at the stage's scale.
  const int box = int(std::lround(20 * tk::StageScale()));
  EXPECT_EQ(shot.pixel(corner - QPoint(box - 3, box - 3)), green);
  EXPECT_NE(shot.pixel(corner - QPoint(box + 3, box + 3)), green);
  const QRect stage = owner.Widget()->geometry();  // logical
  EXPECT_EQ(Shown(owner), QRegion(stage));
  CheckScreenResolution();
  EXPECT_TRUE(boxes.empty());

  Window& w = tk::Get<Window>();
  ZoomOpen(w, owner);
  EXPECT_EQ(DeviceRect(w), row->stage);
  EXPECT_EQ(Shown(w), QRegion(stage));
  // Half way out of the stage, half of it shows; all the way out, nothing.
  w.Move(w.Left() + w.Width() / 2, w.Top());
  EXPECT_EQ(Shown(w), QRegion(stage.adjusted(stage.width() / 2, 0, 0, 0)));
  ZoomClose(w);
  EXPECT_TRUE(Shown(w).isEmpty());

  // F11 leaves full screen and comes back, from any window.
  w.Move(owner.Left(), owner.Top());
  w.SetFocus();
  QTest::keyClick(w.Widget(), Qt::Key_F11);
  EXPECT_FALSE(tk::FullScreen());
  EXPECT_EQ(Backdrop(), nullptr);
  w.Move(w.Left() + w.Width() / 2, w.Top());
  EXPECT_TRUE(w.Widget()->mask().isEmpty());
  QTest::keyClick(w.Widget(), Qt::Key_F11);
  EXPECT_TRUE(tk::FullScreen());
  EXPECT_NE(Backdrop(), nullptr);
  EXPECT_EQ(Shown(w), QRegion(stage.adjusted(stage.width() / 2, 0, 0, 0)));

  tk::SetFullScreen(false);
  w.Unload();
  owner.Unload();
  tk::CollectUnloadedForms();
  tk::SetMessageBoxHandler({});
}

}  // namespace
