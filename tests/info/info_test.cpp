#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "info/frmBegin.h"
#include "info/frmOz.h"
#include "shell/Media.h"
#include "support/WindowTest.h"

namespace {

class InfoTest : public WindowTest {
 protected:
  static void WriteEula(const QByteArray& bytes) {
    WriteFile(DataPath + "Eula.txt", bytes.toStdString());
  }
};

// ---- the about screen ----

bool Drawn(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y))) return true;
  return false;
}

TEST(CreditPlaces, EachLineStartsBelowTheLastByItsHeightTimesItsAdvance) {
  // Every line 300 high, except the 28-point maker's line.
  std::vector<frmOz::TextSize> sizes(24, {1000, 300});
  sizes[1] = {4000, 900};
  const auto places = frmOz::PlaceCredits(12000, sizes);
  ASSERT_EQ(places.size(), 24u);
  const double tops[24] = {1040, 1340, 2240, 2540, 2990, 3290, 3650, 3950, 4310, 4610, 4910, 5270,
                           5570, 5930, 6230, 6590, 6890, 7190, 7490, 7790, 8390, 8840, 9140, 9440};
  for (int i = 0; i < 24; ++i) EXPECT_DOUBLE_EQ(places[i].y, tops[i]) << "line " << i + 1;
  EXPECT_DOUBLE_EQ(places[0].x, 5500 + 480);  // centred, then moved right by its offset
  EXPECT_DOUBLE_EQ(places[1].x, 4000 + 480);
  EXPECT_DOUBLE_EQ(places[23].x, 5500 + 920);
}

TEST_F(InfoTest, AboutScreenRedrawsTheSameCreditsThatFitOnTheWindow) {
  frmOz& f = tk::Get<frmOz>();
  f.Show();
  f.Refresh();
  const QImage first = f.Image().copy();
  EXPECT_TRUE(Drawn(first.copy(0, 1040 / 15, 800, 12)));  // "Developed by"
  f.Cls();
  f.Refresh();
  EXPECT_EQ(f.Image(), first);

  // No credit line is cut off at the window's edges in its own font.
  std::vector<frmOz::TextSize> sizes;
  for (const auto& line : frmOz::Credits()) {
    f.SetFont("Verdana", line.points, line.bold);
    sizes.push_back({f.TextWidth(line.text), f.TextHeight(line.text)});
  }
  const auto places = frmOz::PlaceCredits(f.ScaleWidth(), sizes);
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_GE(places[i].x, 0) << frmOz::Credits()[i].text;
    EXPECT_LE(places[i].x + sizes[i].width, f.ScaleWidth()) << frmOz::Credits()[i].text;
  }
  EXPECT_LE(places.back().y + sizes.back().height, f.ScaleHeight());
}

// The program has no address for feedback or money, so the credits ask for
// neither.
TEST(Credits, AskForNothingThatHasNowhereToGo) {
  for (const char* request : {"feedback", "send", "contribute", "amount"})
    for (const auto& line : frmOz::Credits())
      EXPECT_EQ(QString::fromStdString(line.text).indexOf(request, 0, Qt::CaseInsensitive), -1)
          << line.text;
}

TEST_F(InfoTest, AboutScreenClosesOnEscapeAndItsButtonIsNeverIgnored) {
  frmOz& f = tk::Get<frmOz>();
  f.Show();
  QTest::keyRelease(f.Widget(), Qt::Key_Escape);
  EXPECT_EQ(tk::Find<frmOz>(), nullptr);
  tk::CollectUnloadedForms();

  frmOz& g = tk::Get<frmOz>();
  g.Show();
  g.SetBusy(true);
  QTest::mousePress(g.picClose.Widget(), Qt::LeftButton);
  EXPECT_FALSE(g.picClose.Border());
  QTest::mouseRelease(g.picClose.Widget(), Qt::LeftButton);
  EXPECT_EQ(tk::Find<frmOz>(), nullptr);
  EXPECT_EQ(sound.played, std::vector<std::string>(2, DataPath + "NumOut.wav"));
}

// ---- the general discussions viewer ----

