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
