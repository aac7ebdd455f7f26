#pragma once
#include <vector>

#include "alpha/Glyphs.h"

// Checks a stroke the child drew against the pen's model stroke. Pure
// geometry: no window, no clock, so it is tested on its own.
namespace trace {

// One pointer position of a drawn stroke, in the model's units.
struct Sample {
  double x = 0, y = 0;
  double t = 0;  // seconds; the verdict does not depend on the pace
};

struct Tolerance {
  double letterHeight = 0;  // the glyph box height all limits are shares of
  double leniency = 1;      // above 1 forgives more, below 1 less
};

enum class Verdict {
  kAccepted,
  kNothingDrawn,
  kStartFar,  // began away from the model's start
  kEndFar,    // finished away from the model's end
  kWrongWay,  // ran against the model's direction
  kLength,    // much shorter or longer than the model
  kShape,     // strayed from the model's shape
  kNotATap,   // a line where a dot belongs
};

// A dot (one model point) wants a tap near it; a line wants a stroke that
// starts and ends near the model's ends, goes its way, is about as long and
// keeps its shape.
Verdict CheckStroke(const std::vector<alpha::Pt>& model, const std::vector<Sample>& drawn,
                    const Tolerance& tolerance);

// The discrete Fréchet distance between two polylines' vertices.
double FrechetDistance(const std::vector<alpha::Pt>& a, const std::vector<alpha::Pt>& b);

// n points spaced evenly along the polyline, its ends included.
std::vector<alpha::Pt> Resample(const std::vector<alpha::Pt>& line, int n);

}  // namespace trace
