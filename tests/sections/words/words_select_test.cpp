/*
 * Works the words window by clicks and key releases and checks the selected word, the page, the
 * picture and the sounds. A selection leads from a tile to a word, and from the word to files of
 * that name in the picture, sound and recording folders; tests create just the files they want
 * found. Played() empties the record as it returns it, so each check covers only what happened
 * since the last one. Pages and tiles count from 1, and tile 0 means that no word is selected.
 */
#include "WordsFixture.h"

namespace {

using Lines = std::vector<std::string>;

QColor Centre(const tk::PictureBox& box) {
  const QImage& img = box.Image();
  return img.pixelColor(img.width() / 2, img.height() / 2);
}
// The limits are loose because JPEG is lossy and pure red does not come back exactly.
bool ShowsRed(const tk::PictureBox& box) {
  const QColor c = Centre(box);
  return c.alpha() == 255 && c.red() > 200 && c.green() < 60;
}
// A cleared box is transparent, which tells it apart from one painted in a dark or plain colour.
bool IsCleared(const tk::PictureBox& box) {
  return Centre(box).alpha() == 0;
}

TEST_F(WordsTest, SelectingAWordShowsItsPictureSoundAndRecordings) {
  WriteLines(DataPath + "Words.txt", {"Cat.jpg1", "Dog.jpg1"});
  WritePicture(WordPath + "Cat.jpg", Qt::red, "JPG");
  Touch(SoundPath + "Cat.wav");
  // Only the H recording exists, so only the picSpk button may appear; picEng needs an E
  // recording.
  Touch(CommentPath + "HCat.wav");
  frmFtV& f = Open(1);

  ClickTile(f, 1);
  EXPECT_EQ(f.CurWord(), "Cat");
  EXPECT_EQ(Played(), (Lines{"Data/WrdChng.wav", "Waves/Sound/Cat.wav"}));
  EXPECT_TRUE(ShowsRed(f.picWord));
  EXPECT_TRUE(f.Label1[0]->Border());
  EXPECT_EQ(f.Label1[0]->ForeColor(), tk::RGB(255, 255, 0));
  EXPECT_TRUE(f.picSpk.Visible());
  EXPECT_FALSE(f.picEng.Visible());

  ClickTile(f, 2);  // no picture, no sounds
  EXPECT_EQ(Played(), (Lines{"Data/WrdChng.wav"}));
  EXPECT_TRUE(IsCleared(f.picWord));
  EXPECT_FALSE(f.Label1[0]->Border());
  EXPECT_EQ(f.Label1[0]->ForeColor(), tk::RGB(255, 255, 255));
  EXPECT_FALSE(f.picSpk.Visible());

  ClickTile(f, 1);
  Played();
  // Wiping the box first means that red seen after the second click can only come from a new
  // painting.
  f.picWord.Cls();
  ClickTile(f, 1);  // the same tile again: no change sound, the word and picture again
  EXPECT_EQ(Played(), (Lines{"Waves/Sound/Cat.wav"}));
  EXPECT_TRUE(ShowsRed(f.picWord));
  EXPECT_TRUE(f.Label1[0]->Border());
}

TEST_F(WordsTest, DownAndUpMoveByWordAcrossPagesAndAroundTheList) {
  WriteNumberedWords(25);  // pages of 12, 12 and 1
  frmFtV& f = Open(0);
  const struct {
    // Pointers to members let the table name a button before a form is at hand.
    tk::Image frmFtV::*button;
    int fromPage, fromTile, page, tile;
  } steps[] = {
      {&frmFtV::picDown, 1, 0, 1, 1},  // no word selected: the page's first
      {&frmFtV::picDown, 1, 1, 1, 2},
      {&frmFtV::picDown, 1, 12, 2, 1},  // last of a page: first of the next
      {&frmFtV::picDown, 3, 1, 1, 1},   // last of the list: the first
      {&frmFtV::picUp, 1, 1, 3, 1},     // first of the list: the last
      {&frmFtV::picUp, 2, 1, 1, 12},    // first of a page: last of the one before
      {&frmFtV::picUp, 2, 5, 2, 4},
      {&frmFtV::picUp, 2, 0, 1, 12},  // no word selected: last of the page before
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << s.fromPage << "/" << s.fromTile);
    // Reach the starting place: page, then tile (0 leaves none selected).
    while (f.CurPage() != s.fromPage) Click(*f.picNext);
    if (s.fromTile)
      ClickTile(f, s.fromTile);
    else if (f.CurTile()) {
      // Turning a page drops the selection, so going forward and back ends on the same page with
      // no tile selected. The last step needs this: the step before it leaves page 2, tile 4
      // selected.
      Click(*f.picNext);
      Click(*f.picPrev);
    }
    // Stops here if the starting place was not reached, since the result of the step would then
    // mean nothing.
    ASSERT_EQ(f.CurTile(), s.fromTile);
    Click(f.*s.button);
    EXPECT_EQ(f.CurPage(), s.page);
    EXPECT_EQ(f.CurTile(), s.tile);
    // Turns page and tile into a list index: page 2, tile 4 gives 12 + 4 - 1 = 15, which is
    // "Word16".
    EXPECT_EQ(f.CurWord(), DisplayOf(f.Entries()[(s.page - 1) * 12 + s.tile - 1]));
  }
}

