#include "sheets/Layout.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace sheets {

namespace {

constexpr RowKind OnBoard(const char* name, const BoardStyle& board) {
  return {name, &board, BoardLetterHeight(board, board.height), board.guides, board.pen};
}

}  // namespace

const RowKind kCapitals = OnBoard("capitals", kCapitalBoard);
const RowKind kSmall = OnBoard("small letters", kSmallBoard);
const RowKind kDigits = OnBoard("digits", kDigitBoard);
// On paper the words have a heavier pen than on the window.
const RowKind kWords{"words", &kAlphabetWordLine, kAlphabetWordLine.height,
                     kAlphabetWordLine.guides, 4};

const Paper kA4{"A4", 210 / 25.4f * 1440, 297 / 25.4f * 1440};
const Paper kLetter{"Letter", 8.5f * 1440, 11 * 1440};

std::string Utf8(const std::u32string& s) {
  return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size())).toStdString();
}

namespace {

// The rows of one item; the page layout sets their tops.
std::vector<Row> ItemRows(size_t index, const Item& item, const Paper& paper, int minRows) {
  const float cell = CellWidth(*item.kind);
  const float copyWidth = item.text.size() * cell;
  // Copies of a word stand a cell apart; single glyphs' cells are gap enough.
  const float gap = item.text.size() > 1 ? cell : 0;
  const int perRow = static_cast<int>((BandWidth(paper) + gap) / (copyWidth + gap));
  // Half of what is left after the model is for tracing, the rest for writing.
  const int traces = std::max(1, (perRow - 1) / 2);
  std::vector<Row> rows;
  for (int k = 0; k <= traces; ++k) {
    if (k % perRow == 0) rows.push_back({index, 0, {}});
    const float left = BandLeft() + (k % perRow) * (copyWidth + gap) + BoxMargin(*item.kind);
    rows.back().copies.push_back({left, k == 0});
  }
  const bool lastRowFull = rows.back().copies.size() == static_cast<size_t>(perRow);
  const size_t wanted = std::max<size_t>(minRows, rows.size() + (lastRowFull ? 1 : 0));
  while (rows.size() < wanted) rows.push_back({index, 0, {}});
  return rows;
}

}  // namespace

Plan LayOut(const std::vector<Item>& items, const Paper& paper, int minRows) {
  Plan plan;
  const float top = kMargin + kHeader;
  const float bottom = paper.height - kMargin - kFooter;
  float y = top;
  auto newPage = [&] {
    plan.pages.emplace_back();
    y = top;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.text.size() * CellWidth(*item.kind) > BandWidth(paper)) {
      plan.warnings.push_back("\"" + Utf8(item.text) + "\" is too long for one row on " +
                              paper.name + " paper, skipped");
      continue;
    }
    const float rowHeight = RowHeight(*item.kind);
    std::vector<Row> rows = ItemRows(i, item, paper, minRows);
    const float blockHeight = rows.size() * rowHeight;
    if (plan.pages.empty()) newPage();
    // A block taller than a page runs on, row by row, over the next pages.
    const bool fitsHere = y + blockHeight <= bottom;
    const bool fitsOnAPage = blockHeight <= bottom - top;
    if (!fitsHere && !plan.pages.back().rows.empty() && (fitsOnAPage || y + rowHeight > bottom))
      newPage();
    for (Row& row : rows) {
      if (y + rowHeight > bottom) newPage();
      row.aTop = y + kRowPad;
      y += rowHeight;
      plan.pages.back().rows.push_back(std::move(row));
    }
  }
  return plan;
}

}  // namespace sheets
