#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cmath>

#include "ScreenServer.h"
#include "shell/modStd.h"
#include "toolkit/App.h"
#include "toolkit/Form.h"
#include "toolkit/PictureArt.h"
#include "toolkit/Stage.h"

namespace {

class Window : public tk::Form {
 public:
  void Form_Paint() override { ++paints; }
  int paints = 0;
};
// A window with a control in its lower right corner.
class Boxed : public tk::Form {
 public:
  tk::PictureBox box{*this};
};
class Owner : public tk::Form {};

// Waits for Qt to see the primary screen at that size in device pixels (its
// logical size rounded at fractional scales).
bool PrimaryIs(QSize device) {
  return QTest::qWaitFor(
      [&] {
        const QScreen* s = QGuiApplication::primaryScreen();
        const double dpr = s->devicePixelRatio();
        return std::fabs(s->geometry().width() * dpr - device.width()) < dpr &&
               std::fabs(s->geometry().height() * dpr - device.height()) < dpr;
      },
      3000);
}

// The backdrop lies over exactly the screen; at fractional scales its logical
// size is rounded and it may hang a pixel over the edge.
void ExpectBackdropOver(const QRect& screen) {
  QWidget* backdrop = Backdrop();
  ASSERT_NE(backdrop, nullptr);
  const QRect covered = DeviceRect(backdrop);
  EXPECT_TRUE(covered.contains(screen))
      << covered.x() << "," << covered.y() << " " << covered.width() << "x" << covered.height();
  EXPECT_LE(covered.width(), screen.width() + 1);
  EXPECT_LE(covered.height(), screen.height() + 1);
}

// What the screen shows at the far corner of a device rectangle of f's screen.
void ExpectCornerShows(tk::Form& f, const QRect& device, tk::Color c) {
  QScreen* screen = f.Widget()->screen();
  const double dpr = screen->devicePixelRatio();
  const QPoint origin(qRound(screen->geometry().x() * dpr), qRound(screen->geometry().y() * dpr));
  const QColor want(c.r, c.g, c.b);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shot = screen->grabWindow(0).toImage();
        const QPoint corner = device.bottomRight() - QPoint(2, 2) - origin;
        return shot.rect().contains(corner) && shot.pixelColor(corner) == want;
      },
      2000))
      << "not shown to its far corner";
}

// A centred window, drawn at the device size it shows at, and shown so on the
// screen: its colour reaches its far corner.
void ExpectStageAt(tk::Form& f, const QRect& device) {
  EXPECT_EQ(DeviceRect(f), device);
  f.Refresh();
  QTest::qWait(50);
  EXPECT_EQ(f.Image().size(), device.size());
  ExpectCornerShows(f, device, f.BackColor());
}

void UnloadAll(std::initializer_list<tk::Form*> forms) {
  if (tk::FullScreen()) tk::SetFullScreen(false);
  for (tk::Form* f : forms) f->Unload();
  tk::CollectUnloadedForms();
}

// The pixels a 10 x 10 picture with a companion of twice its size is decoded
// to at the stage's scale now: the companion's, resampled, above 1.5.
QSize DecodedSize() {
  QTemporaryDir dir;
  const QString path = dir.filePath("pic.png");
  QImage pic(10, 10, QImage::Format_RGB32);
  pic.fill(Qt::red);
  pic.save(path);
  QImage twice(20, 20, QImage::Format_RGB32);
  twice.fill(Qt::blue);
  twice.save(QString::fromStdString(tk::DoubleResolutionPath(path.toStdString())));
  const tk::Picture p = tk::LoadPicture(path.toStdString());
  const QImage* image = p.Data() ? p.Data()->Image() : nullptr;
  return image ? image->size() : QSize();
}

struct Fit {
  QSize screen;  // device pixels
  double scale;
  QRect stage;  // device pixels
};

TEST(Resize, FullScreenRefitsTheBackdropAndDrawsTheStageAsLargeAsFitsAtEachSize) {
  const QSize start(1920, 1080);
  ASSERT_EQ(DeviceScreen(), start);
  ScreenServer server;
  tk::SetOnAllUnloaded([] {});
  tk::SetFullScreen(true);
  Owner& owner = tk::Get<Owner>();
  CenterForm(owner);
  owner.Show();
  // Slid out of the stage, a window stays hidden beyond its edge.
  Window& gone = tk::Get<Window>();
  ZoomOpen(gone, owner);
  ZoomClose(gone);
  const Fit fits[] = {
      {start, 1.8, {240, 0, 1440, 1080}},  // the stage 1066.7 x 600 logical pixels
      {{1280, 1024}, 1.6, {0, 32, 1280, 960}}, {{1024, 768}, 1.28, {0, 0, 1024, 768}},
      {{800, 600}, 1, {0, 0, 800, 600}},       {{1024, 576}, 0.96, {128, 0, 768, 576}},
      {start, 1.8, {240, 0, 1440, 1080}},
  };
  for (const Fit& fit : fits) {
    SCOPED_TRACE(testing::Message() << fit.screen.width() << "x" << fit.screen.height());
    ASSERT_TRUE(server.Resize(fit.screen));
    ASSERT_TRUE(PrimaryIs(fit.screen));
    QTest::qWait(50);
    EXPECT_NEAR(tk::StageScale(), fit.scale, 1e-9);
    ExpectBackdropOver(QRect(QPoint(0, 0), fit.screen));
    ExpectStageAt(owner, fit.stage);
    EXPECT_EQ(Shown(owner), QRegion(owner.Widget()->geometry()));
    EXPECT_TRUE(Shown(gone).isEmpty());
  }
  // Out of full screen the run's own scale again, the window centred on the desktop.
  tk::SetFullScreen(false);
  EXPECT_EQ(tk::StageScale(), 1);
  ExpectStageAt(owner, {560, 240, 800, 600});
  UnloadAll({&gone, &owner});
}