TEST_F(WordsTest, PageButtonsWrapTickAndLeaveNoWordSelected) {
  WriteNumberedWords(25);
  frmFtV& f = Open(0);
  ClickTile(f, 3);
  Played();
  Click(*f.picNext);
  EXPECT_EQ(f.CurPage(), 2);
  EXPECT_EQ(f.CurTile(), 0);
  EXPECT_EQ(f.CurWord(), "");
  EXPECT_FALSE(f.Label1[2]->Border());
  // The second sound comes from losing the selected word. The later turns start with nothing
  // selected and only tick.
  EXPECT_EQ(Played(), (Lines{"Data/tick.wav", "Data/WrdChng.wav"}));
  EXPECT_EQ(f.Label1[0]->Caption(), "Word13");
  Click(*f.picNext);
  Click(*f.picNext);
  EXPECT_EQ(f.CurPage(), 1);
  Click(*f.picPrev);
  EXPECT_EQ(f.CurPage(), 3);
  EXPECT_EQ(Played(), (Lines{"Data/tick.wav", "Data/tick.wav", "Data/tick.wav"}));
  // The arrow keys do the same.
  KeyUp(f, Qt::Key_Right);
  EXPECT_EQ(f.CurPage(), 1);
  KeyUp(f, Qt::Key_Left);
  EXPECT_EQ(f.CurPage(), 3);
  // Page 3 holds one word and none is selected, so Down takes tile 1; Up then crosses back to the
  // last tile of page 2.
  KeyUp(f, Qt::Key_Down);
  EXPECT_EQ(f.CurTile(), 1);
  KeyUp(f, Qt::Key_Up);
  EXPECT_EQ(f.CurPage(), 2);
  EXPECT_EQ(f.CurTile(), 12);
}

TEST_F(WordsTest, LetterKeysSeekAndStepThroughWordsOfThatLetter) {
  WriteLines(DataPath + "Words.txt", {"Bat.jpg1", "Bear.jpg1", "Cat.jpg1"});
  frmFtV& f = Open(1);
  // The presses build on one another. A repeated letter goes to the next match and wraps after the
  // last, a new letter goes to its first match, Shift makes no difference, and a letter without a
  // match keeps the selection.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* word;
  } presses[] = {
      {Qt::Key_B, Qt::NoModifier, "Bat"},    {Qt::Key_B, Qt::NoModifier, "Bear"},
      {Qt::Key_B, Qt::NoModifier, "Bat"},    {Qt::Key_C, Qt::NoModifier, "Cat"},
      {Qt::Key_B, Qt::ShiftModifier, "Bat"}, {Qt::Key_B, Qt::ShiftModifier, "Bear"},
      {Qt::Key_Z, Qt::NoModifier, "Bear"},  // no word begins with Z
  };
  for (const auto& p : presses) {
    KeyUp(f, p.key, p.mods);
    EXPECT_EQ(f.CurWord(), p.word);
  }
}

TEST_F(WordsTest, SeekShowsALaterPageAndNeverFindsALowerCaseEntry) {
  // The list is apple at index 0, the Dogs at 1 to 13 and Zebra at 14. Index 14 is page 2, tile 3,
  // and the first Dog at index 1 is page 1, tile 2.
  Lines lines{"apple.jpg2"};
  for (int i = 1; i <= 13; ++i) lines.push_back("Dog" + Two(i) + ".jpg1");
  lines.push_back("Zebra.jpg1");
  WriteLines(DataPath + "Words.txt", lines);
  frmFtV& f = Open(0);

  // The A key seeks a capital, which does not match "apple": nothing is selected and nothing
  // sounds.
  KeyUp(f, Qt::Key_A);
  EXPECT_EQ(f.CurTile(), 0);
  EXPECT_TRUE(Played().empty());

  f.SeekAlpha("Z");
  EXPECT_EQ(f.CurPage(), 2);
  EXPECT_EQ(f.CurTile(), 3);
  EXPECT_EQ(f.CurWord(), "Zebra");
  f.SeekAlpha("D");  // the first D of the list, back on page 1
  EXPECT_EQ(f.CurPage(), 1);
  EXPECT_EQ(f.CurTile(), 2);
}

