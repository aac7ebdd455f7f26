/*
 * Implements a drawing surface addressed in twips whose contents persist in a transparent image
 * until they are cleared. The drawing methods turn twips into logical pixels, fetch the image
 * through Layer(), paint, and then report the touched rectangle to LayerChanged so that a subclass
 * can repaint it. The image gets its memory at the first drawing, and blank_ records whether there
 * is anything on it worth showing or keeping. Its pixels are device pixels, scale_ of them to a
 * logical pixel, so sizes and positions stay the same when the scale changes. Small round dots
 * bypass QPainter and are blended from a shared cache of ready-made sprites.
 */
#include "toolkit/Canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <map>
#include <vector>

#include "toolkit/Internal.h"

namespace tk {

namespace {
QColor Q(Color c) {
  return QColor(c.r, c.g, c.b);
}

// The pen puts a round dot down every few milliseconds. Each dot of one
// colour and width is drawn once at each of 4 x 4 places within a pixel and
// kept; blending the kept dot costs a fraction of drawing it afresh.
constexpr int kDotPhases = 4;
constexpr int kMaxDotSpriteWidth = 32;
// Once this many sprites are kept, new ones replace old ones in turn. The lookup is a linear
// search, so a much larger number would slow down each dot.
constexpr size_t kDotSprites = 128;

// A filled, antialiased round dot of radius r around centre.
void PaintDot(QImage& image, QPointF centre, double r, const QColor& colour) {
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(centre, r, r);
}

struct DotSprite {
  quint64 key = 0;
  QImage image;
  int pad = 0;  // from the sprite's top left to the pixel holding the centre
};

// width in device pixels, quantised to a quarter pixel for the key.
const DotSprite& Dot(QRgb rgb, double width, int phaseX, int phaseY) {
  // Drawing happens on the GUI thread only.
  static std::vector<DotSprite> kept;
  // The slot to overwrite next once the cache is full; it goes round, so the oldest sprite is the
  // first to go.
  static size_t next = 0;
  const quint64 quarters = quint64(std::lround(width * 4)) & 0xffffu;
  // Colour sits from bit 32, width from bit 16, phaseX from bit 4 and phaseY at bit 0. A pure red
  // dot 3 pixels wide (12 quarters) at phases 1 and 2 gets 0x00ff0000000c0012.
  const quint64 key =
      (quint64{rgb & 0xffffffu} << 32) | (quarters << 16) | quint64(phaseX << 4) | quint64(phaseY);
  // The reference returned here or below holds only until the next call, which may move or
  // overwrite the sprites.
  for (const DotSprite& d : kept)
    if (d.key == key) return d;
  DotSprite d;
  d.key = key;
  const double r = width / 2.0;
  // Leaves a clear margin around the dot at every phase. For width 3, r is 1.5, pad is 3 and the
  // image is 8 pixels square; a centre at 3.75 reaches only to 5.25.
  d.pad = static_cast<int>(std::ceil(r)) + 1;
  d.image = QImage(2 * d.pad + 2, 2 * d.pad + 2, QImage::Format_ARGB32_Premultiplied);
  d.image.fill(Qt::transparent);
  PaintDot(d.image,
           QPointF(d.pad + double(phaseX) / kDotPhases, d.pad + double(phaseY) / kDotPhases), r,
           QColor(rgb));
  if (kept.size() < kDotSprites) {
    kept.push_back(std::move(d));
    return kept.back();
  }
  DotSprite& slot = kept[next];
  next = (next + 1) % kDotSprites;
  slot = std::move(d);
  return slot;
}

// x * a / 255 on each of a premultiplied pixel's four channels.
inline quint32 ByteMul(quint32 x, quint32 a) {
  // Two channels are handled at once, each in a 16-bit lane. A product is at most 255 * 255 =
  // 65025, and the rounding terms below still fit, so nothing carries into the neighbouring lane.
  quint32 t = (x & 0xff00ffu) * a;
  // Divides by 255 with rounding but without a division: for 200 * 128 = 25600, (25600 + 100 +
  // 128) >> 8 gives 100.
  t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
  x = ((x >> 8) & 0xff00ffu) * a;
  x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
  return x | t;
}

// Source over, both premultiplied ARGB32.
void BlendOver(QImage& dst, const QImage& src, QPoint at) {
  // The sprite may hang over any edge of the layer, so `at` can be negative; only the overlap is
  // visited.
  const QRect area = QRect(at, src.size()) & dst.rect();
  if (area.isEmpty()) return;
  uchar* bits = dst.bits();
  const qsizetype stride = dst.bytesPerLine();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* d = reinterpret_cast<quint32*>(bits + y * stride);
    const auto* s = reinterpret_cast<const quint32*>(src.constScanLine(y - at.y()));
    for (int x = area.left(); x <= area.right(); ++x) {
      const quint32 p = s[x - at.x()], a = p >> 24;
      // Opaque and clear pixels take short cuts. Otherwise the sum cannot overflow a channel:
      // premultiplied source channels are at most a, and the scaled destination is at most 255 -
      // a.
      if (a == 255)
        d[x] = p;
      else if (a != 0)
        d[x] = p + ByteMul(d[x], 255 - a);
    }
  }
}
}  // namespace

