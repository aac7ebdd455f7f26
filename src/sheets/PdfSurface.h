#pragma once
#include <QPainter>
#include <memory>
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
// vector lines, so a sheet stays sharp at any zoom. Paper cannot be cleared;
// Cls does nothing.
class PdfSurface : public tk::Surface {
 public:
  // Paints on writer, which must already have its page size; keeps a copy of
  // every page in log when one is given.
  PdfSurface(QPdfWriter& writer, std::vector<LoggedPage>* log = nullptr);
  ~PdfSurface() override;
  PdfSurface(const PdfSurface&) = delete;
  PdfSurface& operator=(const PdfSurface&) = delete;

  bool Ok() const { return painter_.isActive(); }

  float ScaleWidth() const override { return width_; }
  void Cls() override {}
  void SetForeColor(tk::Color c) override { fore_ = c; }
  int DrawWidth() const override { return drawWidth_; }
  void SetDrawWidth(int pixels) override { drawWidth_ = pixels; }
  float CurrentX() const override { return curX_; }
  float CurrentY() const override { return curY_; }
  void SetCurrentX(float x) override { curX_ = x; }
  void SetCurrentY(float y) override { curY_ = y; }
  void PSet(float x, float y) override;
  void Line(float x1, float y1, float x2, float y2, tk::Color c) override;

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
  LoggedPage* Page();

  QPdfWriter& writer_;
  QPainter painter_;
  std::vector<LoggedPage>* log_;
  float width_;
  tk::Color fore_;
  int drawWidth_ = 1;
  float curX_ = 0, curY_ = 0;
};

}  // namespace sheets
