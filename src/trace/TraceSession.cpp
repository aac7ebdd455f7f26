/*
 * Runs a child's turn as a state machine over glyph_ and stroke_. Submit has Judge compare the
 * drawn stroke with the expected one; Advance moves on after a fit, and Missed counts a refusal
 * and picks the help to give. A stroke that stopped short waits in pending_, so that the next
 * piece can be judged together with it. The Leniency is held by shared pointer, so sessions given
 * the same one go on from its current value.
 */
#include "trace/TraceSession.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace trace {

namespace {
// A piece that goes on begins this near where the last one stopped, a share
// of the letter height.
constexpr double kPieceReach = 0.2;
}  // namespace

void Leniency::Missed() {
  // From 1, three misses reach the cap of 1.45. One miss outweighs three clean strokes, 0.15
  // against 3 * 0.05.
  value_ = std::min(kMostLenient, value_ + kMissStep);
}

void Leniency::Clean() {
  value_ = std::max(kStrictest, value_ - kCleanStep);
}

TraceSession::TraceSession(std::vector<TraceGlyph> glyphs, std::shared_ptr<Leniency> leniency)
    : glyphs_(std::move(glyphs)), leniency_(std::move(leniency)) {
  // A glyph without strokes has nothing to trace.
  glyphs_.erase(std::remove_if(glyphs_.begin(), glyphs_.end(),
                               [](const TraceGlyph& g) { return g.strokes.empty(); }),
                glyphs_.end());
  if (!leniency_) leniency_ = std::make_shared<Leniency>();
}

const alpha::ModelStroke* TraceSession::Expected() const {
  return Done() ? nullptr : &glyphs_[glyph_].strokes[stroke_];
}

void TraceSession::TakeOver(const TraceSession& before) {
  auto same = [&](size_t g) {
    return g < glyphs_.size() && g < before.glyphs_.size() && glyphs_[g].ch == before.glyphs_[g].ch;
  };
  glyph_ = 0;
  while (glyph_ < before.glyph_ && same(glyph_)) ++glyph_;
  // The stroke number carries over only if the matching glyphs reach the one before was at. If "B"
  // was finished and "Bb" is asked for now, this gives glyph 1, stroke 0.
  stroke_ = glyph_ == before.glyph_ && same(glyph_) ? before.stroke_ : 0;
  misses_ = 0;
  hinted_ = 0;
  helped_ = before.helped_ && (glyph_ > 0 || stroke_ > 0);
  leniency_ = before.leniency_;
}

Verdict TraceSession::Judge(const std::vector<Sample>& drawn, size_t& covered) const {
  const TraceGlyph& g = glyphs_[glyph_];
  const Tolerance tolerance = StrokeTolerance(g.strokes, stroke_, g.box.height, leniency_->Value());
  covered = 1;
  const Verdict alone = CheckStroke(g.strokes[stroke_].points, drawn, tolerance);
  if (alone == Verdict::kAccepted || alone == Verdict::kTap || alone == Verdict::kNothingDrawn ||
      stroke_ + 1 >= g.strokes.size())
    return alone;
  // The school's one-stroke form of this stroke and the next, the pen going
  // straight on from the one's end to the other's start.
  const alpha::ModelStroke &a = g.strokes[stroke_], &b = g.strokes[stroke_ + 1];
  // A dot has a single model point and wants a tap, so it can't be part of a joined line.
  if (a.dot() || b.dot()) return alone;
  std::vector<alpha::Pt> both = a.points;
  both.insert(both.end(), b.points.begin(), b.points.end());
  // If the joined form doesn't fit either, the reason given is the one for the single stroke.
  if (CheckStroke(both, drawn, tolerance) != Verdict::kAccepted) return alone;
  covered = 2;
  return Verdict::kAccepted;
}

TraceSession::Outcome TraceSession::Submit(const std::vector<Sample>& drawn) {
  if (Done()) return Outcome::kDone;
  if (drawn.empty()) return Outcome::kIgnored;
  const double h = glyphs_[glyph_].box.height;
  size_t covered = 1;
  // Another piece of a stroke that stopped short: judged together with the
  // pieces before it, as the one try they are.
  if (!pending_.empty() && pieces_ < kMostPieces &&
      drawn.front().t - pending_.back().t <= kPieceGap &&
      std::hypot(drawn.front().x - pending_.back().x, drawn.front().y - pending_.back().y) <=
          kPieceReach * h) {
    std::vector<Sample> joined = pending_;
    joined.insert(joined.end(), drawn.begin(), drawn.end());
    const Verdict v = Judge(joined, covered);
    // This returns before pending_ is cleared, so a stray tap leaves the waiting pieces as they
    // were.
    if (v == Verdict::kTap) return Outcome::kIgnored;
    pending_.clear();
    if (v == Verdict::kAccepted) return Advance(covered);
    last_ = v;
    // The bit is read before it is set, so a reason is new once per stroke: kEndFar is 3 and uses
    // bit value 8. Advance clears the bits.
    newReason_ = !(hinted_ & (1u << static_cast<int>(v)));
    hinted_ |= 1u << static_cast<int>(v);
    if (v == Verdict::kLength) pending_ = std::move(joined), ++pieces_;
    // No further miss is counted, since the first piece was already counted as one.
    return misses_ >= kMissesBeforeHighlight ? Outcome::kHighlighted : Outcome::kMissed;
  }
  pending_.clear();
  const Verdict v = Judge(drawn, covered);
  if (v == Verdict::kTap || v == Verdict::kNothingDrawn) return Outcome::kIgnored;
  if (v == Verdict::kAccepted) {
    if (misses_ == 0) leniency_->Clean();
    return Advance(covered);
  }
  last_ = v;
  newReason_ = !(hinted_ & (1u << static_cast<int>(v)));
  hinted_ |= 1u << static_cast<int>(v);
  // Stored before Missed runs, because Missed drops the piece again when the stroke is shown or
  // drawn for the child.
  if (v == Verdict::kLength) pending_ = drawn, pieces_ = 1;
  return Missed();
}

TraceSession::Outcome TraceSession::Missed() {
  ++misses_;
  leniency_->Missed();
  if (misses_ >= kMissesBeforeHelp) {
    helped_ = true;
    const Outcome next = Advance(1);
    return next == Outcome::kDone || next == Outcome::kAccepted ? Outcome::kHelped : next;
  }
  // Equality makes this happen once per stroke: misses 1 to 5 give kMissed, kHighlighted, kShown,
  // kHighlighted and then the help above.
  if (misses_ == kMissesBeforeShowing) {
    pending_.clear();
    return Outcome::kShown;
  }
  return misses_ >= kMissesBeforeHighlight ? Outcome::kHighlighted : Outcome::kMissed;
}

TraceSession::Outcome TraceSession::Advance(size_t strokes) {
  misses_ = 0;
  hinted_ = 0;
  pending_.clear();
  pieces_ = 0;
  stroke_ += strokes;
  // Judge covers two strokes only when the glyph has a next one, so stroke_ can reach the glyph's
  // end but not pass it.
  if (stroke_ >= glyphs_[glyph_].strokes.size()) stroke_ = 0, ++glyph_;
  return Done() ? Outcome::kDone : Outcome::kAccepted;
}

}  // namespace trace
