#include <gtest/gtest.h>

#include <string>

#include "Hand.h"
#include "alpha/clsAlpha.h"
#include "trace/TraceSession.h"

namespace {

using Outcome = trace::TraceSession::Outcome;

// "Aa" on the alphabet's trace surface: three strokes, then two.
trace::TraceSession Session() {
  clsAlpha row;
  trace::SetTraceRow(row, 5325, 5700);
  return trace::TraceSession(trace::TraceGlyphs(row, "Aa"));
}

std::vector<trace::Sample> Traced(const trace::TraceSession& s, size_t glyph, size_t stroke,
                                  unsigned seed = 1) {
  const trace::TraceGlyph& g = s.Glyphs()[glyph];
  return hand::Along(g.strokes[stroke], seed, g.box.height);
}

TEST(TraceSession, StrokesInWritingOrderFinishTheItem) {
  trace::TraceSession s = Session();
  ASSERT_EQ(s.Glyphs().size(), 2u);
  ASSERT_EQ(s.Glyphs()[0].strokes.size(), 3u);
  ASSERT_EQ(s.Glyphs()[1].strokes.size(), 2u);
  const Outcome expected[] = {Outcome::kAccepted, Outcome::kAccepted, Outcome::kAccepted,
                              Outcome::kAccepted, Outcome::kDone};
  size_t k = 0;
  for (size_t g = 0; g < 2; ++g)
    for (size_t i = 0; i < s.Glyphs()[g].strokes.size(); ++i, ++k) {
      EXPECT_EQ(s.Glyph(), g);
      EXPECT_EQ(s.Stroke(), i);
      EXPECT_EQ(s.Submit(Traced(s, g, i)), expected[k]) << k;
    }
  EXPECT_TRUE(s.Done());
  EXPECT_EQ(s.Expected(), nullptr);
  EXPECT_EQ(s.Submit(Traced(s, 0, 0)), Outcome::kDone);
}

// What the window does after each try at the first stroke of "A": the model
// highlighted after the second miss, the pen showing it after the third, the
// stroke drawn for the child after the fifth, and the letter's star hollow.
TEST(TraceSession, MissesLeadToTheStrokeDrawnForTheChild) {
  trace::TraceSession s = Session();
  const Outcome expected[] = {Outcome::kMissed, Outcome::kHighlighted, Outcome::kShown,
                              Outcome::kHighlighted, Outcome::kHelped};
  for (const Outcome o : expected) EXPECT_EQ(s.Submit(Traced(s, 0, 1)), o);  // the right leg first
  EXPECT_EQ(s.Stroke(), 1u);
  EXPECT_TRUE(s.Helped());
  // The next stroke starts afresh.
  EXPECT_EQ(s.Submit(Traced(s, 0, 0)), Outcome::kMissed);
  EXPECT_EQ(s.Submit(Traced(s, 0, 1)), Outcome::kAccepted);
}

// A turn taken over keeps the strokes of the glyphs both begin with.
TEST(TraceSession, ATakenOverTurnKeepsTheStrokesOfTheSameGlyphs) {
  clsAlpha row;
  trace::SetTraceRow(row, 5325, 5700);
  struct Case {
    std::string before;
    size_t accepted;
    std::string after;
    size_t glyph, stroke;
  };
  const Case cases[] = {
      {"A", 1, "Aa", 0, 1}, {"Aa", 4, "A", 1, 0},  // done
      {"A", 3, "Aa", 1, 0}, {"Aa", 2, "Aa", 0, 2}, {"A", 2, "Ba", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + " " + std::to_string(c.accepted) + " " + c.after);
    trace::TraceSession before(trace::TraceGlyphs(row, c.before));
    for (size_t k = 0; k < c.accepted; ++k)
      ASSERT_NE(before.Submit(Traced(before, before.Glyph(), before.Stroke())), Outcome::kMissed);
    before.Submit(Traced(before, 0, 0, 9));  // a miss counts no further
    trace::TraceSession after(trace::TraceGlyphs(row, c.after));
    after.TakeOver(before);
    EXPECT_EQ(after.Glyph(), c.glyph);
    EXPECT_EQ(after.Stroke(), c.stroke);
  }
}

TEST(TraceSession, NothingToTraceIsDoneAtOnce) {
  clsAlpha row;
  trace::SetTraceRow(row, 5325, 5700);
  trace::TraceSession s(trace::TraceGlyphs(row, "#"));
  EXPECT_TRUE(s.Done());
  EXPECT_EQ(s.Expected(), nullptr);
}

}  // namespace

