// Developer views of the letter-drawing engine: a sheet of every glyph, a sheet
// of their stroke order and direction, and a writer's dots as text.
#include <QImage>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Tool.h"
#include "alpha/Glyphs.h"
#include "alpha/RecordingSurface.h"
#include "alpha/clsAlpha.h"
#include "toolkit/Canvas.h"
#include "toolkit/Pump.h"

namespace {

// Sheet layout in twips: letter-board pen, boxes about the boards' size.
constexpr int kPen = 8;
constexpr float kBoxHeight = 2700;
constexpr float kBoxWidth = kBoxHeight * 25 / 60;
constexpr float kMarginX = kBoxHeight * 0.05f;
// In twips: a box of 2700 * 25 / 60 = 1125 with a margin of 135 on both sides makes a cell of
// 1395.
constexpr float kCell = kBoxWidth + 2 * kMarginX;
constexpr float kRowPitch = kBoxHeight + 600;
constexpr float kEdge = 450;
constexpr int kPerRow = 13;
constexpr tk::Color kPaper = tk::RGB(255, 255, 255);
constexpr tk::Color kGuide = tk::RGB(150, 180, 220);
constexpr tk::Color kInk = tk::RGB(20, 40, 120);

// Capitals, small letters, digits, signs: each group starts a new row.
std::vector<std::string> SheetRows() {
  // The group number doubles as the order down the sheet; whatever is no ASCII letter or digit
  // falls into 3.
  auto group = [](char32_t c) {
    return c >= 'A' && c <= 'Z' ? 0 : c >= 'a' && c <= 'z' ? 1 : c >= '0' && c <= '9' ? 2 : 3;
  };
  std::vector<std::string> rows;
  // One pass over the glyph table for each group, so glyphs keep the table's order within their
  // group.
  for (int g = 0; g < 4; ++g) {
    std::string row;
    for (const alpha::Glyph& glyph : alpha::Glyphs()) {
      if (group(glyph.ch) != g) continue;
      row.push_back(static_cast<char>(glyph.ch));
      // A full row is moved out and the string cleared, because a moved-from string has no
      // promised content. With 26 letters in a group this gives two rows of 13 and leaves nothing
      // for the flush after the loop.
      if (row.size() == kPerRow) rows.push_back(std::move(row)), row.clear();
    }
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

// A clock that jumps to every deadline, so the stroke sheet's writer runs at
// once yet keeps the waits that tell its strokes apart.
class InstantPump : public tk::Pump {
 public:
  // Installs itself as the program's pump and takes itself out when destroyed, so it must live as
  // long as the writers that wait on it, and two must not overlap.
  InstantPump() { tk::SetPump(this); }
  ~InstantPump() override { tk::SetPump(nullptr); }
  double Now() override { return now_; }
  void DoEvents() override {}
  // Time moves forward only: at 2.0 a deadline of 2.5 sets the clock to 2.5, and a later deadline
  // of 2.2 leaves it there.
  void WaitEvents(double deadline) override {
    if (deadline > now_) now_ = deadline;
  }

 private:
  double now_ = 0;
};

struct Sheet {
  // Must stay declared before canvas, whose height is worked out from rows.size(); members are
  // initialised in order of declaration.
  std::vector<std::string> rows = SheetRows();
  // The width is fixed by a full row, 2 * 450 + 13 * 1395 = 19035 twips, while the height grows by
  // 3300 twips a row.
  tk::Canvas canvas{static_cast<int>(tk::ToPixels(2 * kEdge + kPerRow * kCell)),
                    static_cast<int>(tk::ToPixels(2 * kEdge + rows.size() * kRowPitch))};

  Sheet() { canvas.LineBox(0, 0, canvas.ScaleWidth(), canvas.ScaleHeight(), kPaper, true); }

  // A writer set to the first box of row i, its guides drawn.
  void StartRow(clsAlpha& writer, size_t i) {
    writer.SetPictBox(&canvas);
    writer.SetLeft(kEdge);
    writer.SetWidth(rows[i].size() * kCell);
    writer.SetAHeight(kBoxHeight);
    writer.SetAWidth(kBoxWidth);
    writer.SetAXMargin(kMarginX);
    writer.SetATop(kEdge + i * kRowPitch);
    writer.SetALeft(kEdge);
    writer.SetDrawWidth(kPen);
    writer.SetDrawColor(kInk);
    // Comes last because the guides depend on the box, size and position set above.
    writer.DrawBaseLines(kGuide);
  }

  // The result serves directly as the tool's exit code.
  int Save(const std::string& path) const {
    if (canvas.Image().save(QString::fromStdString(path), "PNG")) return 0;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
};

int Usage(const char* usage) {
  std::fprintf(stderr, "usage: zorvik-tool %s\n", usage);
  return 2;
}

int Glyphs(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("glyphs OUT.png");
  Sheet sheet;
  for (size_t i = 0; i < sheet.rows.size(); ++i) {
    clsAlpha writer;
    sheet.StartRow(writer, i);
    writer.PrintAlphaX(sheet.rows[i]);
  }
  return sheet.Save(args[0]);
}

// Mixes the colour with white: share 1 keeps it and share 0 gives white. A channel of 30 at share
// 0.3 becomes 255 - 67.5, cut to 187.
tk::Color Tint(tk::Color c, double share) {
  auto mix = [&](uint8_t v) { return static_cast<int>(255 + (v - 255) * share); };
  return tk::RGB(mix(c.r), mix(c.g), mix(c.b));
}

// Each stroke in its own colour, pale at its start and full at its end, with
// its number beside the start.
int Strokes(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("strokes OUT.png");
  static const tk::Color palette[] = {
      tk::RGB(220, 30, 30),  tk::RGB(240, 140, 0), tk::RGB(30, 150, 40), tk::RGB(30, 80, 220),
      tk::RGB(150, 40, 190), tk::RGB(0, 150, 150), tk::RGB(140, 80, 30), tk::RGB(220, 0, 140),
  };
  Sheet sheet;
  sheet.canvas.SetFont("Arial", 9, true);
  // Has to be in place before the first writer prints, and stays until the function returns.
  InstantPump pump;
  for (size_t i = 0; i < sheet.rows.size(); ++i) {
    // This writer only draws the row's guides and supplies its top; the letters are written one by
    // one below.
    clsAlpha guides;
    sheet.StartRow(guides, i);
    for (size_t col = 0; col < sheet.rows[i].size(); ++col) {
      // A fresh surface for each glyph, so that its dots, and the stroke numbers taken from them,
      // belong to that glyph alone.
      alpha::RecordingSurface record(sheet.canvas.ScaleWidth());
      clsAlpha writer;
      writer.SetPictBox(&record);
      writer.SetAHeight(kBoxHeight);
      writer.SetAWidth(kBoxWidth);
      writer.SetATop(guides.ATop());
      writer.SetALeft(kEdge + col * kCell);
      // Unlike the 0 in Dots, a speed of 1 is there for the waits between strokes, which
      // SplitStrokes needs to part the dots.
      writer.SetSpeed(1);
      writer.PrintAlphaX(std::string(1, sheet.rows[i][col]));
      const std::vector<alpha::TracedStroke> strokes = alpha::SplitStrokes(record.dots, 0.001);
      std::vector<std::pair<float, float>> labels;
      for (size_t k = 0; k < strokes.size(); ++k) {
        // The palette has eight colours, so a ninth stroke would start again with the first.
        const tk::Color c = palette[k % std::size(palette)];
        const std::vector<alpha::RecordedDot>& dots = strokes[k].dots;
        sheet.canvas.SetDrawWidth(kPen);
        for (size_t j = 0; j < dots.size(); ++j) {
          // Runs from 0 at the first dot to 1 at the last. A stroke of a single dot takes 1, which
          // avoids dividing by zero and draws it in full colour.
          const double along = dots.size() > 1 ? static_cast<double>(j) / (dots.size() - 1) : 1;
          sheet.canvas.SetForeColor(Tint(c, 0.3 + 0.7 * along));
          sheet.canvas.PSet(dots[j].x, dots[j].y);
        }
        // Numbers of strokes that start at one point stand side by side.
        float labelX = dots.front().x - 200;
        const float labelY = dots.front().y - 260;
        // Earlier labels are checked in the order they were placed, and each clash moves this one
        // 150 past the label it hit. Three strokes from one point thus get labels at x, x + 150
        // and x + 300.
        for (const auto& [x, y] : labels)
          if (std::abs(x - labelX) < 150 && std::abs(y - labelY) < 150) labelX = x + 150;
        labels.emplace_back(labelX, labelY);
        sheet.canvas.SetForeColor(c);
        sheet.canvas.SetCurrentX(labelX);
        sheet.canvas.SetCurrentY(labelY);
        sheet.canvas.Print(std::to_string(k + 1), false);
      }
    }
  }
  return sheet.Save(args[0]);
}

int Dots(const std::vector<std::string>& args) {
  if (args.size() != 3) return Usage("dots TEXT AWIDTH AHEIGHT");
  char* end1 = nullptr;
  char* end2 = nullptr;
  const float width = std::strtof(args[1].c_str(), &end1);
  const float height = std::strtof(args[2].c_str(), &end2);
  // strtof stops at the first character it cannot use, so "12x" leaves its end pointer on the x
  // and is refused. An empty argument leaves the pointer on the terminating zero, hence the
  // separate test.
  if (*end1 || *end2 || args[1].empty() || args[2].empty())
    return Usage("dots TEXT AWIDTH AHEIGHT");
  alpha::RecordingSurface surface(100000);
  clsAlpha writer;
  writer.SetPictBox(&surface);
  // With the box at the origin and no margin, the printed coordinates are relative to the text's
  // own top left corner.
  writer.SetALeft(0);
  writer.SetATop(0);
  writer.SetAXMargin(0);
  writer.SetAWidth(width);
  writer.SetAHeight(height);
  writer.SetSpeed(0);
  writer.PrintAlphaX(args[0]);
  for (const alpha::RecordedDot& d : surface.dots) std::printf("%.3f %.3f\n", d.x, d.y);
  return 0;
}

const ToolRegistration glyphsTool("glyphs", "OUT.png  sheet of every glyph on its guides", Glyphs);
const ToolRegistration strokesTool("strokes", "OUT.png  stroke order and direction of every glyph",
                                   Strokes);
const ToolRegistration dotsTool("dots",
                                "TEXT AWIDTH AHEIGHT  every dot a writer draws, one 'x y' a line",
                                Dots);

}  // namespace
