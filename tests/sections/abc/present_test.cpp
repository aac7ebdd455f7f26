/*
 * Follows a letter's presentation from the word file to the screen: lines are picked by their
 * letter, up to five fill the small boxes, and the first is shown large, written out and spoken.
 * The fixture writes the word file and the pictures before a window opens, each picture in a
 * colour made from its name, so the middle pixel of a box tells which word it shows. A click on a
 * letter returns once the presentation has ended, so whatever must happen during the writing is
 * queued with pump.AtPass before the click. The last test holds the window's timing against the
 * media checker's.
 */
#include <map>

#include "AbcFixture.h"
#include "checker/LetterTiming.h"
#include "shell/MediaFiles.h"

namespace {

// Words for B (three, one with a sound), G (seven), none for K; lines of
// other letters, a small-letter line and a too-short line mixed in.
class PresentTest : public AbcTest {
 protected:
  void SetUp() override {
    AbcTest::SetUp();
    // B keeps Ball, Bus and Bell: "b bat.png" is the small-letter line and "B ab" the too-short
    // one. G has two words more than there are boxes, which shows the cut after five.
    WriteWords({"B Ball.png", "A Apple.png", "b bat.png", "B Bus.png", "B ab", "G G1.png",
                "G G2.png", "B Bell.png", "G G3.png", "G G4.png", "G G5.png", "G G6.png",
                "G G7.png"});
    for (const char* name :
         {"Ball", "Apple", "bat", "Bus", "Bell", "G1", "G2", "G3", "G4", "G5", "G6", "G7"})
      WritePicture(WordPath + name + ".png", Colour(name));
    // Only Ball gets a sound, so the other words show that a missing file is passed over in
    // silence.
    Touch(Wave("Ball.wav"));
  }
  static QColor Colour(const std::string& name) {
    // Only the hue, 0 to 359, depends on the name. The colour is opaque, so it can't be mistaken
    // for the 0 that Middle gives for an empty box.
    return QColor::fromHsv(static_cast<int>(std::hash<std::string>()(name) % 360), 200, 200);
  }
  static QRgb Rgb(const std::string& name) { return Colour(name).rgb(); }
};

std::vector<std::string> Tags(const frmAbc& f) {
  std::vector<std::string> out;
  for (auto& icon : f.picIcon) out.push_back(icon->Tag);
  return out;
}

// The word writer's ink in the band below the big picture: the written word.
int WordInk(const frmAbc& f) {
  // The area is the word writer's own band: left 1950 to right 10050, and top 7350 to 7350 + 1290
  // = 8640.
  return CountColour(f.Image(), *f.WordWriter, 1950, 7350, 10050, 8640);
}

TEST_F(PresentTest, ALetterShowsUpToFiveOfItsWordsInFileOrder) {
  struct Case {
    char letter;
    std::vector<std::string> tags;
  };
  const std::vector<Case> cases = {
      {'B', {"B Ball.png", "B Bus.png", "B Bell.png", "", ""}},
      {'G', {"G G1.png", "G G2.png", "G G3.png", "G G4.png", "G G5.png"}},
      {'K', {"", "", "", "", ""}},
  };
  // One window serves all the cases, so K, coming after G, also shows that the boxes, the big
  // picture and the word are emptied again.
  frmAbc& f = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    Click(*f.Label1[c.letter - 'A']);
    EXPECT_EQ(f.CurLetter(), std::string(1, c.letter));
    EXPECT_EQ(Tags(f), c.tags);
    for (size_t k = 0; k < 5; ++k)
      EXPECT_EQ(Middle(*f.picIcon[k]), c.tags[k].empty() ? 0u : Rgb(WordOf(c.tags[k])));
    // The first word large, written below it.
    EXPECT_EQ(f.picMain.Tag, c.tags[0]);
    EXPECT_EQ(Middle(f.picMain), c.tags[0].empty() ? 0u : Rgb(WordOf(c.tags[0])));
    if (c.tags[0].empty())
      EXPECT_EQ(WordInk(f), 0);
    else
      EXPECT_GT(WordInk(f), 0);
    // The letter is written whatever its words.
    ExpectWritten(f.Picture1, *f.CapWriter, kCapitalBoard.writingGuides, std::string(1, c.letter));
    EXPECT_FALSE(f.Busy());
  }
  EXPECT_EQ(f.LetterWords().size(), 0u);
  // Each case changes the letter, the first one from the starting Z, so each begins with the
  // change sound. G1 has no sound file and K no word, so nothing follows their letters.
  EXPECT_EQ(sound.played,
            (std::vector<std::string>{Data("AbcChng.wav"), Wave("B.wav"), Wave("Ball.wav"),
                                      Data("AbcChng.wav"), Wave("G.wav"), Data("AbcChng.wav"),
                                      Wave("K.wav")}));
}

