#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "alpha/ModelStrokes.h"

namespace {

// The box the worked examples use: G = 300, base line at 600.
constexpr alpha::GlyphBox kBox{0, 0, 300, 900};

// Pen strokes of every capital, small letter and digit: "D" for a dot, "-" for
// a stroke; runs without a pause are one stroke.
const struct {
  char32_t ch;
  const char* strokes;
} kCounts[] = {
    {U'A', "---"}, {U'B', "---"}, {U'C', "-"},   {U'D', "--"}, {U'E', "----"}, {U'F', "---"},
    {U'G', "--"},  {U'H', "---"}, {U'I', "---"}, {U'J', "--"}, {U'K', "---"},  {U'L', "-"},
    {U'M', "-"},   {U'N', "--"},  {U'O', "-"},   {U'P', "--"}, {U'Q', "--"},   {U'R', "---"},
    {U'S', "-"},   {U'T', "--"},  {U'U', "-"},   {U'V', "-"},  {U'W', "-"},    {U'X', "--"},
    {U'Y', "--"},  {U'Z', "-"},   {U'a', "--"},  {U'b', "--"}, {U'c', "-"},    {U'd', "--"},
    {U'e', "-"},   {U'f', "--"},  {U'g', "--"},  {U'h', "--"}, {U'i', "-D"},   {U'j', "-D"},
    {U'k', "---"}, {U'l', "-"},   {U'm', "---"}, {U'n', "--"}, {U'o', "-"},    {U'p', "--"},
    {U'q', "--"},  {U'r', "--"},  {U's', "-"},   {U't', "--"}, {U'u', "--"},   {U'v', "-"},
    {U'w', "-"},   {U'x', "--"},  {U'y', "--"},  {U'z', "-"},  {U'0', "-"},    {U'1', "-"},
    {U'2', "-"},   {U'3', "-"},   {U'4', "--"},  {U'5', "-"},  {U'6', "-"},    {U'7', "-"},
    {U'8', "-"},   {U'9', "-"},
};

TEST(ModelStrokes, GroupedAsTheChildWritesThem) {
  for (const auto& c : kCounts) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.ch)));
    const std::vector<alpha::ModelStroke> strokes = alpha::ModelStrokes(c.ch, kBox);
    EXPECT_EQ(strokes.size(), std::string(c.strokes).size());
    if (strokes.size() != std::string(c.strokes).size()) continue;
    for (size_t k = 0; k < strokes.size(); ++k) {
      EXPECT_EQ(strokes[k].dot(), c.strokes[k] == 'D') << k;
      // Inside the box and its descender, give or take the tail of "Q".
      for (const alpha::Pt& p : strokes[k].points) {
        EXPECT_GT(p.x, -10);
        EXPECT_LT(p.x, 310);
        EXPECT_GT(p.y, -1);
        EXPECT_LT(p.y, 901);
      }
    }
  }
}

TEST(ModelStrokes, PolylinesFollowTheScripts) {
  // "m": the stem, then each arch with the stem it runs on into.
  const std::vector<alpha::ModelStroke> m = alpha::ModelStrokes(U'm', kBox);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_NEAR(m[0].points.front().y, 300, 0.01);
  EXPECT_NEAR(m[0].points.back().y, 600, 0.01);
  EXPECT_NEAR(m[1].points.back().x, 150, 0.01);
  EXPECT_NEAR(m[1].points.back().y, 600, 0.01);
  EXPECT_NEAR(m[2].points.back().x, 300, 0.01);

  // "O" closes on its top point and no point repeats its neighbour.
  const std::vector<alpha::ModelStroke> o = alpha::ModelStrokes(U'O', kBox);
  ASSERT_EQ(o.size(), 1u);
  EXPECT_NEAR(o[0].points.front().x, 150, 0.01);
  EXPECT_NEAR(o[0].points.back().y, 0, 0.01);
  for (size_t i = 1; i < o[0].points.size(); ++i)
    EXPECT_GT(std::hypot(o[0].points[i].x - o[0].points[i - 1].x,
                         o[0].points[i].y - o[0].points[i - 1].y),
              0.001);

  // The box moves the strokes and nothing else.
  const std::vector<alpha::ModelStroke> moved = alpha::ModelStrokes(U'm', {1000, 500, 300, 900});
  ASSERT_EQ(moved.size(), m.size());
  EXPECT_NEAR(moved[2].points.back().x, 1300, 0.01);
  EXPECT_NEAR(moved[2].points.back().y, 1100, 0.01);

  EXPECT_TRUE(alpha::ModelStrokes(U'#', kBox).empty());
}

}  // namespace
