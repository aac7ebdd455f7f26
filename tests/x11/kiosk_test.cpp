#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cmath>

#include "ScreenServer.h"
#include "WindowManager.h"
#include "info/frmBegin.h"
#include "menu/frmStart.h"
#include "shell/Media.h"
#include "shell/modStd.h"
#include "toolkit/App.h"
#include "toolkit/Form.h"
#include "toolkit/Sound.h"
#include "toolkit/Stage.h"

namespace {

class Menu : public tk::Form {};
class Viewer : public tk::Form {};

QColor ShownAt(QPoint device) {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(device);
}

// At its place, give or take the device pixel that a frame's place in logical
// pixels rounds to at a fractional scale.
bool StaysAt(const QWidget* w, const QRect& device) {
  // Put back may take a round through the window manager.
  return QTest::qWaitFor(
      [&] {
        const QRect now = ScreenRect(w);
        return now.size() == device.size() &&
               (now.topLeft() - device.topLeft()).manhattanLength() <= 1;
      },
      1500);
}

struct Mode {
  const char* name;
  bool kiosk;
};

// What a child or a parent does through the window manager to the menu, a
// framed viewer and the black cover: the stage stays as the program put it.
TEST(WmKiosk, TheWindowManagerNeitherMovesNorResizesTheStageAndAKioskKeepsItShown) {
  WindowManager wm;
  ASSERT_TRUE(wm.Running());
  tk::SetOnAllUnloaded([] {});
  const QSize screen = DeviceScreen();
  for (const Mode mode : {Mode{"kiosk", true}, Mode{"full screen", false}}) {
    SCOPED_TRACE(mode.name);
    tk::SetFullScreen(true);
    tk::SetKiosk(mode.kiosk);
    Menu& menu = tk::Get<Menu>();
    menu.SetBackColor({200, 0, 0});
    CenterForm(menu);
    menu.Show();
    Viewer& viewer = tk::Get<Viewer>();
    viewer.SetFramed(true);
    viewer.SetCaption("Viewer");
    viewer.SetBackColor({0, 0, 200});
    viewer.Move(1500, 1500, 6000, 4500);
    viewer.Show();
    QWidget* cover = Backdrop();
    ASSERT_NE(cover, nullptr);
    QTest::qWait(300);
    struct Target {
      const char* name;
      QWidget* widget;
      QPoint grip;     // where Alt+drag takes it, in device pixels
      bool closable;   // the window manager's close unloads it
      bool minimises;  // the window manager may minimise it
    };
    const QRect menuAt = ScreenRect(menu.Widget());
    const QRect viewerAt = ScreenRect(viewer.Widget());
    const Target targets[] = {
        {"menu", menu.Widget(), menuAt.topLeft() + QPoint(20, 20), !mode.kiosk, !mode.kiosk},
        {"viewer", viewer.Widget(), viewerAt.center(), !mode.kiosk, !mode.kiosk},
        {"cover", cover, QPoint(screen.width() / 2, 4), false, false},
    };
    for (const Target& t : targets) {
      SCOPED_TRACE(t.name);
      const QRect at = ScreenRect(t.widget);
      ASSERT_FALSE(at.isEmpty());
      const QString id = XId(t.widget);
      const QString x = QString::number(t.grip.x()), y = QString::number(t.grip.y());
      ASSERT_TRUE(Xdotool({"mousemove", x, y, "keydown", "alt", "mousedown", "1", "mousemove",
                           QString::number(t.grip.x() + 300), QString::number(t.grip.y() + 200),
                           "mouseup", "1", "keyup", "alt"}));
      EXPECT_TRUE(StaysAt(t.widget, at)) << "Alt+drag";
      ASSERT_TRUE(Wm({"-i", "-r", id, "-e", "0,40,30,-1,-1"}));
      EXPECT_TRUE(StaysAt(t.widget, at)) << "moved";
      ASSERT_TRUE(Wm({"-i", "-r", id, "-e", "0,-1,-1,300,200"}));
      EXPECT_TRUE(StaysAt(t.widget, at)) << "resized";
      if (!t.minimises) {
        ASSERT_TRUE(Xdotool({"windowminimize", id}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return WmState(t.widget) == 1; }, 1500)) << "minimised";
        EXPECT_TRUE(Viewable(t.widget));
      }
      if (!t.closable) {
        ASSERT_TRUE(Wm({"-i", "-c", id}));
        EXPECT_TRUE(t.widget->isVisible()) << "closed";
        EXPECT_TRUE(Viewable(t.widget));
      }
      EXPECT_TRUE(StaysAt(t.widget, at));
    }
    EXPECT_TRUE(HasNetWmState(cover, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(HasNetWmState(cover, "_NET_WM_STATE_SKIP_PAGER"));
    // Whatever was pressed on the cover, the stage lies above it.
    EXPECT_EQ(ShownAt(menuAt.topLeft() + QPoint(20, 20)), QColor(200, 0, 0));
    EXPECT_TRUE(menu.Loaded());
    EXPECT_TRUE(viewer.Loaded());
    tk::SetKiosk(false);
    tk::SetFullScreen(false);
    viewer.Unload();
    menu.Unload();
    tk::CollectUnloadedForms();
  }
}

TEST(WmKiosk, ACoverDestroyedByAnotherProgramIsMadeAgain) {
  WindowManager wm;
  ASSERT_TRUE(wm.Running());
  tk::SetOnAllUnloaded([] {});
  tk::SetKiosk(true);
  Menu& menu = tk::Get<Menu>();
  menu.SetBackColor({200, 0, 0});
  CenterForm(menu);
  menu.Show();
  QTest::qWait(300);
  QWidget* cover = Backdrop();
  ASSERT_NE(cover, nullptr);
  ASSERT_TRUE(Xdotool({"windowclose", XId(cover)}));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        QWidget* again = Backdrop();
        return again && again != cover && Viewable(again) &&
               ScreenRect(again) == QRect(QPoint(0, 0), DeviceScreen());
      },
      3000));
  EXPECT_TRUE(HasNetWmState(Backdrop(), "_NET_WM_STATE_SKIP_TASKBAR"));
  // Black beside the stage, and the stage above it.
  const QRect menuAt = ScreenRect(menu.Widget());
  EXPECT_EQ(ShownAt(QPoint(menuAt.left() / 2, 10)), QColor(0, 0, 0));
  EXPECT_EQ(ShownAt(menuAt.center()), QColor(200, 0, 0));
  tk::SetKiosk(false);
  tk::SetFullScreen(false);
  menu.Unload();
  tk::CollectUnloadedForms();
}