QString FontFamily(const std::string& name) {
  // The windows name the fonts of their design; these are the free families
  // with the same metrics or the same feel.
  static const std::map<std::string, QString> families = {
      {"Verdana", "DejaVu Sans"},           {"Arial", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  auto it = families.find(name);
  // A name that is not in the table goes to Qt unchanged.
  return it != families.end() ? it->second : QString::fromStdString(name);
}

QFont MakeFont(const std::string& name, double points, bool bold) {
  QFont f(FontFamily(name));
  f.setPointSizeF(points > 0 ? points : 8.25);
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// The references bind to the objects held by the two stores, so the stores must stay declared
// before them in the class. The image starts null and takes no pixel memory yet.
Canvas::Canvas(int widthPx, int heightPx)
    : layerStore_(std::make_unique<QImage>()),
      fontStore_(std::make_unique<QFont>(MakeFont("MS Sans Serif", 8.25, false))),
      layer_(*layerStore_),
      font_(*fontStore_),
      logicalWidth_(std::max(1, widthPx)),
      logicalHeight_(std::max(1, heightPx)) {}

// Defined here because deleting through the unique_ptrs needs the complete QImage and QFont types.
Canvas::~Canvas() = default;

double Canvas::ScaleWidth() const {
  return ToTwips(logicalWidth_);
}
double Canvas::ScaleHeight() const {
  return ToTwips(logicalHeight_);
}

namespace {
QImage BlankLayer(int logicalWidth, int logicalHeight, double scale) {
  QImage image(std::max(1, int(std::lround(logicalWidth * scale))),
               std::max(1, int(std::lround(logicalHeight * scale))),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  // A new QImage has undefined contents, so it must be cleared before anything is blended onto it.
  image.fill(Qt::transparent);
  return image;
}
}  // namespace

// Leaves blank_ alone: having pixels is not the same as having a drawing, so Drawing() still
// returns null afterwards.
void Canvas::Allocate() const {
  if (layer_.isNull()) layer_ = BlankLayer(logicalWidth_, logicalHeight_, scale_);
}

const QImage& Canvas::Image() const {
  Allocate();
  return layer_;
}

const QImage* Canvas::Drawing() const {
  return blank_ ? nullptr : &layer_;
}

// Drawing code must get the image here. Painting on layer_ directly would leave blank_ set, and
// the next resize would drop the drawing.
QImage& Canvas::Layer() {
  Allocate();
  blank_ = false;
  return layer_;
}

bool Canvas::ResizeLayer(int widthPx, int heightPx) {
  return ResizeLayer(widthPx, heightPx, scale_);
}

bool Canvas::ResizeLayer(int widthPx, int heightPx, double deviceScale) {
  const QSize logical(std::max(1, widthPx), std::max(1, heightPx));
  // Written as a negation so that NaN also falls back to 1.
  if (!(deviceScale > 0)) deviceScale = 1;
  if (logical == QSize(logicalWidth_, logicalHeight_) && deviceScale == scale_) return false;
  if (blank_) {
    // Nothing to keep: the pixels come with the first drawing.
    layer_ = QImage();
  } else {
    QImage next = BlankLayer(logical.width(), logical.height(), deviceScale);
    QPainter p(&next);
    InLogicalPixels(p, deviceScale);
    p.setRenderHint(QPainter::SmoothPixmapTransform, deviceScale != scale_);
    // DrawLayer reads the old size and scale from the members, which is why they are updated only
    // after the copy. What was drawn keeps its logical size and its place at the top left;
    // anything beyond the new edges is cut off.
    DrawLayer(p, QPointF(0, 0));
    p.end();
    layer_ = std::move(next);
  }
  logicalWidth_ = logical.width();
  logicalHeight_ = logical.height();
  scale_ = deviceScale;
  LayerChanged(QRect(0, 0, logicalWidth_, logicalHeight_));
  return true;
}

void Canvas::DeviceChanged(const QRect& device) {
  if (scale_ == 1) {
    LayerChanged(device);
    return;
  }
  // Rounds outwards so that no touched pixel is missed: at scale 1.5, device column 4 spans 2.67
  // to 3.33 and is reported as logical columns 2 and 3.
  LayerChanged(QRectF(device.x() / scale_, device.y() / scale_, device.width() / scale_,
                      device.height() / scale_)
                   .toAlignedRect());
}

void Canvas::InLogicalPixels(QPainter& p, double scale) {
  // A painter takes an image's scale only from 1 up.
  if (scale < 1) p.scale(scale, scale);
}

void Canvas::DrawLayer(QPainter& p, const QPointF& at) const {
  if (scale_ < 1)
    p.drawImage(QRectF(at, QSizeF(logicalWidth_, logicalHeight_)), layer_);
  else
    p.drawImage(at, layer_);
}

void Canvas::Begin(QPainter& p) const {
  InLogicalPixels(p, scale_);
  p.setRenderHint(QPainter::Antialiasing, false);
}

// Clears the drawing and returns the current position to the origin; colours, font and draw width
// stay. The image keeps its memory for the next drawing.
void Canvas::Cls() {
  if (!blank_) layer_.fill(Qt::transparent);
  blank_ = true;
  curX_ = curY_ = 0;
  LayerChanged(QRect(0, 0, logicalWidth_, logicalHeight_));
}

void Canvas::PSet(double x, double y) {
  // The position moves even if the dot turns out to lie off the layer.
  curX_ = x;
  curY_ = y;
  const double px = ToPixels(x), py = ToPixels(y);
  // A dot centred just outside can still show at the edge, so the test allows half its width and a
  // little more.
  const double reach = drawWidth_ / 2.0 + 2;
  // Also false for NaN; keeps the integer conversions below in range.
  if (!(px > -reach && py > -reach && px < logicalWidth_ + reach && py < logicalHeight_ + reach))
    return;
  if (drawWidth_ <= 1) {
    const int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
    // The margin above lets through points such as px = -0.5, whose pixel is -1.
    if (ix < 0 || iy < 0 || ix >= logicalWidth_ || iy >= logicalHeight_) return;
    // The logical pixel's device pixels.
    const int x0 = static_cast<int>(std::floor(ix * scale_));
    const int y0 = static_cast<int>(std::floor(iy * scale_));
    QImage& layer = Layer();
    const QRect cell =
        QRect(QPoint(x0, y0), QPoint(std::max(x0, int(std::ceil((ix + 1) * scale_)) - 1),
                                     std::max(y0, int(std::ceil((iy + 1) * scale_)) - 1))) &
        layer.rect();
    const QRgb rgb = Q(fore_).rgba();
    for (int yy = cell.top(); yy <= cell.bottom(); ++yy)
      for (int xx = cell.left(); xx <= cell.right(); ++xx) layer.setPixel(xx, yy, rgb);
    DeviceChanged(cell);
    return;
  }
  if (drawWidth_ <= kMaxDotSpriteWidth) {
    const double dx = px * scale_, dy = py * scale_;
    // Snaps the centre to the nearest quarter of a device pixel: 10.3 becomes pixel 10, phase 1,
    // and 10.9 becomes pixel 11, phase 0. Using floor keeps phases within 0 to 3 left of the edge
    // too: -0.3 becomes pixel -1, phase 3.
    const double qx = std::floor(dx * kDotPhases + 0.5), qy = std::floor(dy * kDotPhases + 0.5);
    const int ix = static_cast<int>(std::floor(qx / kDotPhases));
    const int iy = static_cast<int>(std::floor(qy / kDotPhases));
    const DotSprite& dot =
        Dot(qRgb(fore_.r, fore_.g, fore_.b), drawWidth_ * scale_,
            static_cast<int>(qx) - ix * kDotPhases, static_cast<int>(qy) - iy * kDotPhases);
    const QPoint at(ix - dot.pad, iy - dot.pad);
    BlendOver(Layer(), dot.image, at);
    DeviceChanged(QRect(at, dot.image.size()));
    return;
  }
  const double r = drawWidth_ / 2.0;
  // In device pixels where the painter does not scale to the layer.
  const double k = scale_ < 1 ? scale_ : 1;
  PaintDot(Layer(), QPointF(px, py) * k, r * k, Q(fore_));
  LayerChanged(QRect(static_cast<int>(px - r) - 1, static_cast<int>(py - r) - 1, drawWidth_ + 3,
                     drawWidth_ + 3));
}

void Canvas::Line(double x1, double y1, double x2, double y2, Color c) {
  QPainter p(&Layer());
  Begin(p);
  QPen pen(Q(c));
  pen.setWidth(drawWidth_);
  pen.setCapStyle(drawWidth_ > 1 ? Qt::RoundCap : Qt::SquareCap);
  if (drawWidth_ > 1) p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(pen);
  const QPointF a(ToPixels(x1), ToPixels(y1)), b(ToPixels(x2), ToPixels(y2));
  // A line whose ends coincide still leaves a mark, as a point.
  if (a == b)
    p.drawPoint(a);
  else
    p.drawLine(a, b);
  curX_ = x2;
  curY_ = y2;
  // Widened to take in the pen's thickness and caps. The painter is still open on the layer here,
  // so an override of LayerChanged must not draw on the canvas.
  LayerChanged(QRectF(a, b).normalized().toAlignedRect().adjusted(-drawWidth_ - 1, -drawWidth_ - 1,
                                                                  drawWidth_ + 1, drawWidth_ + 1));
}

void Canvas::LineBox(double x1, double y1, double x2, double y2, Color c, bool filled) {
  QPainter p(&Layer());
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
    // A one-pixel outline runs along the far edges as well, so they are pulled in by one: a box
    // from 0 to 10 pixels then covers 0 to 9, just as the filled one does.
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  curX_ = x2;
  curY_ = y2;
  LayerChanged(r.toAlignedRect().adjusted(-drawWidth_, -drawWidth_, drawWidth_, drawWidth_));
}

void Canvas::Circle(double x, double y, double r, Color c) {
  QPainter p(&Layer());
  Begin(p);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(Q(c));
  pen.setWidth(drawWidth_);
  p.setPen(pen);
  p.setBrush(fillStyle_ == FillStyle::Solid ? QBrush(Q(fillColor_)) : QBrush(Qt::NoBrush));
  const double pr = ToPixels(r);
  p.drawEllipse(QPointF(ToPixels(x), ToPixels(y)), pr, pr);
  // The position ends at the centre, not on the rim.
  curX_ = x;
  curY_ = y;
  LayerChanged(QRectF(ToPixels(x) - pr, ToPixels(y) - pr, 2 * pr, 2 * pr)
                   .toAlignedRect()
                   .adjusted(-drawWidth_ - 1, -drawWidth_ - 1, drawWidth_ + 1, drawWidth_ + 1));
}

void Canvas::SetFont(const std::string& name, double points, bool bold) {
  font_ = MakeFont(name, points, bold);
}
void Canvas::SetFontName(const std::string& name) {
  font_.setFamily(FontFamily(name));
}
void Canvas::SetFontSize(double points) {
  // Falls back to 1 point for a size that is not positive, unlike MakeFont, which falls back to
  // 8.25.
  font_.setPointSizeF(points > 0 ? points : 1);
}
void Canvas::SetFontBold(bool bold) {
  font_.setBold(bold);
}

double Canvas::TextWidth(const std::string& text) const {
  return ToTwips(QFontMetricsF(font_).horizontalAdvance(QString::fromStdString(text)));
}

// The text is ignored; the result is the font's line height, the same step Print takes for a new
// line.
double Canvas::TextHeight(const std::string&) const {
  return ToTwips(QFontMetricsF(font_).height());
}

void Canvas::Print(const std::string& text, bool newline) {
  const QString s = QString::fromStdString(text);
  const QFontMetricsF fm(font_);
  if (!s.isEmpty()) {
    QPainter p(&Layer());
    Begin(p);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font_);
    p.setPen(Q(fore_));
    // drawText expects the baseline, so the ascent is added to put the top of the text at the
    // current position.
    const QPointF at(ToPixels(curX_), ToPixels(curY_) + fm.ascent());
    p.drawText(at, s);
    LayerChanged(QRectF(ToPixels(curX_), ToPixels(curY_), fm.horizontalAdvance(s) + 2, fm.height())
                     .toAlignedRect()
                     .adjusted(-2, -2, 2, 2));
  }
  // Empty text paints nothing but still moves down a line here. The next line starts at the left
  // edge, not below the point where this text began.
  if (newline) {
    curX_ = 0;
    curY_ += ToTwips(fm.height());
  } else {
    curX_ += ToTwips(fm.horizontalAdvance(s));
  }
}

void Canvas::PaintPicture(const Picture& pic, double x, double y, double w, double h) {
  // An empty picture returns before Layer() is called, so a blank canvas stays blank. The current
  // position is not moved in either case.
  if (pic.IsEmpty()) return;
  QPainter p(&Layer());
  Begin(p);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const QRectF target(ToPixels(x), ToPixels(y), ToPixels(w), ToPixels(h));
  pic.Draw(p, target);
  LayerChanged(target.normalized().toAlignedRect().adjusted(-1, -1, 1, 1));
}

}  // namespace tk
