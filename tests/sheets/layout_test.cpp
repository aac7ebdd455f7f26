#include <QRegularExpression>
#include <cmath>
#include <map>

#include "Sheets.h"

namespace {

using sheets::LoggedPage;

bool IsGuide(tk::Color c) {
  for (const sheets::RowKind* k :
       {&sheets::kCapitals, &sheets::kSmall, &sheets::kDigits, &sheets::kWords})
    if (c == k->guides) return true;
  return false;
}

int PdfPages(const QByteArray& pdf) {
  return static_cast<int>(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

struct PageCountCase {
  std::vector<std::string> args;
  int pages;
};

TEST(SheetLayout, PageCountsAndWholeRows) {
  const PageCountCase cases[] = {
      {{"letters", "A-Z"}, 6},                       // five rows of capitals on A4
      {{"letters", "a-z"}, 6},                       // five of small letters
      {{"letters", "A-Z", "--paper", "letter"}, 6},  // five capitals
      {{"letters", "a-z", "--paper", "letter"}, 7},  // four small letters
      {{"letters", "A-Z", "--rows", "2"}, 13},       // two letters of two rows each
      {{"digits"}, 2},
      {{"words", "Apple", "Ball", "Cat"}, 1},
  };
  for (const PageCountCase& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args[1 % c.args.size()]);
    const Written w = Write(c.args);
    ASSERT_EQ(static_cast<int>(w.pages.size()), c.pages);
    EXPECT_EQ(PdfPages(w.pdf), c.pages);
    // Vector only: no picture anywhere in the file.
    EXPECT_FALSE(w.pdf.contains("/Subtype /Image"));
    const sheets::Paper& paper = *w.request.paper;
    const float top = sheets::kMargin + sheets::kHeader;
    const float bottom = paper.height - sheets::kMargin - sheets::kFooter;
    size_t rows = 0;
    for (const LoggedPage& page : w.pages) {
      std::vector<alpha::RecordedLine> guides;
      for (const alpha::RecordedLine& l : page.lines)
        if (IsGuide(l.color)) guides.push_back(l);
      // Each row's four guides, evenly spaced, all on this page and inside its margins.
      ASSERT_EQ(guides.size() % 4, 0u);
      ASSERT_FALSE(guides.empty());
      for (size_t i = 0; i < guides.size(); i += 4) {
        const float g = guides[i + 1].y1 - guides[i].y1;
        EXPECT_GT(g, 0);
        EXPECT_NEAR(guides[i + 3].y1 - guides[i].y1, 3 * g, 1);
        EXPECT_GE(guides[i].y1, top);
        EXPECT_LE(guides[i + 3].y1, bottom);
        EXPECT_NEAR(guides[i].x1, sheets::kMargin, 1);
        EXPECT_NEAR(guides[i].x2, paper.width - sheets::kMargin, 1);
      }
      rows += guides.size() / 4;
      for (const alpha::RecordedDot& d : page.dots) {
        EXPECT_GE(d.x, sheets::kMargin);
        EXPECT_LE(d.x, paper.width - sheets::kMargin);
      }
    }
    size_t planned = 0;
    for (const sheets::Page& p : w.plan.pages) planned += p.rows.size();
    EXPECT_EQ(rows, planned);
  }
}

// An item's model, its copies to trace and its free guides.
TEST(SheetLayout, ModelCopiesAndFreeGuides) {
  const sheets::Paper& a4 = sheets::kA4;
  const sheets::Item letter{U"A", &sheets::kCapitals};
  const sheets::Item word{U"Apple", &sheets::kWords};
  const sheets::Item longWord{U"Caterpillar", &sheets::kWords};
  const sheets::Item tooLong{U"Caterpillarsss", &sheets::kCapitals};
  const sheets::Plan plan = sheets::LayOut({letter, word, longWord, tooLong}, a4, 1);
  ASSERT_EQ(plan.pages.size(), 1u);
  const std::vector<sheets::Row>& rows = plan.pages[0].rows;
  // A: ten cells: the model, four to trace, five free.
  // Apple: the model and one to trace, room for one more free.
  // Caterpillar: the model alone fills a row; its copy and a free row follow.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].copies.size(), 5u);
  EXPECT_TRUE(rows[0].copies[0].model);
  EXPECT_FALSE(rows[0].copies[1].model);
  EXPECT_NEAR(rows[0].copies[1].left - rows[0].copies[0].left, sheets::CellWidth(sheets::kCapitals),
              0.01);
  EXPECT_EQ(rows[1].copies.size(), 2u);
  // A word's copies stand one cell apart.
  EXPECT_NEAR(rows[1].copies[1].left - rows[1].copies[0].left,
              6 * sheets::CellWidth(sheets::kWords), 0.01);
  EXPECT_EQ(rows[2].copies.size(), 1u);
  EXPECT_EQ(rows[3].copies.size(), 1u);
  EXPECT_FALSE(rows[3].copies[0].model);
  EXPECT_TRUE(rows[4].copies.empty());
  ASSERT_EQ(plan.warnings.size(), 1u);
  EXPECT_NE(plan.warnings[0].find("Caterpillarsss"), std::string::npos);
  // Rows follow one another down the page, a board's height apart.
  EXPECT_NEAR(rows[0].aTop, sheets::kMargin + sheets::kHeader + sheets::kRowPad, 0.01);
  EXPECT_NEAR(rows[1].aTop - rows[0].aTop, sheets::RowHeight(sheets::kCapitals), 0.01);
  EXPECT_NEAR(rows[3].aTop - rows[2].aTop, sheets::RowHeight(sheets::kWords), 0.01);
}

// Rows of one item stay together on a page; more rows than a page holds run on.
TEST(SheetLayout, ItemRowsStayTogether) {
  const sheets::Item a{U"a", &sheets::kSmall};
  const sheets::Plan three = sheets::LayOut({a, a}, sheets::kA4, 3);  // five rows to a page
  ASSERT_EQ(three.pages.size(), 2u);
  EXPECT_EQ(three.pages[0].rows.size(), 3u);
  EXPECT_EQ(three.pages[1].rows.size(), 3u);
  const sheets::Plan seven = sheets::LayOut({a}, sheets::kA4, 7);
  ASSERT_EQ(seven.pages.size(), 2u);
  EXPECT_EQ(seven.pages[0].rows.size(), 5u);
  EXPECT_EQ(seven.pages[1].rows.size(), 2u);
}

}  // namespace
