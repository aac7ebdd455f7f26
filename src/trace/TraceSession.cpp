#include "trace/TraceSession.h"

#include <algorithm>
#include <utility>

namespace trace {

TraceSession::TraceSession(std::vector<TraceGlyph> glyphs, double leniency)
    : glyphs_(std::move(glyphs)), leniency_(leniency) {
  // A glyph without strokes has nothing to trace.
  glyphs_.erase(std::remove_if(glyphs_.begin(), glyphs_.end(),
                               [](const TraceGlyph& g) { return g.strokes.empty(); }),
                glyphs_.end());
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
  stroke_ = glyph_ == before.glyph_ && same(glyph_) ? before.stroke_ : 0;
  misses_ = 0;
}

TraceSession::Outcome TraceSession::Submit(const std::vector<Sample>& drawn) {
  if (Done()) return Outcome::kDone;
  const TraceGlyph& g = glyphs_[glyph_];
  last_ = CheckStroke(g.strokes[stroke_].points, drawn, {g.box.height, leniency_});
  if (last_ != Verdict::kAccepted) {
    if (++misses_ < kMissesBeforeShowing) return Outcome::kMissed;
    // Shown once, the stroke gets three more tries before it is shown again.
    misses_ = 0;
    return Outcome::kShow;
  }
  misses_ = 0;
  if (++stroke_ == g.strokes.size()) stroke_ = 0, ++glyph_;
  return Done() ? Outcome::kDone : Outcome::kAccepted;
}

}  // namespace trace
