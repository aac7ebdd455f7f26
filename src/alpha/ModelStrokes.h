#pragma once
#include <vector>

#include "alpha/Glyphs.h"

namespace alpha {

// A glyph box in the units of the surface it stands on.
struct GlyphBox {
  double left = 0, top = 0, width = 0, height = 0;
};

// One stroke the child makes without lifting the pen, as the pen writes it.
struct ModelStroke {
  std::vector<Pt> points;  // in writing order; a dot has one
  bool dot() const { return points.size() == 1; }
};

// The pen strokes of one glyph in its box, in writing order: the engine's
// strokes that run on from where the last one ended, with no pause between,
// are one pen stroke ("m" has three). Empty for characters without a script.
std::vector<ModelStroke> ModelStrokes(char32_t c, const GlyphBox& box);

}  // namespace alpha
