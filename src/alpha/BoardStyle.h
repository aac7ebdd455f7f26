#pragma once
#include <cstdint>

#include "toolkit/Color.h"

class clsAlpha;

// How the program writes on one kind of board or line: the board's size, the
// glyph box's shape and spacing, the pace, the pen and the guides. The windows
// set their writers up from these, and the practice sheets copy the boards
// from them, so a board changes in one row.
struct BoardStyle {
  // A board's design size; on a line written on a window, the glyph box height
  // at the window's own size.
  float width, height;
  // Above and below the glyph box on a board; a line's place is its window's.
  float pad;
  // Half the gap between glyphs, as a share of the box height.
  float gap;
  float speed;  // milliseconds after each dot
  int16_t pen;  // pixels
  tk::Color ink;
  // Drawn when the board is cleared for a new item, and when it is written
  // again (or, on the alphabet boards, while it is written).
  tk::Color guides, writingGuides;
  // Glyph box shape of every board: boxWide wide to boxHigh high.
  float boxWide = 2, boxHigh = 5.5f;
};

// Half the gap between glyphs where a writer writes more than one.
constexpr float kGlyphGap = 0.05f;

// clang-format off
// Each row: width, height, pad, gap, speed, pen, ink, guides, writing guides.
inline constexpr BoardStyle kCapitalBoard    {1695, 2655, 240, 0,         5, 8, tk::kYellow, tk::RGB(255, 180, 225), tk::RGB(255, 180, 255)};
inline constexpr BoardStyle kSmallBoard      {1695, 2895, 240, 0,         5, 8, tk::kYellow, tk::RGB(180, 150, 255), tk::RGB(255, 180, 255)};
inline constexpr BoardStyle kDigitBoard      {2535, 2895, 240, kGlyphGap, 5, 8, tk::kYellow, tk::RGB(255, 180, 225), tk::RGB(255, 180, 255)};
// The alphabet's word under its big picture; the window's layout gives its height.
inline constexpr BoardStyle kAlphabetWordLine{0,    1290, 0,   kGlyphGap, 0, 2, tk::kCyan,   tk::RGB(120, 120, 255), tk::RGB(120, 120, 255)};
inline constexpr BoardStyle kNumberWordLine  {0,    840,  0,   kGlyphGap, 0, 2, tk::kYellow, tk::RGB(140, 255, 140), tk::RGB(140, 255, 140)};
// The counting and words windows draw no guides under their lines.
inline constexpr BoardStyle kCountingLine    {0,    840,  0,   kGlyphGap, 0, 2, tk::kYellow, tk::kBlack,             tk::kBlack};
inline constexpr BoardStyle kWordsLine       {0,    840,  0,   kGlyphGap, 0, 2, tk::kYellow, tk::kBlack,             tk::kBlack};
// clang-format on

// The glyph box of a board: its height but for the pad above and below.
constexpr float BoardLetterHeight(const BoardStyle& s, float boardHeight) {
  return boardHeight - 2 * s.pad;
}
constexpr float BoxWidth(const BoardStyle& s, float aHeight) {
  return aHeight * s.boxWide / s.boxHigh;
}
constexpr float BoxMargin(const BoardStyle& s, float aHeight) {
  return aHeight * s.gap;
}

// Sets a writer up as the style says, with a glyph box aHeight high whose top
// is at aTop, which is also where Clear returns. The writing band stays the
// caller's.
void ApplyBoardStyle(clsAlpha& writer, const BoardStyle& style, float aHeight, float aTop);
// The same on a board boardHeight high.
void ApplyBoardStyle(clsAlpha& writer, const BoardStyle& style, float boardHeight);