// The question-mark option with its viewer minimised: the viewer comes back.
TEST(WmKiosk, TheViewerChosenAgainComesBackFromMinimised) {
  WindowManager wm;
  ASSERT_TRUE(wm.Running());
  tk::SetOnAllUnloaded([] {});
  tk::RecordingSoundPlayer sound;
  SetMediaPaths(ZORVIK_BUILD_DIR);
  frmStart& menu = tk::Get<frmStart>();
  menu.Show();
  QTest::qWait(800);
  const auto chooseViewer = [&] {
    menu.HoverIndex = 9;
    menu.Form_MouseUp(1, 0, 0, 0);
    QTest::qWait(200);
  };
  chooseViewer();
  frmBegin* viewer = tk::Find<frmBegin>();
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(Xdotool({"windowminimize", XId(viewer->Widget())}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return WmState(viewer->Widget()) == 3; }, 1500));
  chooseViewer();
  EXPECT_EQ(tk::Find<frmBegin>(), viewer);
  EXPECT_TRUE(QTest::qWaitFor([&] { return WmState(viewer->Widget()) == 1; }, 1500));
  EXPECT_TRUE(Viewable(viewer->Widget()));
  // Above the menu: its own colour in its left margin.
  const QRect at = ScreenRect(viewer->Widget());
  EXPECT_EQ(ShownAt(at.topLeft() + QPoint(20, at.height() / 2)), QColor(255, 255, 192));
  viewer->Unload();
  menu.Unload();
  tk::CollectUnloadedForms();
}

// The program itself, as a family starts it: on a window manager, full screen
// and kiosk start without Qt's warnings, and the kiosk's held exit ends it
// with the viewer open.
TEST(WmKioskProgram, TheHeldExitEndsTheRunWithTheViewerOpen) {
  WindowManager wm;
  ASSERT_TRUE(wm.Running());
  const QSize screen = DeviceScreen();
  const double scale = tk::FittingScale({screen.width(), screen.height()});
  const QPoint stage(int(std::lround((screen.width() - 800 * scale) / 2)), 0);
  // An option's centre on the screen, from its rectangle in twips.
  const auto at = [&](int k) {
    const frmStart::Option& o = frmStart::Options(k);
    const double x = (o.left + o.size / 2) / 15, y = (o.top + o.size / 2) / 15;
    return QStringList{QString::number(stage.x() + std::lround(x * scale)),
                       QString::number(stage.y() + std::lround(y * scale))};
  };
  for (const char* mode : {"--fullscreen", "--kiosk"}) {
    SCOPED_TRACE(mode);
    QProcess zorvik;
    zorvik.start(ZORVIK_BUILD_DIR "/zorvik", {mode});
    ASSERT_TRUE(zorvik.waitForStarted());
    QTest::qWait(2500);
    if (std::string(mode) == "--kiosk") {
      ASSERT_TRUE(Xdotool(QStringList{"mousemove"} + at(9)));
      ASSERT_TRUE(Xdotool({"click", "1"}));
      QTest::qWait(500);
      // The viewer covers the exit option: a press on the menu beside it brings the menu up.
      ASSERT_TRUE(Xdotool(QStringList{"mousemove", QString::number(stage.x() + 20),
                                      QString::number(screen.height() - 20), "click", "1"}));
      ASSERT_TRUE(Xdotool(QStringList{"mousemove"} + at(10)));
      QTest::qWait(500);
      ASSERT_TRUE(Xdotool({"mousedown", "1", "sleep", "3.5", "mouseup", "1"}));
      EXPECT_TRUE(QTest::qWaitFor([&] { return zorvik.state() == QProcess::NotRunning; }, 5000));
      EXPECT_EQ(zorvik.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(zorvik.exitCode(), 0);
    }
    if (zorvik.state() != QProcess::NotRunning) {
      zorvik.terminate();
      zorvik.waitForFinished();
    }
    const QString errors = QString::fromLocal8Bit(zorvik.readAllStandardError());
    EXPECT_FALSE(errors.contains("requestActivate")) << errors.toStdString();
  }
}

}  // namespace
