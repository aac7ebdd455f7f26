#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>
#include <typeinfo>

#include "info/frmBegin.h"
#include "info/frmOz.h"
#include "menu/frmStart.h"
#include "sections/abc/frmAbc.h"
#include "sections/colours/frmClr.h"
#include "sections/counting/frmNum.h"
#include "sections/numbers/frm123.h"
#include "sections/words/frmFtV.h"
#include "shell/Media.h"
#include "support/WindowTest.h"
#include "toolkit/Screen.h"
#include "toolkit/Stage.h"

namespace {

// The program driven from the keyboard alone: the keys typed through the X
// server, as a child at a keyboard or a switch interface types them. The
// menu reads the media library beside the program.
class Keyboard : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    tk::SetScreenMetrics({});         // the X server's screen
    SetMediaPaths(ZORVIK_BUILD_DIR);  // as the program's start sets them
  }

  static void Type(const QStringList& args) { ASSERT_EQ(QProcess::execute("xdotool", args), 0); }
  static void Key(const QString& keys) { Type({"key", "--delay", "30", keys}); }
  static bool Until(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
  // The window has the keyboard: the X server sends the keys to it.
  static bool HasKeys(const tk::Form& f) {
    return Until([&] {
      return f.Loaded() && f.IsActive() &&
             QGuiApplication::focusWindow() == f.Widget()->windowHandle();
    });
  }
  frmStart& OpenMenu() {
    frmStart& m = tk::Get<frmStart>();
    m.Show();
    m.SetFocus();
    EXPECT_TRUE(HasKeys(m));
    return m;
  }
  // The window loaded beside the menu, or nullptr.
  static tk::Form* Opened(const frmStart& m) {
    for (tk::Form* f : tk::LoadedForms())
      if (f != &m && f->Visible()) return f;
    return nullptr;
  }
  // Tab until the ring is on c, at most once round the window; each Tab
  // waits for the ring to move.
  static bool TabTo(tk::Form& f, const tk::Control& c) {
    for (size_t i = 0; i <= f.TabOrder().size() && f.FocusedControl() != &c; ++i) {
      const tk::Control* before = f.FocusedControl();
      Key("Tab");
      if (!Until([&] { return f.FocusedControl() != before; })) return false;
    }
    return f.FocusedControl() == &c && f.Ring() && f.Ring()->isVisible();
  }
  // Keys held down and let go by the X server while this process waits.
  static void HoldKey(const char* key, int ms) {
    QProcess::startDetached(
        "sh",
        {"-c",
         QString("xdotool keydown %1; sleep %2; xdotool keyup %1").arg(key).arg(ms / 1000.0)});
  }
};

TEST_F(Keyboard, EveryMenuOptionOpensFromTheKeysAlone) {
  const std::string expected[frmStart::kOptions] = {typeid(frmAbc).name(),
                                                    typeid(frm123).name(),
                                                    typeid(frmNum).name(),
                                                    typeid(frmFtV).name(),
                                                    typeid(frmClr).name(),
                                                    typeid(frmFtV).name(),
                                                    typeid(frmFtV).name(),
                                                    typeid(frmFtV).name(),
                                                    typeid(frmOz).name(),
                                                    typeid(frmBegin).name(),
                                                    "",
                                                    typeid(frmFtV).name()};
  frmStart& m = OpenMenu();
  for (int i = 0; i < frmStart::kOptions; ++i) {
    const int k = frmStart::KeyOrder()[i];
    SCOPED_TRACE(frmStart::Options(k).name);
    // The first option is lit from the start.
    if (i > 0) Key("Tab");
    ASSERT_TRUE(Until([&] { return m.HoverIndex == k; }));
    Key("Return");
    if (expected[k].empty()) {
      EXPECT_TRUE(Until([] { return tk::Find<frmStart>() == nullptr; }));
      break;
    }
    ASSERT_TRUE(Until([&] { return Opened(m) != nullptr; }));
    tk::Form& f = *Opened(m);
    EXPECT_EQ(typeid(f).name(), expected[k]);
    if (auto* words = dynamic_cast<frmFtV*>(&f)) {
      EXPECT_EQ(words->CategoryTitle(),
                frmStart::Options(k).category == 0 ? "All Words" : frmStart::Options(k).name);
    }
    ASSERT_TRUE(HasKeys(f));
    Key(dynamic_cast<frmBegin*>(&f) ? "alt+d" : "Escape");
    ASSERT_TRUE(Until([&] { return Opened(m) == nullptr; }));
    tk::CollectUnloadedForms();
    ASSERT_TRUE(HasKeys(m));
  }
}

