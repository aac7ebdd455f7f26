#include <cmath>

#include "Sheets.h"

namespace {

using sheets::LoggedPage;

struct MarkCase {
  const char* text;
  std::vector<const char*> numbers;  // in the order drawn
  size_t arrows;
  int dx, dy;  // signs of the first arrow's direction
};

// Pen strokes as a child is taught them: strokes that run on from where the
// last one ended are one; a dot is numbered but has no way to go.
const MarkCase kCases[] = {
    {"A", {"1", "2", "3"}, 3, +1, -1},  // up the left leg first
    {"E", {"1", "2", "3", "4"}, 4, 0, +1},
    {"B", {"1", "2", "3"}, 3, 0, +1},  // the stem, then the bowls from the top and the middle
    {"V", {"1"}, 1, +1, +1},           // down and up without lifting
    {"8", {"1"}, 1, -1, 0},            // from the top, to the left
    {"o", {"1"}, 1, -1, 0},
    {"i", {"1", "2"}, 1, 0, +1},       // the stem, then the dot
    {"m", {"1", "2", "3"}, 3, 0, +1},  // each arch runs on into its leg
    {"e", {"1"}, 1, +1, 0},            // the bar runs on round the bowl
    {"Apple", {"1", "2", "3", "1", "2", "1", "2", "1", "1"}, 9, +1, -1},
};

float Nearest(const std::vector<alpha::RecordedDot>& dots, float x, float y) {
  float best = INFINITY;
  for (const alpha::RecordedDot& d : dots) best = std::min(best, std::hypot(d.x - x, d.y - y));
  return best;
}

// The sign of a unit vector's component, ignoring a slight slant.
int Sign(float v) {
  return std::abs(v) < 0.15f ? 0 : v > 0 ? 1 : -1;
}

TEST(StrokeMarks, EveryStrokeStartHasItsNumberAndArrow) {
  for (const MarkCase& c : kCases) {
    SCOPED_TRACE(c.text);
    const Written w = Write({std::string(c.text)[1] ? "words" : "letters", c.text});
    ASSERT_EQ(w.pages.size(), 1u);
    const LoggedPage& page = w.pages[0];
    std::vector<alpha::RecordedDot> model, traced;
    for (const alpha::RecordedDot& d : page.dots)
      (d.color == sheets::kInk ? model : traced).push_back(d);
    ASSERT_FALSE(model.empty());
    ASSERT_FALSE(traced.empty());
    std::vector<sheets::LoggedText> numbers;
    for (const sheets::LoggedText& t : page.texts)
      if (t.color == sheets::kMarkText) numbers.push_back(t);
    ASSERT_EQ(numbers.size(), c.numbers.size());
    const sheets::RowKind& kind = *w.request.items[0].kind;
    const float reach = kind.aHeight * 0.25f;
    float modelRight = 0;
    for (const alpha::RecordedDot& d : model) modelRight = std::max(modelRight, d.x);
    for (size_t k = 0; k < numbers.size(); ++k) {
      EXPECT_EQ(numbers[k].text, c.numbers[k]) << k;
      // On or beside the model's ink, never on a copy to trace.
      EXPECT_LT(Nearest(model, numbers[k].x, numbers[k].y), reach) << k;
      EXPECT_LT(numbers[k].x, modelRight + reach) << k;
    }
    ASSERT_EQ(page.arrows.size(), c.arrows);
    for (const sheets::LoggedArrow& a : page.arrows) {
      EXPECT_LT(Nearest(model, a.x1, a.y1), reach);
      EXPECT_GT(std::hypot(a.x2 - a.x1, a.y2 - a.y1), kind.aHeight * 0.1f);
    }
    const sheets::LoggedArrow& first = page.arrows.front();
    const float len = std::hypot(first.x2 - first.x1, first.y2 - first.y1);
    EXPECT_EQ(Sign((first.x2 - first.x1) / len), c.dx);
    EXPECT_EQ(Sign((first.y2 - first.y1) / len), c.dy);
  }
}

// Each arrow follows its stroke: from the start towards the stroke's next dot.
TEST(StrokeMarks, ArrowsFollowTheFirstTwoDots) {
  const std::vector<sheets::PenStroke> strokes =
      sheets::PenStrokes(U'E', sheets::kCapitals, 1000, 500);
  ASSERT_EQ(strokes.size(), 4u);
  const float g = sheets::kCapitals.aHeight / 3;
  const struct {
    float x, y, dx, dy;
  } expected[] = {{0, 0, 0, 1}, {0, 0, 1, 0}, {0, g, 1, 0}, {0, 2 * g, 1, 0}};
  for (size_t k = 0; k < strokes.size(); ++k) {
    EXPECT_NEAR(strokes[k].x, 1000 + expected[k].x, 0.5) << k;
    EXPECT_NEAR(strokes[k].y, 500 + expected[k].y, 0.5) << k;
    EXPECT_NEAR(strokes[k].dx, expected[k].dx, 1e-4) << k;
    EXPECT_NEAR(strokes[k].dy, expected[k].dy, 1e-4) << k;
  }
}

}  // namespace
