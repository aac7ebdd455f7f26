/*
 * Works out where tracing happens: the pencil button's place, the trace surface's row, and a box
 * with pen strokes for the glyphs of a text. SetTraceRow stores the row in the writer, and
 * TraceGlyphs reads the top, box size and margin back from it, so the row has to be set first.
 */
#include "trace/TraceLayout.h"

#include <cctype>

#include "alpha/BoardStyle.h"
#include "alpha/clsAlpha.h"

namespace trace {

namespace {
// The close button's size and its distance from the window's edges.
constexpr double kButton = 480;
constexpr double kGap = 120;
// The row's guides take this share of the surface's height.
constexpr float kRowShare = 0.64f;
}  // namespace

Rect PencilButton(double windowWidth) {
  // Two buttons and two gaps in from the right: in a window 12000 wide, left is 12000 - 2 * 600 =
  // 10800.
  return {windowWidth - 2 * (kButton + kGap), kGap, kButton, kButton};
}

void SetTraceRow(clsAlpha& writer, float surfaceWidth, float surfaceHeight) {
  const float h = surfaceHeight * kRowShare;
  writer.SetLeft(0);
  writer.SetWidth(surfaceWidth);
  writer.SetAHeight(h);
  writer.SetATop((surfaceHeight - h) / 2);
  writer.SetAYMargin(writer.ATop());
  writer.SetAWidth(BoxWidth(kCapitalBoard, h));
  writer.SetAXMargin(h * kGlyphGap);
}

std::vector<TraceGlyph> TraceGlyphs(const clsAlpha& writer, const std::string& text) {
  std::vector<TraceGlyph> out;
  double left = writer.CentredALeft(text.size());
  for (char c : text) {
    TraceGlyph g;
    // Without the cast, a negative char would become a huge char32_t.
    g.ch = static_cast<unsigned char>(c);
    g.box = {left, writer.ATop(), writer.AWidth(), writer.AHeight()};
    g.strokes = alpha::ModelStrokes(g.ch, g.box);
    if (!g.strokes.empty()) out.push_back(std::move(g));
    // A character without strokes is left out of the result but still takes its step, so the
    // glyphs after it keep their places.
    left += writer.AWidth() + 2 * writer.AXMargin();
  }
  return out;
}

std::string AlphabetTraceText(char letter, bool smallShown) {
  const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  std::string text(1, upper);
  if (smallShown) text += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return text;
}

}  // namespace trace
