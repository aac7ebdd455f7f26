#pragma once
#include <vector>

// The glyph scripts: each character is a list of items run in order. Positions
// are relative to the glyph box: x in box widths from its left edge, y in guide
// gaps G (a third of the box height) from the top guide, so y = 1 is the middle
// guide, 2 the base line and 3 the bottom guide.
namespace alpha {

struct Pt {
  double x = 0, y = 0;
};

// A radius carries its unit: box widths or guide gaps.
struct Radius {
  enum Unit { kW, kG } unit = kW;
  double value = 0;
};
constexpr Radius w(double v) {
  return Radius{Radius::kW, v};
}
constexpr Radius G(double v) {
  return Radius{Radius::kG, v};
}

struct GlyphItem {
  enum Kind {
    kLine,    // straight stroke from a to b
    kArc,     // arc around a, radii rx and ry, from angle a1 to a2 (degrees)
    kDot,     // one dot at a
    kPause,   // ten step delays
    kLineOn,  // straight stroke from the pen's position, a.x box widths to the right
  } kind = kPause;
  Pt a, b;
  Radius rx, ry;
  double a1 = 0, a2 = 0;
  double n = 0;  // steps
};

// The notation of the scripts.
constexpr GlyphItem L(Pt from, Pt to, double n) {
  return {GlyphItem::kLine, from, to, {}, {}, 0, 0, n};
}
constexpr GlyphItem A(Pt centre, Radius rx, Radius ry, double a1, double a2, double n) {
  return {GlyphItem::kArc, centre, {}, rx, ry, a1, a2, n};
}
constexpr GlyphItem D(Pt at) {
  return {GlyphItem::kDot, at, {}, {}, {}, 0, 0, 0};
}
constexpr GlyphItem P{};
// From wherever the previous stroke left the pen, dx box widths to the right.
constexpr GlyphItem LOn(double dx, double n) {
  return {GlyphItem::kLineOn, {dx, 0}, {}, {}, {}, 0, 0, n};
}

using Script = std::vector<GlyphItem>;

struct Glyph {
  char32_t ch;
  Script script;
  char32_t sameAs = 0;  // shares the script of this character instead
};

// Every character that has a script, in the order the dispatch tests them:
// digits, capitals, small letters, signs.
const std::vector<Glyph>& Glyphs();

// The script of c, exactly and case-sensitively; nullptr for characters
// without one.
const Script* FindScript(char32_t c);

}  // namespace alpha
