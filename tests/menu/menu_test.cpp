#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <memory>
#include <set>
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
#include "shell/ScreenGuard.h"
#include "shell/WordCategories.h"
#include "support/WindowTest.h"
#include "tables/MenuWindows.h"
#include "toolkit/App.h"
#include "toolkit/Screen.h"
#include "toolkit/Stage.h"

namespace {

// Solid pictures, one colour per look, so a pixel tells which look was drawn.
const QColor kLook[3] = {QColor(10, 200, 10), QColor(250, 250, 10), QColor(200, 10, 200)};

class MenuTest : public WindowTest {
 protected:
  frmStart& OpenMenu() {
    frmStart& m = tk::Get<frmStart>();
    for (int look = 0; look < 3; ++look) {
      QImage img(8, 8, QImage::Format_RGB32);
      img.fill(kLook[look]);
      for (int k = 0; k < frmStart::kOptions; ++k)
        m.Pictures[look * frmStart::kOptions + k] = tk::PictureFromImage(img);
    }
    m.Show();
    return m;
  }
  // The look option k shows now: 0 normal, 1 over, 2 down, -1 none.
  static int LookOf(const frmStart& m, int k) {
    const auto& r = m.OptionRect[k];
    const QColor c = m.Image().pixelColor(static_cast<int>((r.Left + r.Width / 2) / 15),
                                          static_cast<int>((r.Top + r.Height / 2) / 15));
    for (int look = 0; look < 3; ++look)
      if (c == kLook[look]) return look;
    return -1;
  }
};

// The program's start sets the media folders; the menu's load plays and loads from them
// and leaves them as they are, so a library chosen before the menu opens stays chosen.
TEST_F(MenuTest, LoadsFromTheMediaFoldersTheStartSet) {
  const std::string root = media.path().toStdString();
  OpenMenu();
  EXPECT_EQ(DataPath, root + "/Data/");
  EXPECT_EQ(CommentPath, root + "/Waves/Comment/");
  ASSERT_FALSE(sound.played.empty());
  EXPECT_EQ(sound.played.front(), root + "/Data/Start.wav");
}

TEST_F(MenuTest, HitTestHasStrictEdgesAndOption8FollowsTheWidth) {
  frmStart& m = OpenMenu();
  struct Case {
    float x, y;
    int expect;
  } cases[] = {
      {8942 + 1, 2550 + 1, 0},     {8942, 2600, -1},
      {8942 + 720, 2600, -1},      {9000, 2550, -1},
      {9000, 2550 + 720, -1},      {6180 + 360, 5260 + 360, 8},
      {2900 + 270, 4613 + 270, 9}, {100, 100, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(m.HitTest(c.x, c.y), c.expect) << c.x << "," << c.y;
  EXPECT_FLOAT_EQ(m.OptionRect[8].Left, 6180);
  m.Move(m.Left(), m.Top(), 900 * 15, 600 * 15);
  QCoreApplication::processEvents();
  EXPECT_FLOAT_EQ(m.OptionRect[8].Left, (13500 - 1080) / 2.0f + 720);
  EXPECT_FLOAT_EQ(m.OptionRect[0].Left, 8942);
}

TEST_F(MenuTest, IntroPassesDrawTheLooksInTurnAndLeaveTheRightOne) {
  frmStart& m = tk::Get<frmStart>();
  std::vector<int> looks;
  for (int pass = 1; pass <= 10; ++pass) pump.AtPass(pass, [&] { looks.push_back(LookOf(m, 3)); });
  const double before = pump.waited();
  OpenMenu();  // the first activation plays the long intro
  EXPECT_EQ(looks, (std::vector<int>{1, 2, 0, 1, 2, 0, 1, 2, 0, 1}));
  EXPECT_NEAR(pump.waited() - before, 0.55, 1e-3);
  for (int k = 0; k < frmStart::kOptions; ++k) EXPECT_EQ(LookOf(m, k), 1);

  // A later activation plays six passes and leaves the normal look.
  m.ActivatedOnce = true;
  const double mid = pump.waited();
  m.Form_Activate();
  EXPECT_NEAR(pump.waited() - mid, 0.21, 1e-3);
  for (int k = 0; k < frmStart::kOptions; ++k) EXPECT_EQ(LookOf(m, k), 0);
}

TEST_F(MenuTest, HoverLightsAtOnceAndSpeaksOncePerChange) {
  frmStart& m = OpenMenu();
  const auto& r = m.OptionRect[4];
  m.Form_MouseMove(0, 0, r.Left + 10, r.Top + 10);
  EXPECT_EQ(m.HoverIndex, 4);
  EXPECT_EQ(LookOf(m, 4), 1);
  EXPECT_EQ(LookOf(m, 0), 0);
  EXPECT_TRUE(m.TmrHelp.Enabled());
  sound.played.clear();
  m.TmrHelp_Timer();
  m.Form_MouseMove(0, 0, r.Left + 20, r.Top + 20);  // same option: no new intro
  EXPECT_FALSE(m.TmrHelp.Enabled());
  EXPECT_EQ(sound.played, (std::vector<std::string>{CommentPath + "EColIntro.wav"}));
  m.Form_MouseMove(0, 0, 10, 10);  // leaving the options only stops the timer
  m.TmrHelp_Timer();
  EXPECT_EQ(sound.played.size(), 1u);
}

QPoint CentreOf(const frmStart& m, int k) {
  const auto& r = m.OptionRect[k];
  return QPoint(static_cast<int>((r.Left + r.Width / 2) / 15),
                static_cast<int>((r.Top + r.Height / 2) / 15));
}

// A finger does not hover: its press (mouse events made from the touch) lights
// the option it lands on, not the one the pointer was last over, and says what
// it is at once; the release opens it.
TEST_F(MenuTest, ATapOfAFingerOpensTheOptionItLandsOn) {
  frmStart& m = OpenMenu();
  ASSERT_EQ(m.HoverIndex, 0);
  static QPointingDevice* finger = QTest::createTouchDevice();
  const QPoint at = CentreOf(m, 4);
  sound.played.clear();
  QTest::touchEvent(m.Widget(), finger).press(0, at, m.Widget());
  EXPECT_EQ(m.HoverIndex, 4);
  EXPECT_NE(LookOf(m, 4), 0);
  EXPECT_EQ(LookOf(m, 0), 0);
  EXPECT_EQ(sound.played, (std::vector<std::string>{CommentPath + m.IntroSound[4]}));
  QTest::touchEvent(m.Widget(), finger).release(0, at, m.Widget());
  EXPECT_EQ(sound.played.back(), DataPath + "Option.wav");
  EXPECT_NE(tk::Find<frmClr>(), nullptr);
  EXPECT_EQ(tk::Find<frmAbc>(), nullptr);
}

// Pressed only to hear it: sliding off the options before letting go opens
// nothing, and the mouse's press says nothing (its hover already has).
TEST_F(MenuTest, AFingerSlidOffAnOptionOpensNothingAndAMousePressSaysNothing) {
  frmStart& m = OpenMenu();
  static QPointingDevice* finger = QTest::createTouchDevice();
  QTest::touchEvent(m.Widget(), finger).press(0, CentreOf(m, 2), m.Widget());
  QTest::touchEvent(m.Widget(), finger).move(0, QPoint(5, 5), m.Widget());
  QTest::touchEvent(m.Widget(), finger).release(0, QPoint(5, 5), m.Widget());
  EXPECT_EQ(tk::LoadedForms().size(), 1u);

  QTest::mouseMove(m.Widget(), CentreOf(m, 3));
  sound.played.clear();
  QTest::mousePress(m.Widget(), Qt::LeftButton, {}, CentreOf(m, 3));
  EXPECT_TRUE(sound.played.empty());
  QTest::mouseRelease(m.Widget(), Qt::LeftButton, {}, CentreOf(m, 3));
  ASSERT_FALSE(sound.played.empty());
  EXPECT_EQ(sound.played.front(), DataPath + "Option.wav");
}

TEST_F(MenuTest, StartUpSpeaksOption0AfterTheHelpIntervalWithTheMouseAway) {
  tk::SetPump(nullptr);  // real time: the help timer is a real timer
  frmStart& m = OpenMenu();
  EXPECT_EQ(sound.played.front(), DataPath + "Start.wav");
  QTest::qWait(700);
  ASSERT_GE(sound.played.size(), 2u);
  EXPECT_EQ(sound.played[1], CommentPath + "EABCIntro.wav");
  EXPECT_EQ(LookOf(m, 0), 1);
  tk::SetPump(&pump);
}

TEST_F(MenuTest, ReleaseOverTheBackgroundPlaysAndOpensNothing) {
  frmStart& m = OpenMenu();
  m.Form_MouseMove(0, 0, 10, 10);
  sound.played.clear();
  m.Form_MouseDown(1, 0, 10, 10);
  m.Form_MouseUp(1, 0, 10, 10);
  EXPECT_TRUE(sound.played.empty());
  EXPECT_EQ(tk::LoadedForms().size(), 1u);
}

template <class F>
bool Opened() {
  F* f = tk::Find<F>();
  return f && f->Visible();
}

TEST_F(MenuTest, EachOptionPlaysTheClickAndOpensItsWindow) {
  struct Case {
    int k;
    std::function<bool()> opened;
  } cases[] = {
      {0, Opened<frmAbc>}, {1, Opened<frm123>},   {2, Opened<frmNum>},  {3, Opened<frmFtV>},
      {4, Opened<frmClr>}, {5, Opened<frmFtV>},   {6, Opened<frmFtV>},  {7, Opened<frmFtV>},
      {8, Opened<frmOz>},  {9, Opened<frmBegin>}, {11, Opened<frmFtV>},
  };
  frmStart& m = OpenMenu();
  for (const Case& c : cases) {
    m.HoverIndex = c.k;
    sound.played.clear();
    m.Form_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(sound.played.at(0), DataPath + "Option.wav") << c.k;
    EXPECT_TRUE(c.opened()) << c.k;
    EXPECT_EQ(tk::LoadedForms().size(), 2u) << c.k;
    for (tk::Form* f : tk::LoadedForms())
      if (f != &m) f->Unload();
    tk::CollectUnloadedForms();
  }
}

// Walks the option table: each option plays the click, grows or not as its row says, and
// opens its window and word category or ends the run; together the options open every
// window the folders of src/sections.tsv describe and every word category once.
TEST_F(MenuTest, EachOptionDoesWhatItsRowSaysAndTogetherTheyOpenEverything) {
  using Opens = frmStart::Option::Opens;
  std::set<std::string> windows;
  std::vector<int> opensCategory(kWordCategoryCount, 0);
  int ends = 0;
  for (int k = 0; k < frmStart::kOptions; ++k) {
    const frmStart::Option& o = frmStart::Options(k);
    SCOPED_TRACE(o.code);
    EXPECT_EQ(o.code, std::string(tables::kMenu[k].code));
    frmStart& m = OpenMenu();
    m.HoverIndex = k;
    sound.played.clear();
    auto grew = std::make_shared<bool>(false);
    pump.AtPass(1, [grew, &m = m] { *grew = tk::Find<frmStart>() == &m && m.Growing; });
    m.Form_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(sound.played.at(0), DataPath + "Option.wav");
    EXPECT_EQ(*grew, o.grows);
    if (o.opens == Opens::EndsRun) {
      EXPECT_EQ(tk::Find<frmStart>(), nullptr);
      ++ends;
      continue;
    }
    ASSERT_EQ(tk::LoadedForms().size(), 2u);
    tk::Form* opened = tk::LoadedForms()[0] == &m ? tk::LoadedForms()[1] : tk::LoadedForms()[0];
    EXPECT_TRUE(opened->Visible());
    EXPECT_EQ(opened->Owner() == &m, o.opens == Opens::Slide);
    windows.insert(typeid(*opened).name());
    if (o.category >= 0) {
      auto* words = dynamic_cast<frmFtV*>(opened);
      ASSERT_NE(words, nullptr);
      EXPECT_EQ(words->CategoryTitle(), kWordCategories[o.category].title);
      ++opensCategory.at(o.category);
    }
    EXPECT_EQ(&o.window(o.category), opened);
    opened->Unload();
    tk::CollectUnloadedForms();
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(opensCategory, std::vector<int>(kWordCategoryCount, 1));
  std::set<std::string> described;
  for (const std::type_info* window : tables::kMenuWindowTypes) described.insert(window->name());
  EXPECT_EQ(windows, described);
}

// A tile over another would hide it, and the lower place would take its clicks; one beyond
// the window's edge would be cut off. The message names the section.tsv row to mend.
TEST_F(MenuTest, TilesLieApartAndInsideTheWindow) {
  frmStart& m = OpenMenu();
  for (int a = 0; a < frmStart::kOptions; ++a) {
    const tk::Rect& r = m.OptionRect[a];
    const tables::MenuRow& row = tables::kMenu[a];
    EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Left + r.Width <= m.ScaleWidth() &&
                r.Top + r.Height <= m.ScaleHeight())
        << row.from << ": option " << row.code << " reaches beyond the menu window";
    for (int b = a + 1; b < frmStart::kOptions; ++b) {
      const tk::Rect& s = m.OptionRect[b];
      const bool apart = r.Left + r.Width <= s.Left || s.Left + s.Width <= r.Left ||
                         r.Top + r.Height <= s.Top || s.Top + s.Height <= r.Top;
      EXPECT_TRUE(apart) << tables::kMenu[b].from << ": option " << tables::kMenu[b].code
                         << " overlaps option " << row.code << " of " << row.from;
    }
  }
}

TEST_F(MenuTest, OpenedSectionsAreCentredAndOwnedAndASecondReleaseOpensNothing) {
  frmStart& m = OpenMenu();
  m.HoverIndex = 0;
  m.Form_MouseUp(1, 0, 0, 0);
  frmAbc* abc = tk::Find<frmAbc>();
  ASSERT_NE(abc, nullptr);
  EXPECT_EQ(abc->Owner(), &m);
  EXPECT_DOUBLE_EQ(abc->Left(), (1024 - 800) / 2 * 15.0);
  EXPECT_DOUBLE_EQ(abc->Top(), (768 - 600) / 2 * 15.0);
  m.HoverIndex = 1;
  m.Form_MouseUp(1, 0, 0, 0);
  EXPECT_EQ(tk::Find<frm123>(), nullptr);
}

TEST_F(MenuTest, Option9ShowsTheOpenViewerAgainWithoutAPressAnimation) {
  frmStart& m = OpenMenu();
  m.HoverIndex = 9;
  const double before = pump.waited();
  m.Form_MouseUp(1, 0, 0, 0);
  EXPECT_NEAR(pump.waited() - before, 0, 1e-9);  // no GrowOption
  frmBegin* first = tk::Find<frmBegin>();
  ASSERT_NE(first, nullptr);
  first->Hide();
  m.Form_MouseUp(1, 0, 0, 0);
  EXPECT_EQ(tk::Find<frmBegin>(), first);
  EXPECT_TRUE(first->Visible());
}

TEST_F(MenuTest, GrowingDropsMovesAndPaints) {
  frmStart& m = OpenMenu();
  pump.AtPass(3, [&] {
    EXPECT_TRUE(m.Growing);
    m.Form_MouseMove(0, 0, 10, 10);
    m.Refresh();
  });
  m.HoverIndex = 2;
  m.GrowOption(2, 0.005f);
  EXPECT_EQ(m.HoverIndex, 2);
  EXPECT_FALSE(m.Growing);
  // The last step fills the window with the option's normal picture.
  EXPECT_EQ(m.Image().pixelColor(400, 300), kLook[0]);
}

// Handles what is pending, and what that in turn posted.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}
// What the menu window shows on the screen at a pixel.
QColor ShownAt(const frmStart& m, QPoint px) {
  return m.Widget()->grab().toImage().pixelColor(px);
}
// How many of its pixels inside r are white.
int WhiteShown(const frmStart& m, QRect r) {
  const QImage shown = m.Widget()->grab().toImage();
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += shown.pixel(x, y) == qRgb(255, 255, 255);
  return n;
}

// Under a section the menu keeps the full-window picture of the press; as the
// section slides out, the menu draws its titles and options again.
TEST_F(MenuTest, ASectionSlidingOutUncoversTheTitlesAndOptions) {
  frmStart& m = OpenMenu();
  Settle();
  m.HoverIndex = 4;
  m.Form_MouseUp(1, 0, 0, 0);
  frmClr* colours = tk::Find<frmClr>();
  ASSERT_NE(colours, nullptr);
  Settle();
  const QPoint background(20, 100);    // off every option
  const QRect title(0, 450, 50, 150);  // the start of "Zorvik" and "Trevalyx"
  ASSERT_EQ(ShownAt(m, background), kLook[0]);

  // The first step uncovers the menu's left and bottom edges, the last one all of it.
  QColor backgroundAtFirst;
  int titleAtFirst = 0;
  std::vector<int> looksAtLast;
  pump.AtPass(1, [&] {
    Settle();  // the events the real wait handles
    backgroundAtFirst = ShownAt(m, background);
    titleAtFirst = WhiteShown(m, title);
  });
  pump.AtPass(14, [&] {
    Settle();
    for (int k = 0; k < frmStart::kOptions; ++k) looksAtLast.push_back(LookOf(m, k));
  });
  colours->picClose_Click();
  EXPECT_NE(backgroundAtFirst, kLook[0]);
  EXPECT_EQ(backgroundAtFirst, ShownAt(m, background));
  EXPECT_GT(titleAtFirst, 100);
  std::vector<int> expected(frmStart::kOptions, 0);
  expected[4] = 1;  // the hovered option in its over look
  EXPECT_EQ(looksAtLast, expected);
}

TEST_F(MenuTest, ExitUnloadsTheMenu) {
  frmStart& m = OpenMenu();
  m.HoverIndex = 10;
  m.Form_MouseUp(1, 0, 0, 0);
  EXPECT_EQ(tk::Find<frmStart>(), nullptr);
}

// A kiosk ends only on the exit option held down for 3 seconds, with a ring
// filling over it; a shorter press, a click and the window manager's close
// (its close button and Alt+F4 alike) do nothing.
TEST_F(MenuTest, KioskEndsOnlyOnTheExitHeldThreeSeconds) {
  tk::SetKiosk(true);
  frmStart& m = OpenMenu();
  TakePlayed();
  const int exit = 10;
  const tk::Rect tile = m.OptionRect[exit];
  int ringAtHalf = 0;
  const double start = pump.Now();
  pump.At(start + 1.5, [&] {
    ringAtHalf = CountColour(m.Image(), {255, 255, 255}, tile.Left, tile.Top,
                             tile.Left + tile.Width, tile.Top + tile.Height);
  });
  pump.At(start + 2.9, [&] { m.Form_MouseUp(1, 0, 0, 0); });
  m.HoverIndex = exit;
  m.Form_MouseDown(1, 0, 0, 0);
  EXPECT_NEAR(pump.Now() - start, 2.9, 0.05);
  EXPECT_GT(ringAtHalf, 50);
  EXPECT_EQ(tk::Find<frmStart>(), &m);
  EXPECT_EQ(CountColour(m.Image(), {255, 255, 255}, tile.Left, tile.Top, tile.Left + tile.Width,
                        tile.Top + tile.Height),
            0);
  m.Form_MouseUp(1, 0, 0, 0);
  m.Widget()->close();
  tk::CollectUnloadedForms();
  EXPECT_EQ(tk::Find<frmStart>(), &m);
  EXPECT_TRUE(TakePlayed().empty());

  const double again = pump.Now();
  m.Form_MouseDown(1, 0, 0, 0);
  EXPECT_NEAR(pump.Now() - again, 3.0, 0.05);
  EXPECT_EQ(tk::Find<frmStart>(), nullptr);
  EXPECT_EQ(sound.played, std::vector<std::string>{DataPath + "Option.wav"});
  tk::SetKiosk(false);
  tk::SetFullScreen(false);
}

TEST_F(MenuTest, ScreenGuardWarnsOnlyWhenTheScreenIsTooSmall) {
  struct Case {
    int w, h;
    bool warns;
  } cases[] = {{800, 600, false}, {1024, 768, false}, {1024, 576, true}, {799, 600, true}};
  for (const Case& c : cases) {
    boxes.clear();
    tk::SetScreenMetrics([c] { return tk::ScreenMetrics{c.w * 15.0, c.h * 15.0, 15, 15}; });
    CheckScreenResolution();
    EXPECT_EQ(boxes.size(), c.warns ? 1u : 0u) << c.w << "x" << c.h;
  }
  EXPECT_EQ(boxes.at(0),
            "800x600|Please set the screen to minimum 800 x 600 mode\r\n"
            "Zorvik is optimized for screen size 800x600 \r\n"
            " and will not execute for other settings.\r\n"
            "Contact your software dealer for more information.");
}

TEST_F(MenuTest, MinimisedMenuLaysOutNothingAndWarnsAgainOnRestore) {
  tk::SetScreenMetrics([] { return tk::ScreenMetrics{1024 * 15.0, 576 * 15.0, 15, 15}; });
  frmStart& m = OpenMenu();
  EXPECT_EQ(boxes.size(), 1u);
  m.Minimize();
  QCoreApplication::processEvents();
  if (m.IsMinimized()) m.Form_Resize();  // nothing while minimised
  EXPECT_EQ(boxes.size(), 1u);
  m.Restore();
  QCoreApplication::processEvents();
  m.Form_Resize();
  EXPECT_GE(boxes.size(), 2u);
}

}  // namespace

namespace {

// A mouse move that says the pointer is where it rested (the window came
// under it) or one pixel on, over swatch k of the colours window.
void MoveOverSwatch(frmClr& c, int k, int nudge) {
  const QPoint local = c.Swatch[k]->Widget()->geometry().center() - c.Pic.Widget()->pos();
  const QPoint global = QCursor::pos() + QPoint(nudge, 0);
  QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(c.Pic.Widget(), &move);
}

// From the keys the lit option moves in the keyboard's order and opens on
// Return; the window it opens takes no hover from a pointer that has not
// moved since, while one opened by the mouse does.
TEST_F(MenuTest, KeysLightAndOpenOptionsAndTheirWindowWaitsForThePointerToMove) {
  frmStart& m = OpenMenu();
  ASSERT_EQ(m.HoverIndex, 0);
  const int colours = 4;
  while (m.HoverIndex != colours) QTest::keyClick(m.Widget(), Qt::Key_Tab);
  EXPECT_EQ(LookOf(m, colours), 1);
  QTest::keyClick(m.Widget(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(m.HoverIndex, frmStart::KeyOrder()[2]);
  // The option left of the counting one on the scene.
  QTest::keyClick(m.Widget(), Qt::Key_Left);
  EXPECT_EQ(m.HoverIndex, colours);
  TakePlayed();
  QTest::keyClick(m.Widget(), Qt::Key_Return);
  frmClr* c = tk::Find<frmClr>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(Played(DataPath + "Option.wav"));
  MoveOverSwatch(*c, 5, 0);
  EXPECT_EQ(c->HoverSwatch, -1);
  MoveOverSwatch(*c, 5, 1);
  EXPECT_EQ(c->HoverSwatch, 5);
  c->Unload();
  tk::CollectUnloadedForms();

  m.HoverIndex = colours;
  m.Form_MouseUp(1, 0, 0, 0);
  c = tk::Find<frmClr>();
  ASSERT_NE(c, nullptr);
  MoveOverSwatch(*c, 6, 0);
  EXPECT_EQ(c->HoverSwatch, 6);
}

// The arrows go where they point on the scene and stay at its edge; from
// any option they reach every other.
TEST_F(MenuTest, ArrowsLightTheOptionThatLiesTheirWay) {
  frmStart& m = OpenMenu();
  enum { ABC, N123, NUMB, OTH, COL, BDY, VEG, ANI, OZ, QMRK, EXIT, WORD };
  struct Move {
    int from;
    Qt::Key key;
    int to;
  } moves[] = {
      {ABC, Qt::Key_Left, N123}, {ABC, Qt::Key_Down, EXIT},  {ABC, Qt::Key_Up, OTH},
      {ABC, Qt::Key_Right, ABC}, {NUMB, Qt::Key_Left, COL},  {NUMB, Qt::Key_Down, OZ},
      {WORD, Qt::Key_Up, ANI},   {WORD, Qt::Key_Down, QMRK}, {QMRK, Qt::Key_Left, QMRK},
  };
  for (const Move& mv : moves) {
    m.HoverIndex = mv.from;
    QTest::keyClick(m.Widget(), mv.key);
    EXPECT_EQ(m.HoverIndex, mv.to) << mv.from << " " << mv.key;
  }
  for (int start = 0; start < frmStart::kOptions; ++start) {
    std::set<int> reached{start};
    std::vector<int> todo{start};
    while (!todo.empty()) {
      const int k = todo.back();
      todo.pop_back();
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        if (const int j = m.OptionToward(k, dx, dy); j != -1 && reached.insert(j).second)
          todo.push_back(j);
    }
    EXPECT_EQ(reached.size(), size_t{frmStart::kOptions}) << start;
  }
}

// Held on Return, the exit ends a kiosk after 3 s; a let-go at 2.9 s does
// not, and neither does a let-go that a repeat follows at once, which is how
// a busy machine may report a key held down.
TEST_F(MenuTest, AKioskExitHeldOnReturnSeesThroughTheKeysRepeats) {
  tk::SetKiosk(true);
  frmStart& m = OpenMenu();
  const int exit = 10;
  m.HoverIndex = exit;
  double start = pump.Now();
  pump.At(start + 2.9, [&] { m.Form_KeyUp(tk::kKeyReturn, 0); });
  m.Form_KeyDown(tk::kKeyReturn, 0);
  EXPECT_EQ(tk::Find<frmStart>(), &m);
  EXPECT_NEAR(pump.Now() - start, 3.15, 0.05);

  start = pump.Now();
  for (double t = 0.5; t < 4; t += 0.04)
    pump.At(start + t, [&] { m.Form_KeyDown(tk::kKeyReturn, 0); });
  pump.At(start + 1.0, [&] { m.Form_KeyUp(tk::kKeyReturn, 0); });
  m.Form_KeyDown(tk::kKeyReturn, 0);
  EXPECT_EQ(tk::Find<frmStart>(), nullptr);
  EXPECT_NEAR(pump.Now() - start, 3.0, 0.05);
  tk::SetKiosk(false);
  tk::SetFullScreen(false);
}

}  // namespace
