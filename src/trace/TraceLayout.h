#pragma once
#include <string>
#include <vector>

#include "alpha/ModelStrokes.h"

class clsAlpha;

// Where tracing happens in the alphabet and numbers windows, in twips.
namespace trace {

struct Rect {
  double left = 0, top = 0, width = 0, height = 0;
};

// The pencil button, as big as the close button and beside it in the top
// right corner: both windows show only their background there.
Rect PencilButton(double windowWidth);

// The alphabet's trace surface (the big picture) writes one row on guides
// across its middle, in the boards' glyph shape, centred.
void SetTraceRow(clsAlpha& writer, float surfaceWidth, float surfaceHeight);

// One glyph a trace surface asks for, in the surface's coordinates.
struct TraceGlyph {
  char32_t ch = 0;
  alpha::GlyphBox box;
  std::vector<alpha::ModelStroke> strokes;
};

// The glyphs of text where the writer's PrintAlpha puts them, with their
// pen strokes: what the child traces, glyph by glyph, stroke by stroke.
std::vector<TraceGlyph> TraceGlyphs(const clsAlpha& writer, const std::string& text);

// What the alphabet asks for: the capital, then the small letter when its
// board is shown.
std::string AlphabetTraceText(char letter, bool smallShown);

}  // namespace trace
