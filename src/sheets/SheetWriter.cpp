#include "sheets/SheetWriter.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "alpha/InstantPump.h"
#include "alpha/ModelStrokes.h"
#include "alpha/clsAlpha.h"

namespace sheets {

namespace {

constexpr tk::Color kPrintInk = tk::RGB(90, 90, 90);
// Copies to trace use a finer pen, so the engine's dots show as dotted lines.
constexpr int kTracePen = 4;

void SetBox(clsAlpha& writer, const RowKind& kind, float aTop) {
  writer.SetAHeight(kind.aHeight);
  writer.SetATop(aTop);
  writer.SetAYMargin(aTop);
  writer.SetAWidth(BoxWidth(kind));
  writer.SetAXMargin(BoxMargin(kind));
}

float MarkHeight(const RowKind& kind) {
  return std::max(110.0f, kind.aHeight * 0.09f);
}

// Moves (x, y) on by (stepX, stepY) while it lies closer than gap to a mark
// already placed, a few times at most, and places it there.
void Dodge(std::vector<std::pair<float, float>>& placed, float& x, float& y, float gap, float stepX,
           float stepY) {
  for (int tries = 0; tries < 4; ++tries) {
    const bool clash = std::any_of(placed.begin(), placed.end(), [&](const auto& p) {
      return std::hypot(p.first - x, p.second - y) < gap;
    });
    if (!clash) break;
    x += stepX, y += stepY;
  }
  placed.emplace_back(x, y);
}

// Each stroke's number on a disc at its start, pushed along the stroke where
// another number already sits, and an arrow beside the start pointing the way
// the pen goes, on the side away from the glyph's middle. A dot's number sits
// beside the dot.
void MarkStrokes(PdfSurface& surface, const Item& item, const RowKind& kind, float left,
                 float aTop) {
  const float cell = CellWidth(kind);
  const float pen = kind.pen * 15 / 2.0f;
  const float h = MarkHeight(kind);
  const float r = h * 0.62f;
  for (size_t i = 0; i < item.text.size(); ++i) {
    const float boxLeft = left + i * cell;
    const float midX = boxLeft + BoxWidth(kind) / 2, midY = aTop + kind.aHeight / 3;
    std::vector<std::pair<float, float>> discs, tails;
    const std::vector<PenStroke> strokes = PenStrokes(item.text[i], kind, boxLeft, aTop);
    for (size_t k = 0; k < strokes.size(); ++k) {
      const PenStroke& s = strokes[k];
      const bool directed = s.dx != 0 || s.dy != 0;
      const float ux = directed ? s.dx : -0.7071f, uy = directed ? s.dy : -0.7071f;
      float px = -uy, py = ux;
      if ((s.x - midX) * px + (s.y - midY) * py < 0) px = -px, py = -py;
      float lx = s.x, ly = s.y;
      if (!directed) lx += ux * (pen + r), ly += uy * (pen + r);
      Dodge(discs, lx, ly, r * 2.1f, ux * r * 2.2f, uy * r * 2.2f);
      surface.Disc(lx, ly, r, kMarkInk);
      surface.Text(lx, ly, std::to_string(k + 1), kMarkText, h, true);
      if (!directed) continue;
      const float side = std::max(pen, r) + h * 0.45f;
      float tx = s.x + px * side, ty = s.y + py * side;
      const float length = kind.aHeight * 0.15f;
      // Arrows of strokes that start close together stand side by side.
      Dodge(tails, tx, ty, length * 0.8f, px * h * 0.8f, py * h * 0.8f);
      surface.Arrow(tx, ty, tx + ux * length, ty + uy * length, kMarkInk, h * 0.12f);
    }
  }
}

void DrawPageFrame(PdfSurface& surface, const Paper& paper, size_t page, size_t pages) {
  const float h = 200, y = kMargin + h;
  const int pen = surface.DrawWidth();
  surface.SetDrawWidth(1);
  const float nameEnd = kMargin + BandWidth(paper) * 0.6f;
  surface.TextFrom(kMargin, y, "Name", kPrintInk, h);
  surface.Line(kMargin + 900, y + 20, nameEnd, y + 20, kPrintInk);
  surface.TextFrom(nameEnd + 360, y, "Date", kPrintInk, h);
  surface.Line(nameEnd + 1200, y + 20, kMargin + BandWidth(paper), y + 20, kPrintInk);
  surface.SetDrawWidth(pen);
  surface.Text(paper.width / 2, paper.height - kMargin,
               std::to_string(page + 1) + " / " + std::to_string(pages), kPrintInk, 160, false);
}

void DrawRow(PdfSurface& surface, const Row& row, const Item& item, const Paper& paper) {
  const RowKind& kind = *item.kind;
  clsAlpha guides;
  guides.SetPictBox(&surface);
  guides.SetLeft(BandLeft());
  guides.SetWidth(BandWidth(paper));
  SetBox(guides, kind, row.aTop);
  guides.DrawBaseLines(kind.guides);
  const std::string text = Utf8(item.text);
  for (const Copy& copy : row.copies) {
    clsAlpha writer;
    writer.SetPictBox(&surface);
    SetBox(writer, kind, row.aTop);
    writer.SetALeft(copy.left);
    writer.SetSpeed(0);
    writer.SetDrawColor(copy.model ? kInk : kTraceInk);
    writer.SetDrawWidth(
        static_cast<int16_t>(copy.model ? kind.pen : std::min(kind.pen, kTracePen)));
    writer.PrintAlphaX(text);
    if (copy.model) MarkStrokes(surface, item, kind, copy.left, row.aTop);
  }
}

}  // namespace

std::vector<PenStroke> PenStrokes(char32_t c, const RowKind& kind, float aLeft, float aTop) {
  std::vector<PenStroke> out;
  for (const alpha::ModelStroke& m :
       alpha::ModelStrokes(c, {aLeft, aTop, BoxWidth(kind), kind.aHeight})) {
    const alpha::Pt start = m.points.front();
    PenStroke s{static_cast<float>(start.x), static_cast<float>(start.y), 0, 0};
    // The first two points that differ tell the way the pen goes.
    for (const alpha::Pt& p : m.points) {
      const double len = std::hypot(p.x - start.x, p.y - start.y);
      if (len > 0.5) {
        s.dx = static_cast<float>((p.x - start.x) / len);
        s.dy = static_cast<float>((p.y - start.y) / len);
        break;
      }
    }
    out.push_back(s);
  }
  return out;
}

void DrawSheets(const Plan& plan, const std::vector<Item>& items, const Paper& paper,
                PdfSurface& surface) {
  // Speed 0 draws without waits, but the engine still reads the clock.
  alpha::InstantPump pump;
  for (size_t p = 0; p < plan.pages.size(); ++p) {
    if (p > 0) surface.NewPage();
    DrawPageFrame(surface, paper, p, plan.pages.size());
    for (const Row& row : plan.pages[p].rows) DrawRow(surface, row, items[row.item], paper);
  }
}

std::string WritePdf(const Plan& plan, const std::vector<Item>& items, const Paper& paper,
                     const std::string& path, std::vector<LoggedPage>* log) {
  QSaveFile file(QString::fromStdString(path));
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly))
    return "cannot write " + path + ": " + file.errorString().toStdString();
  bool ok = false;
  {
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QSizeF(paper.width / 1440, paper.height / 1440), QPageSize::Inch,
                                 paper.name, QPageSize::FuzzyMatch));
    writer.setTitle("Zorvik handwriting practice");
    writer.setCreator("zorvik-sheets");
    PdfSurface surface(writer, paper.width, log);
    if (surface.Ok()) {
      DrawSheets(plan, items, paper, surface);
      ok = surface.Finish();
    }
  }
  if (!ok || !file.commit()) {
    file.cancelWriting();
    return "cannot write " + path + ": " + file.errorString().toStdString();
  }
  return "";
}

}  // namespace sheets