TEST(Resize, OnTheDesktopCentredWindowsStayCentredAndF11DrawsThemAsLargeAsFits) {
  const QSize start(1920, 1080);
  ScreenServer server;
  ASSERT_TRUE(PrimaryIs(start));
  tk::SetOnAllUnloaded([] {});
  Owner& owner = tk::Get<Owner>();
  CenterForm(owner);
  owner.Show();
  Window& w = tk::Get<Window>();
  w.SetBackColor({200, 40, 40});
  ZoomOpen(w, owner);
  const Fit sizes[] = {
      {start, 1, {560, 240, 800, 600}},
      {{1024, 768}, 1, {112, 84, 800, 600}},
      {{1280, 1024}, 1, {240, 212, 800, 600}},
  };
  for (const Fit& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.screen.width() << "x" << size.screen.height());
    ASSERT_TRUE(server.Resize(size.screen));
    ASSERT_TRUE(PrimaryIs(size.screen));
    EXPECT_EQ(DeviceRect(owner), size.stage);
    EXPECT_EQ(DeviceRect(w), size.stage);
  }
  // The next slide lands where the windows now are.
  ZoomClose(w);
  ZoomOpen(w, owner);
  EXPECT_EQ(DeviceRect(w), QRect(240, 212, 800, 600));

  // F11 from the desktop's scale: full screen as large as fits, the hand
  // pointer too, and back.
  w.SetMousePointer(tk::Pointer::Hand);
  Boxed& boxed = tk::Get<Boxed>();
  // Half the stage, at its top left: w's far corner stays in sight.
  boxed.Move(owner.Left(), owner.Top(), 6000, 4500);
  boxed.box.Move(3000, 1500, 3000, 3000);
  boxed.box.SetBackColor({40, 200, 40});
  boxed.Show();
  ExpectCornerShows(boxed, QRect(240, 212, 400, 300), boxed.box.BackColor());
  w.SetFocus();
  int paints = w.paints;
  QTest::keyClick(w.Widget(), Qt::Key_F11);
  ASSERT_TRUE(tk::FullScreen());
  // Drawn anew at the new scale, not left stretched.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.paints > paints; }, 1000));
  EXPECT_NEAR(tk::StageScale(), 1.6, 1e-9);
  // Qt's own factor stays the desktop's; the pictures are decoded for the stage's.
  EXPECT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1);
  EXPECT_EQ(DecodedSize(), QSize(16, 16));
  ExpectBackdropOver({0, 0, 1280, 1024});
  ExpectStageAt(w, {0, 32, 1280, 960});
  EXPECT_EQ(DeviceRect(owner), QRect(0, 32, 1280, 960));
  EXPECT_EQ(w.Widget()->cursor().pixmap().size(), QSize(51, 51));
  // The controls too are painted anew at the new size, not left blank.
  EXPECT_EQ(DeviceRect(boxed), QRect(0, 32, 640, 480));
  ExpectCornerShows(boxed, {0, 32, 640, 480}, boxed.box.BackColor());
  // Controls lie where their twips say at that scale, and the pointer's place
  // comes back in the stage's twips: 80 by 40 pixels at 1.6 are 50 by 25.
  EXPECT_EQ(boxed.box.Widget()->geometry(), QRect(320, 160, 320, 320));
  double atX = -1, atY = -1;
  boxed.box.MouseDown = [&](int, int, double x, double y) {
    atX = x;
    atY = y;
  };
  QTest::mousePress(boxed.box.Widget(), Qt::LeftButton, {}, QPoint(80, 40));
  QTest::mouseRelease(boxed.box.Widget(), Qt::LeftButton, {}, QPoint(80, 40));
  EXPECT_NEAR(atX, 750, 1e-6);
  EXPECT_NEAR(atY, 375, 1e-6);
  paints = w.paints;
  QTest::keyClick(w.Widget(), Qt::Key_F11);
  ASSERT_FALSE(tk::FullScreen());
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.paints > paints; }, 1000));
  EXPECT_EQ(tk::StageScale(), 1);
  EXPECT_EQ(DecodedSize(), QSize(10, 10));
  ExpectStageAt(w, {240, 212, 800, 600});
  EXPECT_EQ(w.Widget()->cursor().pixmap().size(), QSize(32, 32));
  UnloadAll({&boxed, &w, &owner});
}

