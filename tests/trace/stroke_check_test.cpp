/*
 * Holds trace::CheckStroke to the model strokes of the letters and digits: a stroke drawn by hand
 * along its model has to pass, and one that departs from it has to be refused. The models come
 * from alpha::ModelStrokes in one fixed box, the drawn samples from Hand.h through short wrappers
 * that fix the height. Limits come from StrokeTolerance, which looks at the whole letter, or from
 * a plain Tolerance where one stroke is judged alone. Seeds are fixed, so a failing stroke can be
 * drawn again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "Hand.h"
#include "alpha/ModelStrokes.h"
#include "trace/StrokeCheck.h"

namespace trace {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in Verdict's own
// namespace; a failure then prints a name.
void PrintTo(Verdict v, std::ostream* os) {
  // Indexed by the enum's value: the order must follow Verdict's, and a new verdict needs its name
  // here or the index runs past the end.
  static const char* const names[] = {"accepted",  "nothing drawn", "start far", "end far",
                                      "wrong way", "length",        "shape",     "not a tap"};
  *os << names[static_cast<int>(v)];
}
}  // namespace trace

namespace {

using alpha::Pt;
using trace::Sample;
using trace::Verdict;

// A letter-board box: 2 wide to 5.5 high, in twips.
constexpr double kHeight = 2700;
// The width comes to 2700 * 2 / 5.5, about 982 twips, so the box spans x from 1000 to about 1982.
constexpr alpha::GlyphBox kBox{1000, 500, kHeight * 2 / 5.5, kHeight};
// Leniency 1, with the twin fields left at their defaults.
constexpr trace::Tolerance kDefault{kHeight, 1};

std::string Every() {
  std::string s;
  for (char c = 'A'; c <= 'Z'; ++c) s += c;
  for (char c = 'a'; c <= 'z'; ++c) s += c;
  for (char c = '0'; c <= '9'; ++c) s += c;
  return s;
}

// The wobble is a share of the height: 0.03 is up to 81 twips to either side.
std::vector<Sample> Hand(const std::vector<Pt>& path, unsigned seed, double wobble = 0.03) {
  return hand::Hand(path, seed, kHeight, wobble);
}
std::vector<Sample> Tap(const Pt& at) {
  return hand::Tap(at, kHeight);
}
std::vector<Sample> Along(const alpha::ModelStroke& stroke, unsigned seed) {
  return hand::Along(stroke, seed, kHeight);
}

TEST(StrokeCheck, EveryGlyphTracedByHandIsAccepted) {
  for (char c : Every()) {
    const std::vector<alpha::ModelStroke> strokes = alpha::ModelStrokes(c, kBox);
    // Without this a character with no strokes would pass, as the loop below would check nothing.
    ASSERT_FALSE(strokes.empty()) << c;
    // Four drawings of each stroke; adding c varies them between characters: "A" (65) gets seeds
    // 96, 127, 158 and 189.
    for (size_t k = 0; k < strokes.size(); ++k)
      for (unsigned seed = 1; seed <= 4; ++seed)
        EXPECT_EQ(trace::CheckStroke(strokes[k].points, Along(strokes[k], seed * 31 + c),
                                     trace::StrokeTolerance(strokes, k, kHeight)),
                  Verdict::kAccepted)
            << c << " stroke " << k + 1 << " seed " << seed;
  }
}

std::vector<Pt> Reversed(std::vector<Pt> line) {
  std::reverse(line.begin(), line.end());
  return line;
}

// 41 even points make 40 equal steps; the first 21 points cover 20 of them, half the length.
std::vector<Pt> FirstHalf(const std::vector<Pt>& line) {
  const std::vector<Pt> even = trace::Resample(line, 41);
  return {even.begin(), even.begin() + 21};
}

// Zigzags across the glyph box from the model's start to its end.
std::vector<Pt> Scribble(const std::vector<Pt>& line) {
  // Odd steps land on the right edge and even ones on the left, each 150 twips lower, from 150
  // down to 1650 of the 2700.
  std::vector<Pt> out{line.front()};
  for (int i = 1; i < 12; ++i)
    out.push_back({kBox.left + (i % 2) * kBox.width, kBox.top + i * kHeight / 18});
  out.push_back(line.back());
  return out;
}

// The stroke mirrored about the box's middle, when that is another stroke:
// the tail of "Q" the other way.
bool Mirrored(const std::vector<Pt>& line, std::vector<Pt>& out) {
  out = line;
  // Left and right edges change places: x = 1000 becomes about 1982.
  for (Pt& p : out) p.x = 2 * kBox.left + kBox.width - p.x;
  // Points are compared in drawing order, so a level bar, which mirrors onto itself but runs the
  // other way, still counts as another stroke. An upright in the middle is 0 apart and does not.
  // The limit is a mean of 270 twips.
  const std::vector<Pt> a = trace::Resample(line, 32), b = trace::Resample(out, 32);
  double apart = 0;
  for (size_t i = 0; i < a.size(); ++i) apart += std::hypot(a[i].x - b[i].x, a[i].y - b[i].y);
  return apart / a.size() >= 0.1 * kHeight;
}

TEST(StrokeCheck, WhatIsNotTheModelStrokeIsRefused) {
  for (char c : Every()) {
    const std::vector<alpha::ModelStroke> strokes = alpha::ModelStrokes(c, kBox);
    for (size_t k = 0; k < strokes.size(); ++k) {
      const alpha::ModelStroke& want = strokes[k];
      SCOPED_TRACE(std::string(1, c) + " stroke " + std::to_string(k + 1));
      const trace::Tolerance tolerance = trace::StrokeTolerance(strokes, k, kHeight);
      // Any verdict but kAccepted will do; which reason is given is not checked here.
      auto refused = [&](const std::vector<Sample>& drawn, const char* what) {
        EXPECT_NE(trace::CheckStroke(want.points, drawn, tolerance), Verdict::kAccepted) << what;
      };
      if (k + 1 < strokes.size()) refused(Along(strokes[k + 1], 7), "the next stroke first");
      if (k > 0) refused(Along(strokes[k - 1], 7), "the last stroke again");
      if (want.dot()) {
        refused(Hand({want.points.front(),
                      {want.points.front().x, want.points.front().y + 0.3 * kHeight}},
                     3),
                "a line for a dot");
        continue;
      }
      refused(Hand(Reversed(want.points), 5), "reversed");
      refused(Hand(FirstHalf(want.points), 5), "stopped half-way");
      refused(Hand(Scribble(want.points), 5, 0), "a scribble");
      refused(Tap(want.points.front()), "a tap on a line");
      // A stroke that is its own mirror image is skipped, since drawing it is drawing the model.
      if (std::vector<Pt> mirror; Mirrored(want.points, mirror))
        refused(Hand(mirror, 5), "the mirror image");
    }
  }
}

// The round letters begin and end at one point, so only their way round tells.
TEST(StrokeCheck, RoundLettersTheWrongWayRoundAreRefused) {
  // Here the reason itself counts: the start and end fit, so the verdict must be kWrongWay.
  for (char c : {'O', 'o', '0', '8'}) {
    const std::vector<Pt> model = alpha::ModelStrokes(c, kBox).front().points;
    EXPECT_EQ(trace::CheckStroke(model, Hand(Reversed(model), 9), kDefault), Verdict::kWrongWay)
        << c;
  }
}

// The arches of "m" are told apart by where they begin, but a start a little
// off on the side away from the other arch is still this arch.
TEST(StrokeCheck, ATwinBegunAwayFromItsTwinIsItself) {
  const std::vector<alpha::ModelStroke> strokes = alpha::ModelStrokes('m', kBox);
  int twins = 0;
  for (size_t k = 0; k < strokes.size(); ++k) {
    const trace::Tolerance tolerance = trace::StrokeTolerance(strokes, k, kHeight);
    // Only strokes with a twin to be told from have a reach; the others are not what this test is
    // about.
    if (tolerance.startReach <= 0) continue;
    ++twins;
    const Pt own = strokes[k].points.front();
    // Points from the twin's start to this one's, so the shift below leads away from the twin. The
    // two starts must differ, as d divides.
    const double dx = own.x - tolerance.twin.x, dy = own.y - tolerance.twin.y;
    const double d = std::hypot(dx, dy), off = 0.15 * kHeight;
    std::vector<Pt> drawn = trace::Resample(strokes[k].points, 60);
    for (size_t i = 0; i < drawn.size(); ++i) {
      // The shift is the full 405 twips at the start and fades to nothing a third of the way
      // along: of 60 points, those from the 21st on lie on the model.
      const double f = std::max(0.0, 1 - 3.0 * i / (drawn.size() - 1));
      drawn[i].x += dx / d * off * f, drawn[i].y += dy / d * off * f;
    }
    EXPECT_EQ(trace::CheckStroke(strokes[k].points, Hand(drawn, 4, 0.01), tolerance),
              Verdict::kAccepted)
        << "stroke " << k + 1;
  }
  // Guards the skip above: with no twins found, the loop would pass without a check.
  EXPECT_EQ(twins, 2);
}

TEST(StrokeCheck, LeniencyWidensEveryLimit) {
  const std::vector<Pt> model = alpha::ModelStrokes('H', kBox).front().points;
  std::vector<Pt> shifted = model;
  for (Pt& p : shifted) p.x += 0.2 * kHeight;
  const std::vector<Sample> drawn = Hand(shifted, 2);
  // The shift of 540 twips is too far at leniency 1 and within the limits at 2. Below, a wobble of
  // 162 twips is too much at 0.3.
  EXPECT_EQ(trace::CheckStroke(model, drawn, kDefault), Verdict::kStartFar);
  EXPECT_EQ(trace::CheckStroke(model, drawn, {kHeight, 2}), Verdict::kAccepted);
  EXPECT_NE(trace::CheckStroke(model, Hand(model, 2, 0.06), {kHeight, 0.3}), Verdict::kAccepted);
}

TEST(StrokeCheck, FrechetDistanceKeepsTheOrderOfPoints) {
  const std::vector<Pt> line{{0, 0}, {1, 0}, {2, 0}};
  EXPECT_DOUBLE_EQ(trace::FrechetDistance(line, {{0, 1}, {1, 1}, {2, 1}}), 1);
  // The same points run backwards are as far apart as the ends.
  EXPECT_DOUBLE_EQ(trace::FrechetDistance(line, Reversed(line)), 2);
  // The path is 4 long, so five points lie 1 apart: the fourth falls on the corner (3, 0) and the
  // last on the end (3, 1).
  const std::vector<Pt> even = trace::Resample({{0, 0}, {3, 0}, {3, 1}}, 5);
  ASSERT_EQ(even.size(), 5u);
  EXPECT_DOUBLE_EQ(even[1].x, 1);
  EXPECT_DOUBLE_EQ(even[3].x, 3);
  EXPECT_DOUBLE_EQ(even[4].y, 1);
}

}  // namespace
