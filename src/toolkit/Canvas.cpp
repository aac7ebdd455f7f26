#include "toolkit/Canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <map>

namespace tk {

namespace {
QColor Q(Color c) { return QColor(c.r, c.g, c.b); }
}  // namespace

QString FontFamily(const std::string& name) {
  // The windows name the fonts of their design; these are the free families
  // with the same metrics or the same feel.
  static const std::map<std::string, QString> families = {
      {"Verdana", "DejaVu Sans"},
      {"Arial", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  auto it = families.find(name);
  return it != families.end() ? it->second : QString::fromStdString(name);
}

QFont MakeFont(const std::string& name, double points, bool bold) {
  QFont f(FontFamily(name));
  f.setPointSizeF(points > 0 ? points : 8.25);
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

Canvas::Canvas(int widthPx, int heightPx)
    : layer_(std::max(1, widthPx), std::max(1, heightPx), QImage::Format_ARGB32_Premultiplied),
      font_(MakeFont("MS Sans Serif", 8.25, false)) {
  layer_.fill(Qt::transparent);
}

float Canvas::ScaleWidth() const { return static_cast<float>(ToTwips(layer_.width())); }
float Canvas::ScaleHeight() const { return static_cast<float>(ToTwips(layer_.height())); }

void Canvas::ResizeLayer(int widthPx, int heightPx) {
  widthPx = std::max(1, widthPx);
  heightPx = std::max(1, heightPx);
  if (widthPx == layer_.width() && heightPx == layer_.height()) return;
  QImage next(widthPx, heightPx, QImage::Format_ARGB32_Premultiplied);
  next.fill(Qt::transparent);
  {
    QPainter p(&next);
    p.drawImage(0, 0, layer_);
  }
  layer_ = std::move(next);
  LayerChanged(layer_.rect());
}

void Canvas::Begin(QPainter& p) const { p.setRenderHint(QPainter::Antialiasing, false); }

void Canvas::Cls() {
  layer_.fill(Qt::transparent);
  curX_ = curY_ = 0;
  LayerChanged(layer_.rect());
}

void Canvas::PSet(float x, float y) {
  curX_ = x;
  curY_ = y;
  const double px = ToPixels(x), py = ToPixels(y);
  QPainter p(&layer_);
  QRect changed;
  if (drawWidth_ <= 1) {
    const int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
    if (ix < 0 || iy < 0 || ix >= layer_.width() || iy >= layer_.height()) return;
    layer_.setPixel(ix, iy, Q(fore_).rgba());
    changed = QRect(ix, iy, 1, 1);
  } else {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Q(fore_));
    const double r = drawWidth_ / 2.0;
    p.drawEllipse(QPointF(px, py), r, r);
    changed = QRect(static_cast<int>(px - r) - 1, static_cast<int>(py - r) - 1, drawWidth_ + 3,
                    drawWidth_ + 3);
  }
  LayerChanged(changed);
}

void Canvas::Line(float x1, float y1, float x2, float y2, Color c) {
  QPainter p(&layer_);
  Begin(p);
  QPen pen(Q(c));
  pen.setWidth(drawWidth_);
  pen.setCapStyle(drawWidth_ > 1 ? Qt::RoundCap : Qt::SquareCap);
  if (drawWidth_ > 1) p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(pen);
  const QPointF a(ToPixels(x1), ToPixels(y1)), b(ToPixels(x2), ToPixels(y2));
  if (a == b)
    p.drawPoint(a);
  else
    p.drawLine(a, b);
  curX_ = x2;
  curY_ = y2;
  LayerChanged(QRectF(a, b).normalized().toAlignedRect().adjusted(-drawWidth_ - 1, -drawWidth_ - 1,
                                                                  drawWidth_ + 1, drawWidth_ + 1));
}

void Canvas::LineBox(double x1, double y1, double x2, double y2, Color c, bool filled) {
  QPainter p(&layer_);
  Begin(p);
  const QRectF r =
      QRectF(QPointF(ToPixels(x1), ToPixels(y1)), QPointF(ToPixels(x2), ToPixels(y2))).normalized();
  if (filled) {
    p.fillRect(r, Q(c));
  } else {
    QPen pen(Q(c));
    pen.setWidth(drawWidth_);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  curX_ = x2;
  curY_ = y2;
  LayerChanged(r.toAlignedRect().adjusted(-drawWidth_, -drawWidth_, drawWidth_, drawWidth_));
}

void Canvas::Circle(double x, double y, double r, Color c) {
  QPainter p(&layer_);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(Q(c));
  pen.setWidth(drawWidth_);
  p.setPen(pen);
  p.setBrush(fillStyle_ == FillStyle::Solid ? QBrush(Q(fillColor_)) : QBrush(Qt::NoBrush));
  const double pr = ToPixels(r);
  p.drawEllipse(QPointF(ToPixels(x), ToPixels(y)), pr, pr);
  curX_ = x;
  curY_ = y;
  LayerChanged(QRectF(ToPixels(x) - pr, ToPixels(y) - pr, 2 * pr, 2 * pr)
                   .toAlignedRect()
                   .adjusted(-drawWidth_ - 1, -drawWidth_ - 1, drawWidth_ + 1, drawWidth_ + 1));
}

void Canvas::SetFont(const std::string& name, double points, bool bold) {
  font_ = MakeFont(name, points, bold);
}
void Canvas::SetFontName(const std::string& name) { font_.setFamily(FontFamily(name)); }
void Canvas::SetFontSize(double points) { font_.setPointSizeF(points > 0 ? points : 1); }
void Canvas::SetFontBold(bool bold) { font_.setBold(bold); }

double Canvas::TextWidth(const std::string& text) const {
  return ToTwips(QFontMetricsF(font_).horizontalAdvance(QString::fromStdString(text)));
}

double Canvas::TextHeight(const std::string&) const {
  return ToTwips(QFontMetricsF(font_).height());
}

void Canvas::Print(const std::string& text, bool newline) {
  const QString s = QString::fromStdString(text);
  const QFontMetricsF fm(font_);
  if (!s.isEmpty()) {
    QPainter p(&layer_);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font_);
    p.setPen(Q(fore_));
    const QPointF at(ToPixels(curX_), ToPixels(curY_) + fm.ascent());
    p.drawText(at, s);
    LayerChanged(QRectF(ToPixels(curX_), ToPixels(curY_), fm.horizontalAdvance(s) + 2, fm.height())
                     .toAlignedRect()
                     .adjusted(-2, -2, 2, 2));
  }
  if (newline) {
    curX_ = 0;
    curY_ += ToTwips(fm.height());
  } else {
    curX_ += ToTwips(fm.horizontalAdvance(s));
  }
}

void Canvas::PaintPicture(const Picture& pic, double x, double y, double w, double h) {
  if (pic.IsEmpty()) return;
  QPainter p(&layer_);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const QRectF target(ToPixels(x), ToPixels(y), ToPixels(w), ToPixels(h));
  pic.Draw(p, target);
  LayerChanged(target.normalized().toAlignedRect().adjusted(-1, -1, 1, 1));
}

}  // namespace tk
