#pragma once
#include <memory>
#include <vector>

#include "trace/StrokeCheck.h"
#include "trace/TraceLayout.h"

namespace trace {

// How forgiving the checker is with this child: a step more after each miss,
// a little less after each stroke right at the first try, between a steady
// hand's and a shaky one's. One lasts as long as its window, over its turns.
class Leniency {
 public:
  static constexpr double kStrictest = 0.85;  // a steady hand is held to a better shape
  static constexpr double kMostLenient = 1.45;
  static constexpr double kMissStep = 0.15;
  static constexpr double kCleanStep = 0.05;
  double Value() const { return value_; }
  void Missed();
  void Clean();

 private:
  double value_ = 1;
};

// The child's turn at one item: the glyphs' pen strokes in writing order, each
// checked as the child draws it. Knows nothing of windows; the time it reads
// is the strokes' own.
class TraceSession {
 public:
  // Misses of one stroke after which its model is highlighted, after which
  // the pen shows it, and after which it is drawn for the child.
  static constexpr int kMissesBeforeHighlight = 2;
  static constexpr int kMissesBeforeShowing = 3;
  static constexpr int kMissesBeforeHelp = 5;
  // A piece begun this soon after the last one stopped, near where it stopped,
  // goes on with it: the child lifted the pen for a moment.
  static constexpr double kPieceGap = 0.5;
  static constexpr int kMostPieces = 3;

  enum class Outcome {
    kAccepted,     // the stroke fits; the next one is expected
    kMissed,       // try the same stroke again
    kHighlighted,  // missed again: the model is highlighted and its start pulses
    kShown,        // missed once more: the pen shows the stroke, then the child tries
    kHelped,       // missed too often: the stroke was drawn for the child
    kDone,         // that was the last stroke
    kIgnored,      // a click, no stroke at all
  };

  explicit TraceSession(std::vector<TraceGlyph> glyphs,
                        std::shared_ptr<Leniency> leniency = std::make_shared<Leniency>());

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
  // The last refusal's reason is new for this stroke: its hint has not been
  // given yet.
  bool NewReason() const { return newReason_; }
  // The stroke is highlighted: missed often enough to be shown where it is.
  bool Highlighted() const { return misses_ >= kMissesBeforeHighlight; }
  // Some stroke of the turn was drawn for the child.
  bool Helped() const { return helped_; }
  double LeniencyNow() const { return leniency_->Value(); }

 private:
  // The verdict on drawn and how many model strokes from the expected one it
  // covers: two for a one-stroke form of two model strokes.
  Verdict Judge(const std::vector<Sample>& drawn, size_t& covered) const;
  Outcome Advance(size_t strokes);
  Outcome Missed();

  std::vector<TraceGlyph> glyphs_;
  std::shared_ptr<Leniency> leniency_;
  size_t glyph_ = 0, stroke_ = 0;
  int misses_ = 0;
  unsigned hinted_ = 0;  // the reasons already given for this stroke, one bit each
  bool newReason_ = false;
  bool helped_ = false;
  std::vector<Sample> pending_;  // the pieces so far of a stroke that stopped short
  int pieces_ = 0;
  Verdict last_ = Verdict::kAccepted;
};

}  // namespace trace
