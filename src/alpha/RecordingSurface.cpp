/*
 * Keeps dots with the pump time they were drawn at, then uses those times alone to cut a print
 * back into strokes.
 */
#include "alpha/RecordingSurface.h"

#include <cmath>

#include "toolkit/Pump.h"

namespace alpha {

void RecordingSurface::Cls() {
  ++clears;
  dots.clear();
  lines.clear();
  curX_ = curY_ = 0;
}

// The engine draws in single precision: its dots are kept as it placed them.
void RecordingSurface::PSet(double x, double y) {
  dots.push_back(
      {static_cast<float>(x), static_cast<float>(y), fore_, drawWidth_, tk::CurrentPump().Now()});
  curX_ = x;
  curY_ = y;
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2, tk::Color c) {
  lines.push_back({static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                   static_cast<float>(y2), c, drawWidth_});
}

std::vector<TracedStroke> SplitStrokes(const std::vector<RecordedDot>& dots, double stepDelay) {
  const size_t n = dots.size();
  // The tolerance of a hundredth of a delay absorbs rounding in the clock sums.
  auto gapIs = [&](size_t i, double delays) {
    return i + 1 < n &&
           std::abs(dots[i + 1].time - dots[i].time - delays * stepDelay) < stepDelay / 100;
  };
  std::vector<TracedStroke> out;
  for (size_t i = 0; i < n;) {
    TracedStroke s;
    size_t last = i;
    // Times 0, 0, 1, 2, 2, 2, 3 in step delays give two strokes: four dots, then three. The zero
    // gap after an end dot closes its stroke.
    if (gapIs(i, 0) && gapIs(i + 1, 1)) {
      last = i + 1;
      while (gapIs(last, 1)) ++last;
    } else {
      s.single = true;
    }
    s.dots.assign(dots.begin() + i, dots.begin() + last + 1);
    s.pauseAfter = gapIs(last, 10);
    out.push_back(std::move(s));
    i = last + 1;
  }
  return out;
}

}  // namespace alpha
