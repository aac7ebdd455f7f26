#pragma once
#include <cstddef>
#include <vector>

#include "alpha/Glyphs.h"
#include "alpha/ModelStrokes.h"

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
  // How far from the model's start a stroke may begin, wherever the rest of
  // the letter lies; 0 for the usual limits.
  double startReach = 0;
  alpha::Pt twin{};  // with startReach: where the stroke's twin begins
  // How far the stroke lies from the middle of its letter: a letter drawn a
  // little larger or smaller moves its outer strokes the most.
  double fromMiddle = 0;
};

// The limits for stroke k of a glyph's strokes: a stroke with a twin of the
// same shape begun near it (the arches of "m") is held to its own start, so
// that one is not taken for the other.
Tolerance StrokeTolerance(const std::vector<alpha::ModelStroke>& strokes, size_t k, double height,
                          double leniency = 1);

enum class Verdict {
  kAccepted,
  kNothingDrawn,
  kStartFar,  // began away from the model's start
  kEndFar,    // finished away from the model's end
  kWrongWay,  // ran against the model's direction
  kLength,    // stopped short: fits the model's beginning only
  kShape,     // strayed from the model's shape
  kNotATap,   // a line where a dot belongs
  kTap,       // a click too short to be a stroke, or far from the dot asked for
};

// A dot (one model point) wants a tap near it. A line wants a stroke the way
// the child meant it: the pointer's tremor smoothed away, an overshoot past
// either end trimmed, then judged on where it starts, which way it goes, its
// shape at the model's size (turned a little if need be), and how far it
// lies from the model.
Verdict CheckStroke(const std::vector<alpha::Pt>& model, const std::vector<Sample>& drawn,
                    const Tolerance& tolerance);

// The discrete Fréchet distance between two polylines' vertices.
double FrechetDistance(const std::vector<alpha::Pt>& a, const std::vector<alpha::Pt>& b);

// The distance between two points, and a polyline's length along its vertices.
double Distance(const alpha::Pt& a, const alpha::Pt& b);
double Length(const std::vector<alpha::Pt>& line);

// n points spaced evenly along the polyline, its ends included.
std::vector<alpha::Pt> Resample(const std::vector<alpha::Pt>& line, int n);

}  // namespace trace