TEST_F(WordsTest, PronunciationButtonsAndKeys) {
  WriteLines(DataPath + "Words.txt", {"Cat.jpg1"});
  Touch(CommentPath + "HCat.wav");
  frmFtV& f = Open(1);
  ClickTile(f, 1);
  Played();
  const std::string hindi = "Waves/Comment/HCat.wav";
  // KeyUp sends a release alone, while keyClick sends press and release; key 1 answers both, hence
  // two sounds. The English button asks for its file even though none was created, whereas key 2
  // stays silent without one.
  const struct {
    const char* what;
    std::function<void()> act;
    Lines sounds;
  } cases[] = {
      {"Hindi button", [&] { Click(f.picSpk); }, {hindi}},
      {"English button", [&] { Click(f.picEng); }, {"Waves/Comment/ECat.wav"}},
      {"1 released", [&] { KeyUp(f, Qt::Key_1); }, {hindi}},
      {"keypad 1 released", [&] { KeyUp(f, Qt::Key_1, Qt::KeypadModifier); }, {hindi}},
      {"1 typed and released", [&] { QTest::keyClick(f.Widget(), Qt::Key_1); }, {hindi, hindi}},
      {"keypad 1 typed",
       [&] { QTest::keyPress(f.Widget(), Qt::Key_1, Qt::KeypadModifier); },
       {hindi}},
      {"2 without a recording", [&] { QTest::keyClick(f.Widget(), Qt::Key_2); }, {}},
      {"keypad 2 without one", [&] { KeyUp(f, Qt::Key_2, Qt::KeypadModifier); }, {}},
      {"keypad 3", [&] { KeyUp(f, Qt::Key_3, Qt::KeypadModifier); }, {}},
      {"F1", [&] { KeyUp(f, Qt::Key_F1); }, {}},
  };
  for (const auto& c : cases) {
    c.act();
    EXPECT_EQ(Played(), c.sounds) << c.what;
  }
  EXPECT_EQ(f.CurTile(), 1);
}

// A presentation lets events run while it waits; input that comes then is dropped.
TEST_F(WordsTest, InputWhileBusyIsDroppedAndClosingRefused) {
  WriteNumberedWords(25);
  frmFtV& f = Open(0);
  // Starting from true means the later check passes only if Unload really ran and refused.
  bool ran = false, unloaded = true;
  pump.AtPass(1, [&] {
    ran = true;
    ClickTile(f, 5);
    Click(f.picDown);
    Click(f.picUp);
    Click(*f.picNext);
    Click(*f.picPrev);
    KeyUp(f, Qt::Key_Down);
    KeyUp(f, Qt::Key_Right);
    // The entries all begin with W, so this key would move the selection if it were not dropped.
    KeyUp(f, Qt::Key_W);
    KeyUp(f, Qt::Key_Escape);
    unloaded = f.Unload();
  });
  ClickTile(f, 1);  // waits after its change sound
  ASSERT_TRUE(ran);
  EXPECT_FALSE(unloaded);
  EXPECT_TRUE(f.Loaded());
  EXPECT_EQ(f.CurPage(), 1);
  EXPECT_EQ(f.CurTile(), 1);
  EXPECT_EQ(Played(), (Lines{"Data/WrdChng.wav"}));
  // Once idle, Escape closes.
  KeyUp(f, Qt::Key_Escape);
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(Played(), (Lines{"Data/NumOut.wav"}));
}

// Entries that would name a file outside their folder keep their tiles, empty:
// no word, no picture, and nothing is looked up or played.
TEST_F(WordsTest, EntriesReachingOutsideTheirFolderShowAndPlayNothing) {
  // These are the entries once the category digit is gone. The last one leaves ".." as its word
  // when its final four characters are cut.
  const Lines entries{"../Evil.jpg",   "sub/Evil.jpg", "..\\Evil.jpg",
                      "/tmp/Evil.jpg", "Ev\til.jpg",   "..jpg1"};
  Lines lines;
  for (const std::string& e : entries) lines.push_back(e + "1");
  WriteLines(DataPath + "Words.txt", lines);
  for (const std::string& e : entries) {
    const std::string w = DisplayOf(e);
    if (e[0] == '/') continue;
    // Files are put where the joined paths lead, so a blank tile cannot be explained by a missing
    // file. The absolute path is left out of this.
    WritePicture(WordPath + e, Qt::red, "JPG");
    Touch(SoundPath + w + ".wav");
    Touch(CommentPath + "H" + w + ".wav");
  }
  frmFtV& f = Open(1);
  for (int j = 1; j <= static_cast<int>(entries.size()); ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(f.Label1[j - 1]->Caption(), "");
    ClickTile(f, j);
    EXPECT_TRUE(IsCleared(f.picWord));
    EXPECT_FALSE(f.picSpk.Visible());
    KeyUp(f, Qt::Key_1);
    Click(f.picSpk);
    // Selecting an empty tile still makes the change sound; the key and the button add nothing to
    // it.
    EXPECT_EQ(Played(), (Lines{"Data/WrdChng.wav"}));
  }
}

}  // namespace
