#pragma once
#include <vector>

#include "trace/StrokeCheck.h"
#include "trace/TraceLayout.h"

namespace trace {

// The child's turn at one item: the glyphs' pen strokes in writing order, each
// checked as the child draws it. Knows nothing of windows or time.
class TraceSession {
 public:
  // Misses of one stroke after which the pen shows that stroke again.
  static constexpr int kMissesBeforeShowing = 3;

  enum class Outcome {
    kAccepted,  // the stroke fits; the next one is expected
    kMissed,    // try the same stroke again
    kShow,      // missed once too often: the pen shows it, then the child tries again
    kDone,      // that was the last stroke
  };

  TraceSession(std::vector<TraceGlyph> glyphs, double leniency = 1);

  // Checks a drawn stroke against the one expected; ignored once done.
  Outcome Submit(const std::vector<Sample>& drawn);
  // The stroke expected next; nullptr when done or when there was nothing to trace.
  const alpha::ModelStroke* Expected() const;
  // Where the stroke expected next belongs: its glyph and its number in it.
  size_t Glyph() const { return glyph_; }
  size_t Stroke() const { return stroke_; }
  bool Done() const { return glyph_ >= glyphs_.size(); }
  const std::vector<TraceGlyph>& Glyphs() const { return glyphs_; }
  // Takes over the strokes accepted in before, as far as both begin with the
  // same glyphs: the same item asked for with a glyph more or less.
  void TakeOver(const TraceSession& before);
  // Why the last stroke was refused.
  Verdict LastVerdict() const { return last_; }

 private:
  std::vector<TraceGlyph> glyphs_;
  double leniency_;
  size_t glyph_ = 0, stroke_ = 0;
  int misses_ = 0;
  Verdict last_ = Verdict::kAccepted;
};

}  // namespace trace
