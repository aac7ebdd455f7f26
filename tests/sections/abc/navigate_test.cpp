#include "AbcFixture.h"

namespace {

TEST_F(AbcTest, StepsRunRoundTheAlphabetFromTheStartingZ) {
  struct Case {
    const char* name;
    std::function<void(frmAbc&)> step;
    std::vector<std::string> letters;  // shown after each step, starting from a fresh window
  };
  const std::vector<Case> cases = {
      {"next button", [](frmAbc& f) { Click(*f.picNext); }, {"A", "B"}},
      {"previous button", [](frmAbc& f) { Click(*f.picPrev); }, {"Y", "X"}},
      {"Down key", [](frmAbc& f) { KeyUp(f, Qt::Key_Down); }, {"A", "B"}},
      {"Up key", [](frmAbc& f) { KeyUp(f, Qt::Key_Up); }, {"Y", "X"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmAbc& f = Open();
    for (const std::string& letter : c.letters) {
      c.step(f);
      EXPECT_EQ(f.CurLetter(), letter);
    }
    f.Unload();
    tk::CollectUnloadedForms();
  }
  frmAbc& f = Open();
  KeyUp(f, Qt::Key_A);
  Click(*f.picPrev);
  EXPECT_EQ(f.CurLetter(), "Z");
  Click(*f.picNext);
  EXPECT_EQ(f.CurLetter(), "A");
}

TEST_F(AbcTest, LetterKeysJumpWhateverTheShiftAndOtherKeysDoNothing) {
  frmAbc& f = Open();
  KeyUp(f, Qt::Key_M);
  EXPECT_EQ(f.CurLetter(), "M");
  KeyUp(f, Qt::Key_Q, Qt::ShiftModifier);
  EXPECT_EQ(f.CurLetter(), "Q");
  sound.played.clear();
  for (Qt::Key k : {Qt::Key_5, Qt::Key_F1, Qt::Key_Comma, Qt::Key_Left, Qt::Key_Right,
                    Qt::Key_Space, Qt::Key_Return})
    KeyUp(f, k);
  EXPECT_EQ(f.CurLetter(), "Q");
  EXPECT_TRUE(sound.played.empty());
  ExpectWritten(f.Picture1, *f.CapWriter, kCapitalBoard.writingGuides, "Q");
}

// Everything guarded is dropped while a letter is written; the close is
// refused too, and a word picture, the switches and the auto button still act.
TEST_F(AbcTest, GuardedInputsAreDroppedWhileALetterIsWritten) {
  frmAbc& f = Open();
  bool busyThen = false, unloadRefused = false;
  pump.AtPass(5, [&] {
    busyThen = f.Busy();
    KeyUp(f, Qt::Key_C);
    KeyUp(f, Qt::Key_Down);
    KeyUp(f, Qt::Key_Up);
    KeyUp(f, Qt::Key_Escape);
    Click(*f.Label1[3]);
    Click(*f.picNext);
    Click(*f.picPrev);
    Click(f.picClose);
    Click(f.Picture1);
    f.TmrAuto_Timer();
    unloadRefused = !f.Unload();
    Click(*f.picAuto);
  });
  Click(*f.Label1[1]);
  EXPECT_TRUE(busyThen);
  EXPECT_TRUE(unloadRefused);
  EXPECT_TRUE(f.Loaded());
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.CurLetter(), "B");
  EXPECT_EQ(sound.played, (std::vector<std::string>{Data("AbcChng.wav"), Wave("B.wav")}));
  ExpectWritten(f.Picture1, *f.CapWriter, kCapitalBoard.writingGuides, "B");
  // The auto button is not guarded: its flag is applied as the presentation ends.
  EXPECT_TRUE(f.AutoOn());
  EXPECT_TRUE(f.TmrAuto->Enabled());
}

TEST_F(AbcTest, EscapeClosesAnIdleWindowWithTheCloseSound) {
  frmAbc& f = Open();
  Click(*f.Label1[1]);
  sound.played.clear();
  KeyUp(f, Qt::Key_Escape);
  EXPECT_EQ(sound.played, std::vector<std::string>{Data("NumOut.wav")});
  EXPECT_EQ(tk::Find<frmAbc>(), nullptr);
  EXPECT_FALSE(f.Visible());
}

// The busy flag is clear in the short wait after the writing; a close there
// unloads the window, and the presentation stops instead of going on in it.
TEST_F(AbcTest, AClosingWindowShowsNothingMoreOfThePresentation) {
  Touch(Wave("Ball.wav"));
  WriteWords({"B Ball.png"});
  frmAbc& f = Open();
  std::function<void()> closeWhenIdle = [&] {
    if (f.Busy())
      pump.AtPass(1, closeWhenIdle);
    else
      KeyUp(f, Qt::Key_Escape);
  };
  pump.AtPass(1, closeWhenIdle);
  Click(*f.Label1[1]);
  EXPECT_EQ(tk::Find<frmAbc>(), nullptr);
  EXPECT_EQ(sound.played,
            (std::vector<std::string>{Data("AbcChng.wav"), Wave("B.wav"), Data("NumOut.wav")}));
  EXPECT_FALSE(f.TmrAuto->Enabled());
}

TEST_F(AbcTest, AutoPlayCyclesFromZToAWithoutTheChangeSound) {
  frmAbc& f = Open();
  KeyUp(f, Qt::Key_Y);
  Click(*f.picAuto);
  EXPECT_TRUE(f.picAuto->Border());
  EXPECT_TRUE(f.TmrAuto->Enabled());
  bool timerOffWhileWriting = false;
  pump.AtPass(5, [&] { timerOffWhileWriting = !f.TmrAuto->Enabled(); });
  sound.played.clear();
  for (const char* letter : {"Z", "A", "B"}) {
    f.TmrAuto_Timer();
    EXPECT_EQ(f.CurLetter(), letter);
    // Switched on again as the presentation ends: the next tick is 1500 ms later.
    EXPECT_TRUE(f.TmrAuto->Enabled());
  }
  EXPECT_TRUE(timerOffWhileWriting);
  EXPECT_EQ(sound.played, (std::vector<std::string>{Wave("Z.wav"), Wave("A.wav"), Wave("B.wav")}));
  Click(*f.picAuto);
  EXPECT_FALSE(f.picAuto->Border());
  EXPECT_FALSE(f.TmrAuto->Enabled());
}

TEST_F(AbcTest, ClickingABoardBeforeAnyLetterWritesTheStartingZ) {
  frmAbc& f = Open();
  Click(f.Picture1);
  ExpectWritten(f.Picture1, *f.CapWriter, kCapitalBoard.writingGuides, "Z");
  EXPECT_TRUE(sound.played.empty());
  EXPECT_EQ(f.CurLetter(), "Z");
  EXPECT_FALSE(f.Busy());
}

TEST_F(AbcTest, CaseSwitchesShowAndWriteOrHideTheirBoards) {
  frmAbc& f = Open();
  KeyUp(f, Qt::Key_D);
  EXPECT_TRUE(
      InkDots(f.Picture2.Image(), *f.SmallWriter).empty());  // hidden boards are not written
  Click(*f.chkCase[1]);
  EXPECT_TRUE(f.Picture2.Visible());
  EXPECT_EQ(f.chkCase[1]->Caption(), "Hide small");
  ExpectWritten(f.Picture2, *f.SmallWriter, kSmallBoard.writingGuides, "d");
  Click(*f.chkCase[0]);
  EXPECT_FALSE(f.Picture1.Visible());
  EXPECT_EQ(f.chkCase[0]->Caption(), "Show CAP");
  f.Picture1.Cls();
  Click(*f.chkCase[0]);
  EXPECT_TRUE(f.Picture1.Visible());
  ExpectWritten(f.Picture1, *f.CapWriter, kCapitalBoard.writingGuides, "D");

  // While a letter is written the switches show and hide, and write nothing.
  pump.AtPass(5, [&] {
    f.chkCase[1]->SetValue(0);
    f.chkCase[1]->SetValue(1);
  });
  Click(f.Picture1);
  EXPECT_TRUE(f.Picture2.Visible());
  EXPECT_FALSE(f.Busy());
  f.Picture2.Cls();
  Click(*f.Label1[4]);
  ExpectWritten(f.Picture2, *f.SmallWriter, kSmallBoard.writingGuides, "e");
}

TEST_F(AbcTest, AClickOnTheFreeWindowFinishesTheWritingAtOnce) {
  frmAbc& f = Open();
  const double t0 = pump.Now();
  Click(f.Picture1);
  const double whole = pump.Now() - t0;
  f.Picture1.Cls();
  pump.AtPass(3, [&] { QTest::mouseClick(f.Widget(), Qt::LeftButton, {}, QPoint(400, 30)); });
  const double t1 = pump.Now();
  Click(f.Picture1);
  EXPECT_LT(pump.Now() - t1, whole / 5);
  ExpectWritten(f.Picture1, *f.CapWriter, kCapitalBoard.writingGuides, "Z");
}

TEST_F(AbcTest, AClickOnTheFreeWindowFinishesBothBoardsOfTheLetterAtOnce) {
  frmAbc& f = Open();
  Click(*f.chkCase[1]);  // both boards shown
  const auto presentB = [&] {
    const double t = pump.Now();
    Click(*f.Label1[1]);
    return pump.Now() - t;
  };
  const double whole = presentB();
  ASSERT_GT(whole, 0.5);
  double clickedAt = 0;
  pump.AtPass(3, [&] {
    clickedAt = pump.Now();
    QTest::mouseClick(f.Widget(), Qt::LeftButton, {}, QPoint(400, 30));
  });
  presentB();
  // Only the pause before the first word is left after the click.
  EXPECT_NEAR(pump.Now() - clickedAt, 0.1, 0.01);
  ExpectWritten(f.Picture1, *f.CapWriter, kCapitalBoard.writingGuides, "B");
  ExpectWritten(f.Picture2, *f.SmallWriter, kSmallBoard.writingGuides, "b");
  // The next presentation is written at its pace again.
  EXPECT_NEAR(presentB(), whole, 1e-6);
}

TEST_F(AbcTest, BoardsAndWordPicturesLookPressedWhileHeld) {
  frmAbc& f = Open();
  const QRgb dark = qRgb(0, 0, 0), back = qRgb(160, 0, 48);
  const QPoint leftEdge(0, f.picIcon[2]->Image().height() / 2);
  QTest::mousePress(f.picIcon[2]->Widget(), Qt::LeftButton);
  EXPECT_EQ(f.picIcon[2]->Image().pixel(leftEdge), dark);
  QTest::mouseRelease(f.picIcon[2]->Widget(), Qt::LeftButton);
  EXPECT_EQ(f.picIcon[2]->Image().pixel(leftEdge), back);
  // A board's release is also its click, which rewrites it under the hover border.
  QTest::mousePress(f.Picture1.Widget(), Qt::LeftButton);
  EXPECT_EQ(f.Picture1.Image().pixel(leftEdge), dark);
  QTest::mouseRelease(f.Picture1.Widget(), Qt::LeftButton);
  EXPECT_EQ(f.Picture1.Image().pixel(leftEdge), qRgb(200, 200, 210));
  QTest::mousePress(f.picNext->Widget(), Qt::LeftButton);
  EXPECT_TRUE(f.picNext->Border());
  QTest::mouseRelease(f.picNext->Widget(), Qt::LeftButton);
  EXPECT_FALSE(f.picNext->Border());
}

}  // namespace