TEST_F(InfoTest, EulaTextIsReadWithoutItsLastByte) {
  struct Case {
    QByteArray file;
    std::string shown;
  } cases[] = {
      {"Hello\r\nWorld\r\n", "Hello\r\nWorld\r"},
      {"Caf\xe9 au lait!", "Caf\xe9 au lait"},
      {"x", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    WriteEula(c.file);
    EXPECT_EQ(ReadAllButLastByte(DataPath + "Eula.txt"), c.shown) << c.file.toStdString();
  }
  EXPECT_EQ(ReadAllButLastByte(DataPath + "Missing.txt"), "");
  EXPECT_EQ(ReadAllButLastByte(DataPath), "");  // a folder
}

// The lines the viewer's box shows, one per paragraph of its document.
std::vector<std::string> ShownLines(const frmBegin& f) {
  std::vector<std::string> lines;
  for (QTextBlock b = qobject_cast<QPlainTextEdit*>(f.txtLic.Widget())->document()->begin();
       b.isValid(); b = b.next())
    lines.push_back(b.text().toStdString());
  return lines;
}

TEST_F(InfoTest, ViewerShowsNoEmptyLineForTheCutLineBreak) {
  struct Case {
    QByteArray file;
    std::vector<std::string> lines;
  } cases[] = {
      {"Hello\r\nWorld\r\n", {"Hello", "World"}},
      {"Hello\r\nWorld\r\n\r\n", {"Hello", "World", ""}},  // the file's own empty line
      {"Hello\r\nWorld.", {"Hello", "World"}},
      {"Unix\nlines\n", {"Unix", "lines"}},
  };
  for (const Case& c : cases) {
    WriteEula(c.file);
    frmBegin& f = tk::Get<frmBegin>();
    EXPECT_EQ(ShownLines(f), c.lines) << c.file.toStdString();
    f.Unload();
    tk::CollectUnloadedForms();
  }
}

TEST_F(InfoTest, ViewerShowsTheTextAndReadsItAgainOnlyWhenReopened) {
  WriteEula("Line one\r\nLine two.");
  frmBegin& f = tk::Get<frmBegin>();
  f.Show();
  f.SetFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Widget()));
  EXPECT_EQ(f.txtLic.Text(), "Line one\nLine two");
  EXPECT_DOUBLE_EQ(f.ScaleWidth(), 8520);
  EXPECT_DOUBLE_EQ(f.ScaleHeight(), 6615);
  EXPECT_EQ(QApplication::focusWidget(), f.cmdClose.Widget());

  WriteEula("Changed!");
  frmBegin& again = tk::Get<frmBegin>();  // chosen while open
  again.Show();
  EXPECT_EQ(&again, &f);
  EXPECT_EQ(f.txtLic.Text(), "Line one\nLine two");

  QTest::mouseClick(f.cmdClose.Widget(), Qt::LeftButton);
  EXPECT_EQ(tk::Find<frmBegin>(), nullptr);
  tk::CollectUnloadedForms();
  EXPECT_EQ(tk::Get<frmBegin>().txtLic.Text(), "Changed");
}

// How many lines the box shows each of the text's lines on.
std::vector<int> ShownLineCounts(frmBegin& f) {
  f.Show();
  QTest::qWait(50);
  auto* edit = qobject_cast<QPlainTextEdit*>(f.txtLic.Widget());
  std::vector<int> counts;
  for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
    counts.push_back(b.layout()->lineCount());
  return counts;
}

// The file's lines, made to fit 80 columns, are not broken again in the box.
TEST_F(InfoTest, ViewerShowsTheFilesLinesWhole) {
  constexpr int kWrapped = -1;
  struct Case {
    std::string file;
    std::vector<int> lines;  // screen lines of each
    bool setSize;            // at the font size the window sets
  } cases[] = {
      {"This program is distributed in the hope that it will be useful, but WITHOUT\r\n"
       "ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS\r\n"
       "FOR A PARTICULAR PURPOSE. See the GNU General Public License for more details.\r\n"
       "THE PROGRAM AS PERMITTED ABOVE, BE LIABLE TO YOU FOR DAMAGES, INCLUDING ANY\r\n",
       {1, 1, 1, 1},
       false},
      {"Short lines\r\nkeep the font.\r\n", {1, 1}, true},
      // Too wide at any size the font is made: wrapped, at the smallest size.
      {"Short\r\n" + std::string(300, 'W') + "\r\n", {1, kWrapped}, false},
  };
  for (const Case& c : cases) {
    WriteEula(QByteArray::fromStdString(c.file));
    frmBegin& f = tk::Get<frmBegin>();
    std::vector<int> counts = ShownLineCounts(f);
    for (size_t i = 0; i < counts.size() && i < c.lines.size(); ++i)
      if (c.lines[i] == kWrapped && counts[i] > 1) counts[i] = kWrapped;
    EXPECT_EQ(counts, c.lines) << c.file;
    const double points = f.txtLic.Widget()->font().pointSizeF();
    EXPECT_GE(points, 7);
    EXPECT_EQ(points == 8.25, c.setSize) << points;
    f.Unload();
    tk::CollectUnloadedForms();
  }
}

// Saved on the old platform: curly quotes and dashes of its code page, not boxes.
TEST_F(InfoTest, ViewerShowsTheOldPlatformsPunctuation) {
  WriteEula("\x93Hi\x94 \x96 \x80\x85.");
  frmBegin& f = tk::Get<frmBegin>();
  EXPECT_EQ(f.txtLic.Text(), "\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC\xE2\x80\xA6");
}

TEST_F(InfoTest, ViewerOpensEmptyWithoutItsFileAndAltDCloses) {
  frmBegin& f = tk::Get<frmBegin>();
  f.Show();
  f.SetFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.Widget()));
  EXPECT_EQ(f.txtLic.Text(), "");
  QTest::mouseClick(f.cmdNext.Widget(), Qt::LeftButton);
  QTest::mouseClick(f.cmdPrev.Widget(), Qt::LeftButton);
  EXPECT_EQ(tk::Find<frmBegin>(), &f);
  QTest::keyClick(f.Widget(), Qt::Key_D, Qt::AltModifier);
  // An access key clicks its button after showing it pressed for a moment.
  for (int i = 0; i < 50 && tk::Find<frmBegin>(); ++i) QTest::qWait(10);
  EXPECT_EQ(tk::Find<frmBegin>(), nullptr);
}

}  // namespace