namespace {

std::vector<trace::Sample> Timed(std::vector<trace::Sample> s, double from) {
  for (trace::Sample& p : s) p.t += from;
  return s;
}

std::vector<trace::Sample> Part(const std::vector<trace::Sample>& s, double from, double to) {
  return {s.begin() + static_cast<long>(from * s.size()),
          s.begin() + static_cast<long>(to * s.size())};
}

// The reasons a first try at the first stroke of "A" is refused, and a click
// that is no try at all.
TEST(TraceSession, ARefusalSaysWhyOnceAStroke) {
  const trace::TraceSession fresh = Session();
  const trace::TraceGlyph& a = fresh.Glyphs()[0];
  const double h = a.box.height;
  const std::vector<trace::Sample> left = Traced(fresh, 0, 0);
  std::vector<trace::Sample> back = left, aside = left;
  std::reverse(back.begin(), back.end());
  for (trace::Sample& p : aside) p.x += 0.3 * h;
  const struct {
    const char* what;
    std::vector<trace::Sample> drawn;
    Outcome outcome;
    trace::Verdict verdict;
  } cases[] = {
      {"the other way", back, Outcome::kMissed, trace::Verdict::kWrongWay},
      {"begun aside", aside, Outcome::kMissed, trace::Verdict::kStartFar},
      {"stopped short", Part(left, 0, 0.4), Outcome::kMissed, trace::Verdict::kLength},
      {"a click", hand::Tap(a.strokes[0].points[20], h), Outcome::kIgnored,
       trace::Verdict::kAccepted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    trace::TraceSession s = Session();
    EXPECT_EQ(s.Submit(c.drawn), c.outcome);
    EXPECT_EQ(s.LastVerdict(), c.verdict);
    if (c.outcome == Outcome::kIgnored) continue;
    EXPECT_TRUE(s.NewReason());
    EXPECT_EQ(s.Submit(Timed(c.drawn, 5)), Outcome::kHighlighted);
    EXPECT_FALSE(s.NewReason());  // the refusal's sound alone now
  }
}

TEST(TraceSession, PiecesAndOneStrokeFormsCountAsTheirStrokes) {
  trace::TraceSession s = Session();
  const std::vector<trace::Sample> left = Traced(s, 0, 0);
  const double end = left.back().t;
  // Lifted twice, each time put down again where it stopped.
  EXPECT_EQ(s.Submit(Part(left, 0, 0.3)), Outcome::kMissed);
  EXPECT_EQ(s.Submit(Timed(Part(left, 0.3, 0.5), 0.2)), Outcome::kMissed);
  EXPECT_EQ(s.Submit(Timed(Part(left, 0.5, 1), 0.4)), Outcome::kAccepted);
  EXPECT_EQ(s.Stroke(), 1u);
  // Put down again too late: two tries, not one.
  trace::TraceSession late = Session();
  EXPECT_EQ(late.Submit(Part(left, 0, 0.5)), Outcome::kMissed);
  EXPECT_NE(late.Submit(Timed(Part(left, 0.5, 1), end + 1)), Outcome::kAccepted);

  // "a" in one stroke: round and straight on down the stick.
  trace::TraceSession one = Session();
  for (int k = 0; k < 3; ++k) one.Submit(Traced(one, 0, one.Stroke()));
  ASSERT_EQ(one.Glyph(), 1u);
  const trace::TraceGlyph& a = one.Glyphs()[1];
  std::vector<alpha::Pt> both = a.strokes[0].points;
  both.insert(both.end(), a.strokes[1].points.begin(), a.strokes[1].points.end());
  EXPECT_EQ(one.Submit(hand::Hand(both, 3, a.box.height)), Outcome::kDone);
}

// Each child's own strictness: misses make it forgiving, clean strokes
// stricter, within its limits.
TEST(TraceSession, LeniencyFollowsTheChildWithinItsLimits) {
  auto leniency = std::make_shared<trace::Leniency>();
  for (int i = 0; i < 20; ++i) leniency->Missed();
  EXPECT_DOUBLE_EQ(leniency->Value(), trace::Leniency::kMostLenient);
  for (int i = 0; i < 40; ++i) leniency->Clean();
  EXPECT_DOUBLE_EQ(leniency->Value(), trace::Leniency::kStrictest);
  trace::TraceSession s(Session().Glyphs(), leniency);
  s.Submit(Traced(s, 0, 1));
  EXPECT_GT(s.LeniencyNow(), trace::Leniency::kStrictest);
}

}  // namespace
