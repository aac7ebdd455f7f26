/*
 * Checks window placement, stacking, keyboard input and the small-screen warning against a running
 * X server. Tests that open forms fetch them with tk::Get, let the event loop run so the server's
 * answers arrive, then compare geometry, screen pixels or recorded keys, and unload the forms at
 * the end. The first and last tests assert different screen sizes, so one server screen cannot
 * satisfy both.
 */
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "shell/ScreenGuard.h"
#include "shell/modStd.h"
#include "toolkit/App.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Internal.h"
#include "toolkit/Screen.h"

namespace {

class Window : public tk::Form {};
class Owner : public tk::Form {};

// Where the X server really put the window, in pixels.
QPoint PlacedAt(const tk::Form& f) {
  // The server answers a move asynchronously, so the event loop has to run before the geometry is
  // read.
  QTest::qWait(50);
  return f.Widget()->geometry().topLeft();
}

TEST(RealScreen, ZoomOpenEndsExactlyCentredAndZoomCloseOneSizeUpAndRight) {
  tk::SetOnAllUnloaded([] {});
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_EQ(screen.size(), QSize(1280, 1024));
  Owner& owner = tk::Get<Owner>();
  owner.Show();
  Window& w = tk::Get<Window>();
  // Sizes are given in units of 15 to a pixel: this is 300 x 200, unlike the 800 x 600 expected
  // after the zoom.
  w.Move(0, 0, 300 * 15, 200 * 15);
  ZoomOpen(w, owner);
  EXPECT_EQ(PlacedAt(w), QPoint((1280 - 800) / 2, (1024 - 600) / 2));
  EXPECT_EQ(w.Widget()->size(), QSize(800, 600));
  ZoomClose(w);
  // From the centred place (240, 212), one size right and up gives (1040, -388), which is above
  // the top edge.
  EXPECT_EQ(PlacedAt(w), QPoint((1280 - 800) / 2 + 800, (1024 - 600) / 2 - 600));
  EXPECT_TRUE(w.Visible());
  w.Unload();
  owner.Unload();
  tk::CollectUnloadedForms();
}

// A menu with a framed viewer over part of it, the viewer's label out of the menu's reach.
class Menu : public tk::Form {};
class Viewer : public tk::Form {
 public:
  // 300 x 200 pixels into the viewer; with the viewer at (500, 400) the label starts at (800,
  // 600), just past the menu's corner.
  Viewer() : label(*this) { label.Move(4500, 3000, 1500, 1500); }
  tk::Label label;
};

QString OnScreenAt(QPoint p) {
  QTest::qWait(100);
  // Window 0 is the whole screen, so the pixel belongs to whichever window is on top there.
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, p.x(), p.y(), 1, 1)
      .toImage()
      .pixelColor(0, 0)
      .name();
}

TEST(RealScreen, TheClickThatActivatesAWindowRaisesIt) {
  tk::SetOnAllUnloaded([] {});
  Menu& menu = tk::Get<Menu>();
  menu.SetBackColor({200, 0, 0});
  menu.Move(0, 0, 800 * 15, 600 * 15);
  menu.Show();
  Viewer& viewer = tk::Get<Viewer>();
  viewer.SetFramed(true);
  viewer.SetBackColor({0, 0, 200});
  viewer.Move(500 * 15, 400 * 15, 400 * 15, 300 * 15);
  viewer.Show();
  // Inside both the menu (to 800, 600) and the viewer (from 500, 400), so its colour tells which
  // one is in front.
  const QPoint overlap(600, 500);
  const QString red = "#c80000", blue = "#0000c8";
  ASSERT_EQ(OnScreenAt(overlap), blue);
  struct Click {
    QWidget* on;
    tk::Form* activated;
    QString atOverlap;
  } clicks[] = {
      {menu.Widget(), &menu, red},
      {viewer.label.Widget(), &viewer, blue},
      {menu.Widget(), &menu, red},
  };
  // The order matters: each click goes to the window that is behind at that moment, so a raise
  // changes the colour.
  for (const Click& c : clicks) {
    QTest::mouseClick(c.on, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(tk::ActiveForm(), c.activated);
    EXPECT_EQ(OnScreenAt(overlap), c.atOverlap);
  }
  viewer.Unload();
  menu.Unload();
  tk::CollectUnloadedForms();
}

TEST(RealScreen, LetterAndDigitKeysAreReadInTheServersKeymap) {
  // X keycodes are the evdev KEY_ codes plus 8, hence the offset in the calls below.
  xkb_keymap* keymap = tk::internal::KeyboardKeymap();
  ASSERT_NE(keymap, nullptr);
  // The server's keyboard is US: a Russian ef or an exclamation mark typed
  // on the keys of A and 1 are those keys.
  EXPECT_EQ(tk::internal::LatinKeyOf(keymap, KEY_A + 8, XKB_KEY_Cyrillic_ef), 'A');
  EXPECT_EQ(tk::internal::LatinKeyOf(keymap, KEY_1 + 8, XKB_KEY_exclam), '1');
  EXPECT_EQ(tk::internal::LatinKeyOf(keymap, KEY_SEMICOLON + 8, XKB_KEY_semicolon), 0);
}

class KeyWindow : public tk::Form {
 public:
  void Form_KeyUp(int key, int shift) override {
    // Shift's own release is left out, so the list holds just the keys typed.
    if (key != 16) keys.push_back({key, shift});
  }
  std::vector<std::pair<int, int>> keys;
};

TEST(RealScreen, KeysTypedThroughTheServerReachTheWindowByTheirPlace) {
  tk::SetOnAllUnloaded([] {});
  KeyWindow& w = tk::Get<KeyWindow>();
  w.Show();
  w.SetFocus();
  // xdotool types into whichever window has the focus, so the focus must have settled first.
  QTest::qWait(100);
  // Shift+1 types "!", which is still the 1 key; Escape and a letter as they are.
  ASSERT_EQ(QProcess::execute("xdotool", {"keydown", "shift", "key", "1", "keyup", "shift", "key",
                                          "b", "Escape"}),
            0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.keys.size() >= 3; }, 2000));
  // 49 is "1" with Shift held, 66 is "B" and 27 is Escape, both without Shift.
  EXPECT_EQ(w.keys, (std::vector<std::pair<int, int>>{{49, 1}, {66, 0}, {27, 0}}));
  w.Unload();
  tk::CollectUnloadedForms();
}

TEST(RealScreen, SmallScreenShowsTheCriticalBoxWithTheWarning) {
  // 1024 x 576, or 1280 x 800 at 2x: too small in logical pixels either way.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_TRUE(screen.size() == QSize(1024, 576) || screen.size() == QSize(640, 400))
      << screen.width() << "x" << screen.height();
  QString seenTitle, seenText;
  QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
  int buttons = 0;
  // Must be set before the check runs: the timer fires while the box is open, copies what it shows
  // and closes it.
  QTimer::singleShot(200, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seenTitle = box->windowTitle();
    seenText = box->text();
    seenIcon = box->icon();
    buttons = static_cast<int>(box->buttons().size());
    box->accept();
  });
  CheckScreenResolution();
  EXPECT_EQ(seenTitle, "800x600");
  EXPECT_TRUE(seenText.startsWith("Please set the screen to minimum 800 x 600 mode\n"));
  EXPECT_EQ(seenIcon, QMessageBox::Critical);
  EXPECT_EQ(buttons, 1);
}

}  // namespace