TEST_F(PresentTest, TheChosenLabelIsHighlightedAndTheOldOneReleased) {
  frmAbc& f = Open();
  Click(*f.Label1[0]);
  const tk::Label& a = *f.Label1[0];
  EXPECT_TRUE(a.FontBold());
  EXPECT_EQ(a.ForeColor(), tk::RGB(0, 255, 255));
  EXPECT_TRUE(a.Border());
  EXPECT_TRUE(a.Opaque());
  Click(*f.Label1[1]);
  // "A" loses its light yellow for good.
  EXPECT_FALSE(a.FontBold());
  // It opened in (255, 255, 192) but goes back to the white of the other labels.
  EXPECT_EQ(a.ForeColor(), tk::RGB(255, 255, 255));
  EXPECT_FALSE(a.Border());
  EXPECT_FALSE(a.Opaque());
  EXPECT_TRUE(f.Label1[1]->Opaque());
}

TEST_F(PresentTest, TheShownLetterAgainIsRewrittenWithoutTheChangeSoundOrARead) {
  frmAbc& f = Open();
  Click(*f.Label1[1]);
  // If the file were read again, Bus would be the only word left in the boxes.
  WriteWords({"B Bus.png"});
  // Puts Bell in the big picture, so that Ball found there later must have been shown anew.
  f.picIcon_Click(2);
  // Wipes the board, so the ink checked at the end can only come from the second writing.
  f.Picture1.Cls();
  sound.played.clear();
  Click(*f.Label1[1]);
  EXPECT_EQ(sound.played, (std::vector<std::string>{Wave("B.wav"), Wave("Ball.wav")}));
  EXPECT_EQ(Tags(f), (std::vector<std::string>{"B Ball.png", "B Bus.png", "B Bell.png", "", ""}));
  EXPECT_EQ(f.picMain.Tag, "B Ball.png");
  EXPECT_TRUE(f.Label1[1]->Opaque());
  ExpectWritten(f.Picture1, *f.CapWriter, kCapitalBoard.writingGuides, "B");
}

TEST_F(PresentTest, WithAutoPlayOnALetterChangeMakesNoChangeSound) {
  frmAbc& f = Open();
  f.picAuto_Click();
  EXPECT_TRUE(f.picAuto->Border());
  Click(*f.Label1[1]);
  EXPECT_EQ(sound.played, (std::vector<std::string>{Wave("B.wav"), Wave("Ball.wav")}));
  // The timer is off while a letter is written, so here the presentation has switched it on again.
  EXPECT_TRUE(f.TmrAuto->Enabled());
}

TEST_F(PresentTest, WordPicturesShowLargeOnAClickEvenWhileALetterIsWritten) {
  frmAbc& f = Open();
  Click(*f.Label1[1]);
  sound.played.clear();
  Click(*f.picIcon[1]);
  EXPECT_EQ(f.picMain.Tag, "B Bus.png");
  EXPECT_EQ(Middle(f.picMain), Rgb("Bus"));
  EXPECT_TRUE(sound.played.empty());  // Bus has no sound file
  // An empty box empties the big picture and the word.
  Click(*f.picIcon[4]);
  EXPECT_EQ(f.picMain.Tag, "");
  EXPECT_EQ(Middle(f.picMain), 0u);
  EXPECT_EQ(WordInk(f), 0);

  bool busyThen = false;
  std::string shownThen;
  // Runs inside the click on G below. The boxes already hold G's words by then, so the third one
  // gives G3.
  pump.AtPass(5, [&] {
    busyThen = f.Busy();
    Click(*f.picIcon[2]);
    shownThen = f.picMain.Tag;
  });
  Click(*f.Label1[6]);
  // Proves that the picture was clicked during the writing and not after it.
  EXPECT_TRUE(busyThen);
  EXPECT_EQ(shownThen, "G G3.png");
  EXPECT_EQ(f.CurLetter(), "G");
  EXPECT_EQ(f.picMain.Tag, "G G1.png");  // the presentation's own first word at its end
}

TEST_F(PresentTest, WithBothBoardsHiddenTheLetterIsStillSpokenHighlightedAndItsWordShown) {
  frmAbc& f = Open();
  f.chkCase[0]->SetValue(0);
  EXPECT_FALSE(f.Picture1.Visible());
  EXPECT_FALSE(f.Picture2.Visible());
  EXPECT_EQ(f.chkCase[0]->Caption(), "Show CAP");
  KeyUp(f, Qt::Key_B);
  EXPECT_EQ(sound.played,
            (std::vector<std::string>{Data("AbcChng.wav"), Wave("B.wav"), Wave("Ball.wav")}));
  EXPECT_TRUE(f.Label1[1]->Opaque());
  EXPECT_EQ(f.picMain.Tag, "B Ball.png");
  EXPECT_GT(WordInk(f), 0);
  EXPECT_TRUE(InkDots(f.Picture1.Image(), *f.CapWriter).empty());
  EXPECT_FALSE(f.Busy());
}

