#pragma once
#include <QPainter>
#include <string>
#include <vector>

#include "alpha/RecordingSurface.h"
#include "toolkit/Surface.h"

class QPdfWriter;

namespace sheets {

struct LoggedText {
  std::string text;
  float x = 0, y = 0;  // centre
  tk::Color color;
};

struct LoggedArrow {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // tail, tip
  tk::Color color;
};

// Everything drawn on one page, as the sheet's tests read it back.
struct LoggedPage {
  std::vector<alpha::RecordedDot> dots;
  std::vector<alpha::RecordedLine> lines;
  std::vector<LoggedText> texts;
  std::vector<LoggedArrow> arrows;
};

// A writing surface on PDF pages in twips: dots are filled circles and lines
// vector lines, so a sheet stays sharp at any zoom. It records what it draws
// like any recording surface, page by page. Paper cannot be cleared; Cls does
// nothing.
class PdfSurface : public alpha::RecordingSurface {
 public:
  // Paints on writer, which must already have its page size; keeps what each
  // page holds in log when one is given.
  PdfSurface(QPdfWriter& writer, float pageWidth, std::vector<LoggedPage>* log = nullptr);
  ~PdfSurface() override;
  PdfSurface(const PdfSurface&) = delete;
  PdfSurface& operator=(const PdfSurface&) = delete;

  bool Ok() const { return painter_.isActive(); }

  void Cls() override {}
  void PSet(double x, double y) override;
  void Line(double x1, double y1, double x2, double y2, tk::Color c) override;

  // Text centred on (x, y), height in twips.
  void Text(float x, float y, const std::string& text, tk::Color c, float height, bool bold);
  // Text from x, its base line at y.
  void TextFrom(float x, float y, const std::string& text, tk::Color c, float height);
  // A filled circle, radius in twips.
  void Disc(float x, float y, float radius, tk::Color c);
  // A shaft from the tail with a filled head at the tip.
  void Arrow(float x1, float y1, float x2, float y2, tk::Color c, float width);
  void NewPage();
  // Ends the document; false when it could not be written.
  bool Finish();

 private:
  // Hands the page's dots and lines to the log, or lets them go.
  void EndPage();

  QPdfWriter& writer_;
  QPainter painter_;
  std::vector<LoggedPage>* log_;
};

}  // namespace sheets