// Open, a letter, a word picture, the small board, auto play on and off, close.
TEST_F(Keyboard, AnAlphabetTurnWithoutTheMouse) {
  frmStart& m = OpenMenu();
  Key("Return");
  ASSERT_TRUE(Until([] { return tk::Find<frmAbc>() != nullptr; }));
  frmAbc& f = *tk::Find<frmAbc>();
  ASSERT_TRUE(HasKeys(f));
  EXPECT_FALSE(f.Ring()->isVisible());

  Key("Tab");
  Key("Tab");
  ASSERT_TRUE(TabTo(f, *f.Label1[1]));
  // The ring lies round the letter, outside it.
  const QRect ring = f.Ring()->geometry(), letter = f.Label1[1]->Widget()->geometry();
  EXPECT_TRUE(ring.contains(letter) && ring != letter);
  TakePlayed();
  Key("Return");
  ASSERT_TRUE(Until([&] { return f.CurLetter() == "B" && !f.Busy(); }));
  ASSERT_FALSE(f.picIcon[1]->Tag.empty());
  EXPECT_EQ(f.picMain.Name(), f.picIcon[0]->Name());
  EXPECT_TRUE(Played(WavesPath + "B.wav"));

  ASSERT_TRUE(TabTo(f, *f.picIcon[1]));
  Key("Return");
  EXPECT_TRUE(Until([&] { return f.picMain.Tag == f.picIcon[1]->Tag; }));
  EXPECT_EQ(f.picMain.Name(), f.picIcon[1]->Name());

  ASSERT_TRUE(TabTo(f, *f.chkCase[1]));
  Key("space");
  EXPECT_TRUE(Until([&] { return f.Picture2.Visible() && f.Picture2.Name() == "Small b"; }));
  EXPECT_EQ(f.chkCase[1]->Value(), 1);

  ASSERT_TRUE(TabTo(f, *f.picAuto));
  Key("Return");
  EXPECT_TRUE(Until([&] { return f.AutoOn(); }));
  Key("Return");
  EXPECT_TRUE(Until([&] { return !f.AutoOn(); }));

  // The section's own keys keep their meaning with the ring on.
  Key("Down");
  EXPECT_TRUE(Until([&] { return f.CurLetter() == "C" && !f.Busy(); }));

  ASSERT_TRUE(TabTo(f, f.picClose));
  Key("Return");
  EXPECT_TRUE(Until([] { return tk::Find<frmAbc>() == nullptr; }));
  EXPECT_TRUE(HasKeys(m));
}

// Open a category, a word, its English recording, a letter seek, close.
TEST_F(Keyboard, AWordsTurnWithoutTheMouse) {
  frmStart& m = OpenMenu();
  for (int i = 0; i < frmStart::kOptions && m.HoverIndex != 11; ++i) {
    const int before = m.HoverIndex;
    Key("Tab");
    ASSERT_TRUE(Until([&] { return m.HoverIndex != before; }));
  }
  Key("Return");
  ASSERT_TRUE(Until([] { return tk::Find<frmFtV>() != nullptr; }));
  frmFtV& f = *tk::Find<frmFtV>();
  ASSERT_TRUE(HasKeys(f));

  ASSERT_TRUE(TabTo(f, *f.Label1[0]));
  TakePlayed();
  Key("Return");
  const std::string first = f.Label1[0]->Caption();
  ASSERT_TRUE(Until([&] { return f.CurTile() == 1; }));
  EXPECT_EQ(f.picWord.Name(), first);
  EXPECT_TRUE(Played(SoundPath + first + ".wav"));

  ASSERT_TRUE(f.picEng.Visible());
  ASSERT_TRUE(TabTo(f, f.picEng));
  Key("space");
  EXPECT_TRUE(Until([&] { return Played(CommentPath + "E" + first + ".wav"); }));

  // A letter key seeks as ever, the ring staying where the keys left it.
  Key("b");
  EXPECT_TRUE(Until([&] { return f.CurWord()[0] == 'B'; }));
  EXPECT_EQ(f.FocusedControl(), &f.picEng);

  ASSERT_TRUE(TabTo(f, f.picClose));
  Key("Return");
  EXPECT_TRUE(Until([] { return tk::Find<frmFtV>() == nullptr; }));
  EXPECT_TRUE(HasKeys(m));
}

// Used with the mouse, a window shows no ring and Return or space press
// nothing, wherever the focus lies; the keys bring the ring, the mouse takes it.
TEST_F(Keyboard, TheRingComesWithTheKeysAndGoesWithTheMouse) {
  OpenMenu();
  Key("Return");
  ASSERT_TRUE(Until([] { return tk::Find<frmAbc>() != nullptr; }));
  frmAbc& f = *tk::Find<frmAbc>();
  ASSERT_TRUE(HasKeys(f));
  auto click = [&] {
    QTest::mouseClick(f.Widget(), Qt::LeftButton, {}, QPoint(3, f.Widget()->height() - 3));
  };
  auto ringOn = [&](const tk::Control& c) {
    return f.Ring()->isVisible() && f.FocusedControl() == &c;
  };
  click();
  f.picClose.SetFocus();
  ASSERT_TRUE(Until([&] { return f.FocusedControl() == &f.picClose; }));
  EXPECT_FALSE(f.Ring()->isVisible());

  Key("space");
  EXPECT_TRUE(Until([&] { return ringOn(f.picClose); }));
  QTest::qWait(200);
  EXPECT_EQ(tk::Find<frmAbc>(), &f);

  click();
  EXPECT_TRUE(Until([&] { return !f.Ring()->isVisible(); }));
  ASSERT_TRUE(TabTo(f, *f.Label1[0]));

  ASSERT_TRUE(TabTo(f, f.picClose));
  Key("space");
  EXPECT_TRUE(Until([] { return tk::Find<frmAbc>() == nullptr; }));
}

// Held on Return as on the mouse button, in real time: a tap, and a hold let
// go before 3 s, do nothing.
TEST_F(Keyboard, AKioskExitsOnlyOnReturnHeldThreeSeconds) {
  tk::SetPump(nullptr);
  tk::SetKiosk(true);
  frmStart& m = OpenMenu();
  Key("shift+Tab");
  ASSERT_TRUE(Until([&] { return m.HoverIndex == 10; }));
  Key("Return");
  QTest::qWait(300);
  HoldKey("Return", 1500);
  QTest::qWait(2500);
  EXPECT_EQ(tk::Find<frmStart>(), &m);

  QElapsedTimer held;
  held.start();
  HoldKey("Return", 5000);
  EXPECT_TRUE(QTest::qWaitFor([] { return tk::Find<frmStart>() == nullptr; }, 8000));
  EXPECT_GE(held.elapsed(), 2900);
  QTest::qWait(2500);  // the key let go
  tk::SetKiosk(false);
  tk::SetFullScreen(false);
  tk::SetPump(&pump);
}

}  // namespace