TEST_F(PresentTest, ClickingTheBigPictureDrawsGuidesUnderTheWordUntilTheNextRepaint) {
  const tk::Color guide = tk::RGB(120, 120, 255);
  frmAbc& f = Open();
  f.picMain_Click();  // nothing shown yet
  EXPECT_EQ(CountColour(f.Image(), guide), 0);
  Click(*f.Label1[1]);
  Click(f.picMain);
  // Four guides across the word band.
  EXPECT_GE(CountColour(f.Image(), guide, 1950, 7350, 10050, 8655), 4 * 500);
  f.Refresh();
  EXPECT_EQ(CountColour(f.Image(), guide), 0);
  EXPECT_GT(WordInk(f), 0);
}

// An entry names a file inside the word folder; one that would reach outside
// keeps its place, empty: no picture, no word written, no sound looked up.
TEST_F(PresentTest, EntriesThatWouldLeaveTheWordFolderShowNoPictureAndSayNothing) {
  // The pictures and sounds named by the first three entries really exist where their paths lead,
  // so an empty box or silence comes from the refusal and not from a missing file.
  const std::string& root = Root();
  WritePicture(root + "/Images/Outside.png", Qt::red);
  WritePicture(WordPath + "sub/Inside.png", Qt::red);
  WritePicture(root + "/Images/Back.png", Qt::red);
  for (const char* wave : {"/Outside.wav", "/Waves/sub/Inside.wav", "/Back.wav"})
    Touch(root + wave);
  // Five entries, one for each box. In the last, the escape \x01 ends before "p", which is no hex
  // digit.
  const std::vector<std::string> entries = {"A ../Outside.png", "A sub/Inside.png",
                                            "A ..\\Back.png", "A " + root + "/Images/Outside.png",
                                            std::string("A Ap\x01ple.png")};
  WriteWords(entries);
  Touch(Wave("Ap\x01ple.wav"));
  frmAbc& f = Open();
  Click(*f.Label1[0]);
  EXPECT_EQ(Tags(f), std::vector<std::string>(5, ""));
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(entries[k]);
    EXPECT_EQ(Middle(*f.picIcon[k]), 0u);
    Click(*f.picIcon[k]);
    EXPECT_EQ(Middle(f.picMain), 0u);
    EXPECT_EQ(WordInk(f), 0) << "a refused entry is written";
  }
  EXPECT_EQ(sound.played, (std::vector<std::string>{Data("AbcChng.wav"), Wave("A.wav")}));
}

// The media checker's measure of how long a letter recording may last must be the window's
// own: with the capital board alone, the word's sound starts that long after the letter's.
TEST_F(AbcTest, TheWordSoundStartsWhenTheMediaCheckerSaysForEveryLetter) {
  // Takes the place of the fixture's player and notes the virtual time at which each path starts;
  // a path played twice keeps the later time. On destruction it leaves no player set, and it needs
  // the pump to outlive it.
  struct TimedPlayer : tk::SoundPlayer {
    explicit TimedPlayer(tk::Pump& clock) : clock(clock) { tk::SetSoundPlayer(this); }
    ~TimedPlayer() override { tk::SetSoundPlayer(nullptr); }
    void Play(const std::string& path) override { started[path] = clock.Now(); }
    tk::Pump& clock;
    std::map<std::string, double> started;
  };
  std::vector<std::string> lines;
  for (char c = 'A'; c <= 'Z'; ++c) {
    // For A the line is "A Aw.png" and its sound Aw.wav, a name distinct from the letter's own
    // A.wav.
    lines.push_back(std::string{c, ' ', c, 'w', '.', 'p', 'n', 'g'});
    Touch(Wave(std::string{c, 'w', '.', 'w', 'a', 'v'}));
  }
  WriteWords(lines);
  frmAbc& f = Open();
  // Writing the small board as well would delay the word's sound.
  ASSERT_FALSE(f.Picture2.Visible());
  TimedPlayer player(pump);
  for (char c = 'A'; c <= 'Z'; ++c) {
    SCOPED_TRACE(c);
    Click(*f.Label1[c - 'A']);
    const double letter = player.started.at(Wave(std::string(1, c) + ".wav"));
    const double word = player.started.at(Wave(std::string{c, 'w', '.', 'w', 'a', 'v'}));
    // Both times come from the same virtual clock, so the tolerance need only absorb rounding.
    EXPECT_NEAR(word - letter, media::WordStartAfterLetter(c), 1e-6);
  }
}

}  // namespace
