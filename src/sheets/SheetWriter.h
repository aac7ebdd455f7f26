#pragma once
#include <string>
#include <vector>

#include "sheets/Layout.h"
#include "sheets/PdfSurface.h"

namespace sheets {

// Colours on paper: the boards' guides stay, the ink is dark for printing.
constexpr tk::Color kInk = tk::RGB(25, 45, 110);
constexpr tk::Color kTraceInk = tk::RGB(185, 185, 185);
constexpr tk::Color kMarkInk = tk::RGB(215, 40, 40);
constexpr tk::Color kMarkText = tk::RGB(255, 255, 255);

// Where the child puts the pen down and which way it moves first.
struct PenStroke {
  float x = 0, y = 0;
  float dx = 0, dy = 0;  // unit direction; 0, 0 for a single dot
};

// The pen strokes of one glyph in its box, in writing order: strokes that run
// on from where the last one ended, with no pause between, are one stroke.
std::vector<PenStroke> PenStrokes(char32_t c, const RowKind& kind, float aLeft, float aTop);

// Draws every page of the plan.
void DrawSheets(const Plan& plan, const std::vector<Item>& items, const Paper& paper,
                PdfSurface& surface);

// Writes the plan to path as a PDF; on failure returns why and leaves no file.
std::string WritePdf(const Plan& plan, const std::vector<Item>& items, const Paper& paper,
                     const std::string& path, std::vector<LoggedPage>* log = nullptr);

}  // namespace sheets
