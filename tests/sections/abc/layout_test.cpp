/*
 * Pins the alphabet window before anyone has pressed anything: the place and size of its controls
 * and writers, then its opening colours, captions and switches, with and without a background
 * picture. Expected places stand in a table of rows that ExpectAt checks one by one. They hold
 * only for a window 12000 by 9000 units large, so the first test asserts that scale before it
 * compares any place.
 */
#include "AbcFixture.h"

namespace {

// Borrows both pointers, so a row is good only while the window and the name's string live.
struct Place {
  const char* name;
  const tk::Control* control;
  double left, top;
};

void ExpectAt(const Place& p) {
  // Each row is checked by the same two lines below, so the trace tells which control is out of
  // place.
  SCOPED_TRACE(p.name);
  EXPECT_NEAR(p.control->Left(), p.left, 0.01);
  EXPECT_NEAR(p.control->Top(), p.top, 0.01);
}

TEST_F(AbcTest, EveryControlLandsWhereTheLayoutTableSays) {
  frmAbc& f = Open();
  ASSERT_FLOAT_EQ(f.ScaleWidth(), 12000);
  ASSERT_FLOAT_EQ(f.ScaleHeight(), 9000);
  // Fatal if wrong, since the loop below reads Label1[0] to Label1[25].
  ASSERT_EQ(f.Label1.size(), 26u);
  const Place places[] = {
      {"chkCase(0)", f.chkCase[0].get(), 10905, 8025},
      {"chkCase(1)", f.chkCase[1].get(), 10905, 7050},
      {"picMain", &f.picMain, 4057.5, 1290},
      {"Picture1", &f.Picture1, 2122.5, 1290},
      {"Picture2", &f.Picture2, 2122.5, 4095},
      {"picIcon(0)", f.picIcon[0].get(), 9622.5, 1290},
      {"picIcon(1)", f.picIcon[1].get(), 9622.5, 2444.25},
      {"picIcon(2)", f.picIcon[2].get(), 9622.5, 3598.5},
      {"picIcon(3)", f.picIcon[3].get(), 9622.5, 4752.75},
      {"picIcon(4)", f.picIcon[4].get(), 9622.5, 5907},
      {"picClose", &f.picClose, 11400, 120},
      {"picPrev", f.picPrev.get(), 120, 8400},
      {"picAuto", f.picAuto.get(), 720, 8280},
      {"picNext", f.picNext.get(), 1440, 8400},
  };
  for (const Place& p : places) ExpectAt(p);
  for (int i = 0; i < 26; ++i) {
    const std::string name = "Label1(" + std::to_string(i) + ")";
    // Two columns of 13 letters: for i = 14, "O", the label stands at left 705 and top 360 + 605 *
    // 1 = 965.
    ExpectAt({name.c_str(), f.Label1[i].get(), i < 13 ? 120.0 : 705.0, 360.0 + 605 * (i % 13)});
    EXPECT_EQ(f.Label1[i]->Caption(), std::string(1, char('A' + i)));
  }
  for (auto& icon : f.picIcon) {
    // The boxes stand 1154.25 apart, so a height of 1083 leaves 71.25 between one and the next.
    EXPECT_NEAR(icon->Width(), 1011.75, 0.01);
    EXPECT_NEAR(icon->Height(), 1083, 0.01);
  }
  // The word band below the big picture, clear of the buttons on both sides.
  const clsAlpha& w = *f.WordWriter;
  EXPECT_FLOAT_EQ(w.AHeight(), 1290);
  // The practice sheets take the word line's height from its style.
  EXPECT_FLOAT_EQ(w.AHeight(), kAlphabetWordLine.height);
  EXPECT_FLOAT_EQ(w.ATop(), 7350);
  EXPECT_FLOAT_EQ(w.AYMargin(), 7350);
  EXPECT_FLOAT_EQ(w.Left(), 1950);
  EXPECT_FLOAT_EQ(w.Left() + w.Width(), 10050);
  // This is 1290 * 2 / 5.5, the ratio the boards' glyph boxes keep below.
  EXPECT_NEAR(w.AWidth(), 469.09, 0.01);
  EXPECT_FLOAT_EQ(w.AXMargin(), 64.5);
  EXPECT_FLOAT_EQ(w.Speed(), 0);
  EXPECT_EQ(w.DrawWidth(), 2);
  EXPECT_EQ(w.DrawColor(), tk::RGB(0, 255, 255));
  EXPECT_LT(f.picNext->Left() + f.picNext->Width(), w.Left());
  EXPECT_GT(f.chkCase[1]->Left(), w.Left() + w.Width());
  // The boards' glyph boxes fill their height but for 240 twips each side.
  struct Board {
    const clsAlpha* writer;
    float height;
  };
  for (const Board& b : {Board{f.CapWriter.get(), 2175}, Board{f.SmallWriter.get(), 2415}}) {
    EXPECT_FLOAT_EQ(b.writer->AHeight(), b.height);
    EXPECT_FLOAT_EQ(b.writer->ATop(), 240);
    EXPECT_FLOAT_EQ(b.writer->AYMargin(), 240);
    EXPECT_NEAR(b.writer->AWidth(), b.height * 2 / 5.5, 0.01);
    EXPECT_FLOAT_EQ(b.writer->AXMargin(), 0);
    EXPECT_FLOAT_EQ(b.writer->Width(), 1695);
    EXPECT_FLOAT_EQ(b.writer->Speed(), 5);
    EXPECT_EQ(b.writer->DrawWidth(), 8);
  }
  EXPECT_EQ(f.CapWriter->PictBox(), &f.Picture1);
  EXPECT_EQ(f.SmallWriter->PictBox(), &f.Picture2);
  // The word is written on the window itself, not in a picture box.
  EXPECT_EQ(f.WordWriter->PictBox(), static_cast<tk::Surface*>(&f));
}

TEST_F(AbcTest, OpensWithTheCapitalBoardOnlyAndNothingShownOrSaid) {
  WritePicture(Data("ScrABC.jpg"), Qt::darkGreen);
  frmAbc& f = tk::Get<frmAbc>();
  f.Show();
  EXPECT_TRUE(sound.played.empty());
  // Z is only the starting point and is not written yet; one step forward from it gives A.
  EXPECT_EQ(f.CurLetter(), "Z");
  EXPECT_FALSE(f.Busy());
  EXPECT_FALSE(f.AutoOn());
  EXPECT_FALSE(f.TmrAuto->Enabled());
  EXPECT_EQ(f.TmrAuto->Interval(), 1500);
  EXPECT_EQ(f.BackColor(), tk::RGB(160, 0, 48));
  EXPECT_FALSE(f.Picture().IsEmpty());

  EXPECT_EQ(f.chkCase[0]->Value(), 1);
  EXPECT_EQ(f.chkCase[1]->Value(), 0);
  EXPECT_EQ(f.chkCase[0]->Caption(), "Hide CAP");
  EXPECT_EQ(f.chkCase[1]->Caption(), "Show small");
  EXPECT_TRUE(f.Picture1.Visible());
  EXPECT_FALSE(f.Picture2.Visible());
  EXPECT_TRUE(InkDots(f.Picture1.Image(), *f.CapWriter).empty());
  EXPECT_TRUE(InkDots(f.Picture2.Image(), *f.SmallWriter).empty());

  // Label A alone opens in light yellow, so the loop leaves it out of the check for white.
  EXPECT_EQ(f.Label1[0]->ForeColor(), tk::RGB(255, 255, 192));
  for (int i = 0; i < 26; ++i) {
    const tk::Label& l = *f.Label1[i];
    SCOPED_TRACE(l.Caption());
    if (i > 0) {
      EXPECT_EQ(l.ForeColor(), tk::RGB(255, 255, 255));
    }
    EXPECT_TRUE(l.Visible());
    EXPECT_FALSE(l.FontBold());
    EXPECT_FALSE(l.Opaque());
    EXPECT_FALSE(l.Border());
    EXPECT_EQ(l.BackColor(), tk::RGB(0, 0, 255));
  }
  EXPECT_EQ(f.picMain.Tag, "");
  for (auto& icon : f.picIcon) EXPECT_EQ(icon->Tag, "");
}

// ScrABC.jpg is not written here as it is in the test above, and the window must open all the
// same.
TEST_F(AbcTest, OpensWithItsPlainColourWhenTheBackgroundIsMissing) {
  frmAbc& f = Open();
  EXPECT_TRUE(f.Picture().IsEmpty());
  EXPECT_TRUE(f.Visible());
}

}  // namespace
