/*
 * Opens the words window on small word files written by each test and checks what it shows before
 * and just after a first selection: entries, page count, tile captions, control positions and the
 * painted heading. Data goes from a text file through the category chosen in Open to the entries,
 * then to pages of twelve tiles. Files must be written before Open. Loops that open several
 * windows unload and collect each one, so the next case starts from a fresh form.
 */
#include "WordsFixture.h"

namespace {

using Lines = std::vector<std::string>;

// The last character of a line is its category digit and is cut off: "Apple.jpg2" becomes
// "Apple.jpg" under category 2. Category 0 takes lines whatever that character is, so "Odd.jpgx"
// appears only there. Empty lines and a bare "4" give no entry.
TEST_F(WordsTest, EachCategoryTakesItsLinesFromItsFileWithItsLook) {
  WriteLines(DataPath + "Words.txt", {"Ant.jpg1", "Apple.jpg2", "", "Nose.jpg3", "Ball.jpg4",
                                      "Odd.jpgx", "4", "Kite.jpg4", "Caf\xe9.jpg4"});
  // Category 3 reads this file instead, which is why "Nose.jpg3" in Words.txt shows up only under
  // category 0 and "Hand.jpg1" here is left out.
  WriteLines(DataPath + "BodyPart.txt", {"Head.jpg3", "Hand.jpg1", "", "Ear.jpg3"});
  struct Row {
    int k;
    const char* title;
    const char* file;
    const char* back;
    tk::Color colour;
    Lines entries;
  };
  const Row rows[] = {
      {0,
       "All Words",
       "Words.txt",
       "ScnWrd.jpg",
       tk::RGB(52, 103, 177),
       {"Ant.jpg", "Apple.jpg", "Nose.jpg", "Ball.jpg", "Odd.jpg", "Kite.jpg", "Caf\u00e9.jpg"}},
      {1,
       "Animals, Birds & Insects",
       "Words.txt",
       "AniBack.jpg",
       tk::RGB(50, 145, 40),
       {"Ant.jpg"}},
      {2, "Fruits & Vegetables", "Words.txt", "BdyBack.jpg", tk::RGB(150, 75, 0), {"Apple.jpg"}},
      {3,
       "Parts of the body",
       "BodyPart.txt",
       "VegBack.jpg",
       tk::RGB(25, 155, 75),
       {"Head.jpg", "Ear.jpg"}},
      {4,
       "Some More Words",
       "Words.txt",
       "AniBack.jpg",
       tk::RGB(0, 125, 145),
       {"Ball.jpg", "Kite.jpg", "Caf\u00e9.jpg"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.k);
    frmFtV& f = Open(r.k);
    EXPECT_EQ(f.CategoryTitle(), r.title);
    EXPECT_EQ(f.WordFile(), r.file);
    EXPECT_EQ(f.BackPicture(), r.back);
    EXPECT_EQ(f.BackColor(), r.colour);
    EXPECT_EQ(f.picWord.BackColor(), r.colour);
    EXPECT_EQ(f.picSpk.BackColor(), r.colour);
    EXPECT_EQ(f.Entries(), r.entries);
    EXPECT_EQ(f.Label1[0]->Caption(), DisplayOf(r.entries[0]));
    EXPECT_EQ(f.CurTile(), 0);
    if (r.k == 4) {
      EXPECT_EQ(f.Label1[2]->Caption(), "Caf\u00e9");  // 8-bit text, shown in UTF-8
    }
    f.Unload();
    tk::CollectUnloadedForms();
  }
}

TEST_F(WordsTest, PageCountAndEmptyTilesFollowTheWordCount) {
  // An empty list still has one page, and a full last page adds no empty one: 24 words make 2
  // pages, 25 make 3 with a single word on the last.
  const struct {
    int words, pages, lastPageWords;
  } cases[] = {{0, 1, 0}, {5, 1, 5}, {12, 1, 12}, {13, 2, 1}, {24, 2, 12}, {25, 3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    WriteNumberedWords(c.words);
    frmFtV& f = Open(0);
    EXPECT_EQ(f.WordCount(), c.words);
    EXPECT_EQ(f.PageCount(), c.pages);
    EXPECT_EQ(f.CurPage(), 1);
    // Going back from page 1 wraps round; with a single page it stays on 1.
    Click(*f.picPrev);  // to the last page
    EXPECT_EQ(f.CurPage(), c.pages);
    EXPECT_EQ(f.PageWords(), c.lastPageWords);
    for (int j = 1; j <= frmFtV::kTiles; ++j) {
      const bool filled = j <= c.lastPageWords;
      EXPECT_EQ(f.PageEntry(j).empty(), !filled) << j;
      EXPECT_EQ(f.Label1[j - 1]->Caption().empty(), !filled) << j;
    }
    f.Unload();
    tk::CollectUnloadedForms();
  }
}

// Category 3 reads BodyPart.txt, which this test does not write.
TEST_F(WordsTest, MissingWordFileIsOnePageOfEmptyTiles) {
  frmFtV& f = Open(3);
  EXPECT_EQ(f.WordCount(), 0);
  EXPECT_EQ(f.PageCount(), 1);
  Click(f.picDown);  // an empty tile can be selected
  EXPECT_EQ(f.CurTile(), 1);
  EXPECT_EQ(f.CurWord(), "");
  EXPECT_EQ(Played(), (Lines{"Data/tick.wav", "Data/WrdChng.wav"}));
  EXPECT_FALSE(f.picSpk.Visible());
  EXPECT_FALSE(f.picEng.Visible());
}

TEST_F(WordsTest, LayoutOnTheFullSizeWindow) {
  WriteNumberedWords(3);
  frmFtV& f = Open(0);
  ASSERT_FLOAT_EQ(f.ScaleWidth(), 12000);
  ASSERT_FLOAT_EQ(f.ScaleHeight(), 9000);
  for (int j = 0; j < frmFtV::kTiles; ++j) {
    EXPECT_DOUBLE_EQ(f.Label1[j]->Left(), 360) << j;
    // Positions are in twips. The twelfth tile (j = 11) stands at 1605 + 5445 = 7050, above the Up
    // button at 7680.
    EXPECT_DOUBLE_EQ(f.Label1[j]->Top(), 1605 + 495 * j) << j;
    EXPECT_DOUBLE_EQ(f.Label1[j]->Width(), 2055);
  }
  const struct {
    const tk::Control* c;
    double left, top;
  } places[] = {
      {&f.picClose, 11400, 120},       {&f.picUp, 967.5, 7680},     {f.picPrev.get(), 367.5, 8280},
      {f.picNext.get(), 1567.5, 8280}, {&f.picDown, 967.5, 8400},   {&f.picWord, 3352.5, 2392.5},
      {&f.picSpk, 6577.5, 8287.5},     {&f.picEng, 7672.5, 8287.5},
  };
  for (const auto& p : places) {
    EXPECT_DOUBLE_EQ(p.c->Left(), p.left) << p.left;
    EXPECT_DOUBLE_EQ(p.c->Top(), p.top) << p.left;
  }
  // This window has neither the auto button nor its timer, so both pointers stay null and must be
  // checked before use.
  EXPECT_EQ(f.picAuto, nullptr);
  EXPECT_EQ(f.TmrAuto, nullptr);
  EXPECT_FLOAT_EQ(f.Writer().ATop(), 1312.5);
  EXPECT_FLOAT_EQ(f.Writer().AHeight(), 840);
  EXPECT_FLOAT_EQ(f.Writer().AYMargin(), 1312.5);
}

// Yellow writing in the band under the title: the prompt, then the word.
TEST_F(WordsTest, PaintWritesThePromptOrTheWordInYellow) {
  WriteLines(DataPath + "Words.txt", {"Owl.jpg1"});
  frmFtV& f = Open(0);
  auto yellowInBand = [&f] {
    f.Refresh();
    const QImage& img = f.Image();
    int n = 0, cyan = 0;
    // The image is in pixels, at 15 twips each. The writing starts at 1312.5 / 15 = 87.5 and is
    // 840 / 15 = 56 high, so rows 80 to 149 hold it.
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.alpha() < 200) continue;
        if (y >= 80 && c.red() > 200 && c.green() > 200 && c.blue() < 80) ++n;
        if (y < 60 && c.red() < 80 && c.green() > 200 && c.blue() > 200) ++cyan;
      }
    EXPECT_GT(cyan, 0);  // the title
    return n;
  };
  const int prompt = yellowInBand();
  EXPECT_GT(prompt, 0);
  ClickTile(f, 1);
  const int word = yellowInBand();
  EXPECT_GT(word, 0);
  // Differing pixel counts are the evidence that the word replaced the prompt.
  EXPECT_NE(word, prompt);
}

}  // namespace
