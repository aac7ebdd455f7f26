#pragma once
#include <string>
#include <vector>

#include "alpha/BoardStyle.h"
#include "toolkit/Color.h"

// Page geometry of the practice sheets, in twips (1440 to the inch) like the
// windows, so a glyph box on paper is exactly the size of its board on screen.
namespace sheets {

// Where a kind of row comes from on screen: its board, and that board's glyph
// box height, guide colour and pen.
struct RowKind {
  const char* name;
  const BoardStyle* board;
  float aHeight;
  tk::Color guides;
  int pen;  // pixels
};

// Capital and small letter boards of the alphabet window, the digit board of
// the numbers window, and the word line under the alphabet's big picture.
extern const RowKind kCapitals, kSmall, kDigits, kWords;

struct Paper {
  const char* name;
  float width, height;
};
extern const Paper kA4, kLetter;

// Above and below the guides of each row, as on the boards.
constexpr float kRowPad = 240;
constexpr float kMargin = 720;
constexpr float kHeader = 600;  // name and date line
constexpr float kFooter = 300;  // page number

inline float BoxWidth(const RowKind& k) {
  return ::BoxWidth(*k.board, k.aHeight);
}
// Half the gap between glyphs, as where a writer writes more than one glyph.
inline float BoxMargin(const RowKind& k) {
  return k.aHeight * kGlyphGap;
}
inline float CellWidth(const RowKind& k) {
  return BoxWidth(k) + 2 * BoxMargin(k);
}
inline float RowHeight(const RowKind& k) {
  return k.aHeight + 2 * kRowPad;
}

// One thing to practise: a letter, a digit or sign, or a word.
struct Item {
  std::u32string text;
  const RowKind* kind;
};

// One copy of an item on a row: the model, or a copy to trace.
struct Copy {
  float left;  // left edge of the first glyph's box
  bool model;
};

// One writing row: its guides span the page between the margins.
struct Row {
  size_t item;
  float aTop;
  std::vector<Copy> copies;  // none on a row that is only for writing
};

struct Page {
  std::vector<Row> rows;
};

struct Plan {
  std::vector<Page> pages;
  std::vector<std::string> warnings;  // items too wide for a row
};

// Each item gets its model and copies to trace, then free guides: the rest of
// its last row, or a row of its own where too little is left, and at least
// `rows` rows in all. An item's rows stay on one page wherever they fit on one.
Plan LayOut(const std::vector<Item>& items, const Paper& paper, int rows);

// The writing band between the margins.
inline float BandLeft() {
  return kMargin;
}
inline float BandWidth(const Paper& p) {
  return p.width - 2 * kMargin;
}

std::string Utf8(const std::u32string& s);

}  // namespace sheets
