/*
 * Paints dots, lines, text and marks onto PDF pages through one painter whose units are twips, so
 * callers' coordinates need no scaling. Dots and lines go to the recording base class first and
 * are then painted; they reach the log's last entry when their page ends, while centred texts and
 * arrows are logged as they are drawn. NewPage closes one page and opens the next, and Finish must
 * come last to hand over the final page and report the result.
 */
#include "sheets/PdfSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPdfWriter>
#include <cmath>

namespace sheets {

namespace {

// The boards' pen widths are screen pixels of 15 twips.
constexpr float kTwipsPerPixel = 15;
constexpr int kTwipsPerInch = 1440;

QColor Q(tk::Color c) {
  return QColor(c.r, c.g, c.b);
}

QFont SheetFont(float height, bool bold) {
  QFont f("DejaVu Sans");
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(height))));
  f.setBold(bold);
  return f;
}

}  // namespace

PdfSurface::PdfSurface(QPdfWriter& writer, float pageWidth, std::vector<LoggedPage>* log)
    : RecordingSurface(pageWidth), writer_(writer), log_(log) {
  // Resolution and margins are set before the painter begins: one unit is then one twip and the
  // origin is the paper's corner.
  writer_.setResolution(kTwipsPerInch);
  writer_.setPageMargins(QMarginsF(0, 0, 0, 0));
  if (log_) log_->emplace_back();
  painter_.begin(&writer_);
  painter_.setRenderHint(QPainter::Antialiasing);
}

PdfSurface::~PdfSurface() {
  if (painter_.isActive()) painter_.end();
}

void PdfSurface::PSet(double x, double y) {
  RecordingSurface::PSet(x, y);
  // A draw width of 4 gives a radius of 4 * 15 / 2 = 30 twips.
  const double r = DrawWidth() * kTwipsPerPixel / 2.0;
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(Q(ForeColor()));
  painter_.drawEllipse(QPointF(x, y), r, r);
}

void PdfSurface::Line(double x1, double y1, double x2, double y2, tk::Color c) {
  RecordingSurface::Line(x1, y1, x2, y2, c);
  QPen pen(Q(c), DrawWidth() * kTwipsPerPixel);
  pen.setCapStyle(Qt::FlatCap);
  painter_.setPen(pen);
  painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PdfSurface::Text(float x, float y, const std::string& text, tk::Color c, float height,
                      bool bold) {
  painter_.setFont(SheetFont(height, bold));
  painter_.setPen(Q(c));
  const QString s = QString::fromStdString(text);
  // Measuring against the writer keeps the box in twips. Subtracting its centre centres the
  // visible ink on (x, y), not the font's line height.
  const QFontMetricsF m(painter_.font(), &writer_);
  const QRectF box = m.tightBoundingRect(s);
  painter_.drawText(QPointF(x - box.center().x(), y - box.center().y()), s);
  if (log_) log_->back().texts.push_back({text, x, y, c});
}

void PdfSurface::TextFrom(float x, float y, const std::string& text, tk::Color c, float height) {
  painter_.setFont(SheetFont(height, false));
  painter_.setPen(Q(c));
  painter_.drawText(QPointF(x, y), QString::fromStdString(text));
}

void PdfSurface::Disc(float x, float y, float radius, tk::Color c) {
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(Q(c));
  painter_.drawEllipse(QPointF(x, y), radius, radius);
}

void PdfSurface::Arrow(float x1, float y1, float x2, float y2, tk::Color c, float width) {
  const double len = std::hypot(x2 - x1, y2 - y1);
  // A zero length has no direction and would divide by zero below.
  if (len <= 0) return;
  const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
  // The shaft stops where the head begins, so its round cap cannot blunt the tip. A width of 10
  // gives a head 40 long and 44 across.
  const double head = width * 4;
  const QPointF tip(x2, y2), back(x2 - ux * head, y2 - uy * head);
  QPen pen(Q(c), width);
  pen.setCapStyle(Qt::RoundCap);
  painter_.setPen(pen);
  painter_.drawLine(QPointF(x1, y1), back);
  QPainterPath path;
  path.moveTo(tip);
  path.lineTo(back + QPointF(-uy, ux) * head * 0.55);
  path.lineTo(back - QPointF(-uy, ux) * head * 0.55);
  path.closeSubpath();
  painter_.fillPath(path, Q(c));
  if (log_) log_->back().arrows.push_back({x1, y1, x2, y2, c});
}

void PdfSurface::EndPage() {
  if (log_) {
    log_->back().dots = std::move(dots);
    log_->back().lines = std::move(lines);
  }
  // Without this the next page would record on top of this page's dots and lines.
  dots.clear();
  lines.clear();
}

void PdfSurface::NewPage() {
  EndPage();
  writer_.newPage();
  if (log_) log_->emplace_back();
}

bool PdfSurface::Finish() {
  EndPage();
  return painter_.isActive() && painter_.end();
}

}  // namespace sheets