// The program itself started full screen, its menu on the stage, as the
// screen's resolution changes under it.
TEST(ResizeProgram, TheMenuStaysOnTheStageAsTheScreenChanges) {
  ASSERT_EQ(DeviceScreen(), QSize(1280, 1024));
  ScreenServer server;
  QProcess zorvik;
  zorvik.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  zorvik.start(ZORVIK_BUILD_DIR "/zorvik", {"--fullscreen"});
  ASSERT_TRUE(zorvik.waitForStarted());
  const Fit fits[] = {
      {{1280, 1024}, 1.6, {0, 32, 1280, 960}},
      {{1024, 768}, 1.28, {0, 0, 1024, 768}},
      {{800, 600}, 1, {0, 0, 800, 600}},
      {{1280, 1024}, 1.6, {0, 32, 1280, 960}},
  };
  for (const Fit& fit : fits) {
    SCOPED_TRACE(testing::Message() << fit.screen.width() << "x" << fit.screen.height());
    // A change that finds the program idle: its steps reach Qt together, the
    // later ones worked out at the scale before the first.
    QTest::qWait(1500);
    ASSERT_TRUE(server.Resize(fit.screen));
    // The backdrop over the screen, and the menu on the stage.
    const std::vector<QRect> want{QRect(QPoint(0, 0), fit.screen), fit.stage};
    std::vector<QRect> shown;
    const bool placed = QTest::qWaitFor(
        [&] {
          shown = ShownWindows();
          shown.resize(std::min<size_t>(shown.size(), 2));
          return shown == want;
        },
        5000);
    EXPECT_TRUE(placed);
    EXPECT_EQ(shown, want);
  }
  zorvik.kill();
  zorvik.waitForFinished();
}

QScreen* ScreenNamed(const QString& name) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->name() == name) return s;
  return nullptr;
}

// Two monitors side by side on one X screen of 2304 x 1024: A, primary, of
// 1280 x 1024 and B of 1024 x 768 to its right.
TEST(TwoScreens, FullScreenGoesOnTheWindowsScreenAndToThePrimaryWhenThatGoes) {
  ASSERT_EQ(DeviceScreen(), QSize(2304, 1024));
  ScreenServer server;
  const QRect a(0, 0, 1280, 1024), b(1280, 0, 1024, 768);
  ASSERT_TRUE(server.AddMonitor("A", a, true));
  ASSERT_TRUE(server.AddMonitor("B", b, false));
  ASSERT_TRUE(QTest::qWaitFor([] { return ScreenNamed("A") && ScreenNamed("B"); }, 3000));
  ASSERT_EQ(QGuiApplication::primaryScreen(), ScreenNamed("A"));
  tk::SetOnAllUnloaded([] {});

  // Full screen started with no window shown: on the primary screen.
  tk::SetFullScreen(true);
  Owner& owner = tk::Get<Owner>();
  CenterForm(owner);
  owner.Show();
  ExpectBackdropOver(a);
  ExpectStageAt(owner, {0, 32, 1280, 960});
  tk::SetFullScreen(false);
  EXPECT_EQ(DeviceRect(owner), QRect(240, 212, 800, 600));

  // The window put on B, as the desktop's keys for it do: F11 fills B.
  owner.Widget()->move(b.x() + 112, 84);
  ASSERT_TRUE(QTest::qWaitFor([&] { return owner.Widget()->screen() == ScreenNamed("B"); }, 3000));
  owner.SetFocus();
  QTest::keyClick(owner.Widget(), Qt::Key_F11);
  ASSERT_TRUE(tk::FullScreen());
  EXPECT_NEAR(tk::StageScale(), 1.28, 1e-9);
  ExpectBackdropOver(b);
  ExpectStageAt(owner, b);
  // A window shown now is on the stage.
  Window& w = tk::Get<Window>();
  ZoomOpen(w, owner);
  EXPECT_EQ(DeviceRect(w), b);

  // B unplugged: the backdrop and the windows go to A.
  ASSERT_TRUE(server.RemoveMonitor("B"));
  ASSERT_TRUE(QTest::qWaitFor([] { return !ScreenNamed("B"); }, 3000));
  QTest::qWait(50);
  EXPECT_NEAR(tk::StageScale(), 1.6, 1e-9);
  ExpectBackdropOver(a);
  ExpectStageAt(owner, {0, 32, 1280, 960});
  EXPECT_EQ(DeviceRect(w), QRect(0, 32, 1280, 960));
  UnloadAll({&w, &owner});
}

}  // namespace
