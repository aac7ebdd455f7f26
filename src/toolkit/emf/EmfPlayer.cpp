// The device context of a metafile played on QPainter. GDI's model maps closely:
// logical coordinates pass through the world transform and the page mapping
// (window and viewport) to the reference device, which we map onto the image.
// Paths and clip regions are kept in image pixels, as GDI keeps them in device
// units.
#include "toolkit/emf/EmfPlayer.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace tk::emf {
namespace {

// Plays the parsed records of a metafile, in order, onto a QImage. Play builds a Player, whose
// constructor fixes the map from reference device to image; Run hands each record to Do, which
// either changes the state in dc_ or builds a shape and draws it under the state of that moment.
// Inside a path bracket, lines, shapes and text gather in path_ until a later fill, stroke or clip
// record uses them. Raster operations write the image's pixels directly and note in pendingXor_
// what see-through pixels still owe. The destructor settles that debt, so the image is complete
// once the Player is gone.
enum MapMode {
  kMmText = 1,
  kMmLoMetric,
  kMmHiMetric,
  kMmLoEnglish,
  kMmHiEnglish,
  kMmTwips,
  kMmIsotropic,
  kMmAnisotropic
};
enum { kTransparent = 1, kOpaque = 2 };
enum { kAlternate = 1, kWinding = 2 };
// The operations that get a treatment of their own. Any other value falls through SetComposition
// and paints like kR2CopyPen.
enum {
  kR2Black = 1,
  kR2NotCopyPen = 4,
  kR2Not = 6,
  kR2XorPen = 7,
  kR2MaskPen = 9,
  kR2Nop = 11,
  kR2CopyPen = 13,
  kR2MergePen = 15,
  kR2White = 16
};
enum {
  kPsSolid = 0,
  kPsDash,
  kPsDot,
  kPsDashDot,
  kPsDashDotDot,
  kPsNull,
  kPsInsideFrame,
  kPsUserStyle,
  kPsAlternate
};
// One style word of an extended pen packs all of these: 0x12201 reads as geometric (0x10000),
// miter join (0x2000), flat cap (0x200) and dash (1). Zero cap or join bits mean round, see Cap
// and Join.
constexpr uint32_t kPsStyleMask = 0xF, kPsCapMask = 0xF00, kPsJoinMask = 0xF000;
constexpr uint32_t kPsCapSquare = 0x100, kPsCapFlat = 0x200;
constexpr uint32_t kPsJoinBevel = 0x1000, kPsJoinMiter = 0x2000, kPsGeometric = 0x10000;
enum {
  kBsSolid = 0,
  kBsNull = 1,
  kBsHatched = 2,
  kBsPattern = 3,
  kBsDibPattern = 5,
  kBsDibPatternPt = 6
};
enum { kRgnAnd = 1, kRgnOr, kRgnXor, kRgnDiff, kRgnCopy };
// Centre contains the bit of right (6 = 2 | 4) and baseline that of bottom (24 = 8 | 16). Mask
// with the larger value and compare the whole result; a test of the single bit would take centred
// text for right-aligned.
constexpr uint32_t kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24;
constexpr uint32_t kEtoOpaque = 2, kEtoClipped = 4;
// Set in an index that names a built-in object instead of a slot of the object table.
constexpr uint32_t kStockObject = 0x80000000;
constexpr int kHalftone = 4;
constexpr int kGmAdvanced = 2;
// States stored by SaveDc. Deeper levels are just counted, so a long run of saves costs no memory
// while restores still pair up.
constexpr size_t kMaxSavedDc = 256;
// Beyond this many dashes along one stroke the line is drawn solid: a hostile
// file must not make the stroker loop for seconds.
constexpr double kMaxDashes = 20000;
// DoText leaves out text whose computed height is above this, and MakeFont clamps to it, since the
// correction for cell heights can raise the size again.
constexpr double kMaxFontPixels = 2000;

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is
// ignored.
QColor ColorRef(int32_t v) {
  return QColor(v & 255, (v >> 8) & 255, (v >> 16) & 255);
}

// A pen as the file created it. It stays in logical units because the mapping may change between
// selecting and drawing; MakePen converts it for each stroke.
struct Pen {
  bool null = false;
  QColor color = Qt::black;
  double width = 0;  // logical units; 0 draws one pixel wide
  bool cosmetic = true;
  int style = kPsSolid;
  Qt::PenCapStyle cap = Qt::RoundCap;
  Qt::PenJoinStyle join = Qt::RoundJoin;
  QVector<qreal> userDashes;  // logical units
};

// The pattern counts for the pattern styles alone; color also serves as the fallback when a
// pattern image is null.
struct Brush {
  int style = kBsSolid;
  QColor color = Qt::white;
  int hatch = 0;
  QImage pattern;
};

struct Font {
  int height = 0;  // logical; negative: character height, positive: cell height
  int width = 0;
  int escapement = 0;  // tenths of a degree, counter-clockwise
  int weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  QString face;
};

using Object = std::variant<std::monostate, Pen, Brush, Font>;

// Everything that SaveDc copies and RestoreDc brings back. The open path, the object table and the
// EMF+ transform live in Player instead and so survive a restore. Objects are held by value,
// independent of the table they came from.
struct Dc {
  int mapMode = kMmText;
  QPointF windowOrg, viewportOrg;
  QSizeF windowExt{1, 1}, viewportExt{1, 1};
  QTransform world;
  Pen pen;
  Brush brush;
  Font font;
  int bkMode = kOpaque;
  QColor bkColor = Qt::white;
  QColor textColor = Qt::black;
  uint32_t textAlign = 0;
  int fillMode = kAlternate;
  int rop2 = kR2CopyPen;
  int stretchMode = 1;
  double miterLimit = 10;
  bool clockwise = false;
  QPointF pos;                       // current position, logical
  std::optional<QPainterPath> clip;  // image pixels; none: everything
};

// Works with or without the stock bit, which is masked off. All font numbers listed yield the same
// 16-unit font without a face, for which MakeFont picks a generic family. A number without a case
// yields an empty object, and selecting that changes nothing.
Object StockObject(uint32_t index) {
  auto solid = [](QColor c) {
    Brush b;
    b.color = c;
    return b;
  };
  auto pen = [](QColor c, bool null) {
    Pen p;
    p.color = c;
    p.null = null;
    return p;
  };
  switch (index & ~kStockObject) {
    case 0: return solid(Qt::white);
    case 1: return solid(QColor(0xC0, 0xC0, 0xC0));
    case 2: return solid(QColor(0x80, 0x80, 0x80));
    case 3: return solid(QColor(0x40, 0x40, 0x40));
    case 4: return solid(Qt::black);
    case 5: {
      Brush b;
      b.style = kBsNull;
      return b;
    }
    case 6: return pen(Qt::white, false);
    case 7: return pen(Qt::black, false);
    case 8: return pen(Qt::black, true);
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17: {
      Font f;
      f.height = -16;
      return f;
    }
    case 18: return solid(Qt::white);
    case 19: return pen(Qt::black, false);
    default: return std::monostate();
  }
}

// Three-operand raster operation over pattern, source and destination bits.
uint32_t Rop3(uint32_t rop, uint32_t pat, uint32_t src, uint32_t dst) {
  // Bits 16 to 23 are a truth table: bit i holds the result for pattern = i & 4, source = i & 2,
  // destination = i & 1. The loop ORs one term per set bit. Code 0xCC has bits 2, 3, 6 and 7,
  // exactly those with the source set, so the result is the source.
  const uint32_t code = (rop >> 16) & 0xFF;
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    r |= ((i & 4) ? pat : ~pat) & ((i & 2) ? src : ~src) & ((i & 1) ? dst : ~dst);
  }
  // The complements also set the top byte. It is cut off here so that callers can put in their own
  // alpha.
  return r & 0xFFFFFF;
}

// Stands in for "no clip" when a region must be combined with one. The 16 pixel margin keeps the
// outer edge of a resulting clip off the image.
QPainterPath Everything(const QImage& img) {
  QPainterPath p;
  p.addRect(QRectF(img.rect()).adjusted(-16, -16, 16, 16));
  return p;
}

// Good for one playback. It keeps references to the document and the image, and a painter open on
// the image for its whole life, so both must outlive it.
class Player {
 public:
  // The frame must not be empty, since its width and height are divisors below; Play checks that
  // first. The object table gets its final size here, with every slot empty.
  Player(const Document& doc, QImage& image, const QRectF& frameRect)
      : doc_(doc), img_(image), objects_(doc.header.handles) {
    const QRectF f = FrameInDeviceUnits(doc.header);
    // Products of QTransform apply from left to right: move the frame's corner to the origin,
    // scale, move to the target. With a frame from 100 to 300 and a target from 0 to 50, x = 200
    // becomes 100 and then 25.
    toImage_ =
        QTransform::fromTranslate(-f.left(), -f.top()) *
        QTransform::fromScale(frameRect.width() / f.width(), frameRect.height() / f.height()) *
        QTransform::fromTranslate(frameRect.left(), frameRect.top());
    dc_.font = std::get<Font>(StockObject(kStockObject | 13));
    p_.begin(&img_);
    p_.setRenderHint(QPainter::Antialiasing);
    p_.setRenderHint(QPainter::TextAntialiasing);
  }
  // Pending inversions are settled last because later drawing may still cover a pixel, which then
  // owes nothing. The painter is ended first, so the final alpha values are in place.
  ~Player() {
    p_.end();
    ResolvePending();
  }

  void Run() {
    for (const Record& r : doc_.records) Do(r);
  }

 private:
  // ---- coordinates
  QTransform Page() const {
    double sx = 1, sy = 1;
    // In text mode the extents are ignored but the origins still shift. A zero window extent would
    // be a divisor, so the scale stays 1 then.
    if (dc_.mapMode != kMmText && dc_.windowExt.width() && dc_.windowExt.height()) {
      sx = dc_.viewportExt.width() / dc_.windowExt.width();
      sy = dc_.viewportExt.height() / dc_.windowExt.height();
      // Both axes take the smaller magnitude and keep their own sign, so a flipped axis stays
      // flipped: 2 and -3 become 2 and -2.
      if (dc_.mapMode == kMmIsotropic) {
        const double m = std::min(std::fabs(sx), std::fabs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
      }
    }
    // Computes (x - window origin) * scale + viewport origin. With window origin 100, window
    // extent 200, viewport origin 0 and viewport extent 400, the scale is 2 and x = 150 lands on
    // 100.
    return QTransform(sx, 0, 0, sy, dc_.viewportOrg.x() - dc_.windowOrg.x() * sx,
                      dc_.viewportOrg.y() - dc_.windowOrg.y() * sy);
  }
  // World first, then page, then image. It is computed anew at each call, so a state change takes
  // effect on the next shape without any cache to reset.
  QTransform T() const { return dc_.world * Page() * toImage_; }
  // How many image pixels one logical unit spans (geometric mean of the axes).
  double Scale() const { return std::sqrt(std::fabs(T().determinant())); }

  // perMm is the number of logical units in a millimetre. The window becomes the whole device in
  // those units and the viewport the same area in pixels, with a negative height because y points
  // up in these modes. For a device of 320 mm and 1280 pixels, kMmLoMetric gives 3200 units over
  // 1280 pixels, 0.4 pixels per unit. Origins are left alone, and a mode out of range is ignored.
  void SetMapMode(int mode) {
    if (mode < kMmText || mode > kMmAnisotropic) return;
    dc_.mapMode = mode;
    const QSizeF mm = doc_.header.millimeters;
    const QSizeF dev = doc_.header.device;
    double perMm = 0;
    switch (mode) {
      case kMmLoMetric: perMm = 10; break;
      case kMmHiMetric: perMm = 100; break;
      case kMmLoEnglish: perMm = 100 / 25.4; break;
      case kMmHiEnglish: perMm = 1000 / 25.4; break;
      case kMmTwips: perMm = 1440 / 25.4; break;
      case kMmIsotropic: perMm = 10; break;  // starts as MM_LOMETRIC
      default: break;
    }
    // Page ignores these extents in text mode, but a later switch to kMmAnisotropic has no perMm
    // and goes on from whatever is stored, here one to one.
    if (mode == kMmText) {
      dc_.windowExt = dc_.viewportExt = QSizeF(1, 1);
    } else if (perMm) {
      dc_.windowExt = QSizeF(mm.width() * perMm, mm.height() * perMm);
      dc_.viewportExt = QSizeF(dev.width(), -dev.height());
    }
  }

  // ---- pens and brushes
  QPen MakePen() const {
    const Pen& pen = dc_.pen;
    QColor color = pen.color;
    if (dc_.rop2 == kR2Black) color = Qt::black;
    if (dc_.rop2 == kR2White) color = Qt::white;
    const double pixels = pen.width * Scale();
    // A line thinner than a pixel would fade under antialiasing, so it is drawn one pixel wide
    // whatever the scale. Wider pens keep their logical width, since the painter runs under T()
    // and scales it.
    const bool hairline = pen.cosmetic || pixels < 1;
    QPen q(color);
    if (hairline) {
      q.setCosmetic(true);
      q.setWidthF(1);
    } else {
      q.setWidthF(pen.width);
    }
    q.setCapStyle(pen.cap);
    q.setJoinStyle(pen.join);
    q.setMiterLimit(dc_.miterLimit / 2);
    QVector<qreal> dashes;
    // Cosmetic dashes are in pixels, geometric ones in pen widths.
    switch (pen.style) {
      case kPsDash: dashes = hairline ? QVector<qreal>{18, 6} : QVector<qreal>{3, 1}; break;
      case kPsDot: dashes = hairline ? QVector<qreal>{3, 3} : QVector<qreal>{1, 1}; break;
      case kPsAlternate: dashes = {1, 1}; break;
      case kPsDashDot:
        dashes = hairline ? QVector<qreal>{9, 6, 3, 6} : QVector<qreal>{3, 1, 1, 1};
        break;
      case kPsDashDotDot:
        dashes = hairline ? QVector<qreal>{9, 3, 3, 3, 3, 3} : QVector<qreal>{3, 1, 1, 1, 1, 1};
        break;
      case kPsUserStyle:
        // Qt counts dashes in pen widths, so a geometric length is divided by the width: 12 units
        // with a pen of 4 become 3. For a hairline the numbers are taken as pixels. The lower
        // limit of 0.01 keeps entries of zero from vanishing.
        for (double d : pen.userDashes)
          dashes.append(std::max(0.01, hairline ? d : d / std::max(pen.width, 1e-6)));
        // A dash pattern needs pairs of dash and gap, so an odd list repeats its last entry: 3, 1,
        // 2 becomes 3, 1, 2, 2.
        if (dashes.size() % 2) dashes.append(dashes.back());
        break;
      default: break;
    }
    if (!dashes.isEmpty()) {
      // Round or square caps would lengthen each dash by half a pixel at both ends, which closes a
      // gap of one pixel altogether.
      if (hairline) q.setCapStyle(Qt::FlatCap);
      // This also changes the pen's style from solid, which is how GuardDashes knows that there
      // are dashes to count.
      q.setDashPattern(dashes);
    }
    return q;
  }

  // A brush for painting under transform t, its pattern kept aligned to the image.
  QBrush MakeBrush(const QTransform& t) const {
    const Brush& b = dc_.brush;
    QColor color = b.color;
    if (dc_.rop2 == kR2Black) color = Qt::black;
    if (dc_.rop2 == kR2White) color = Qt::white;
    QBrush q;
    switch (b.style) {
      // An empty brush paints nothing. Draw and DrawImagePath ask BrushVisible beforehand, but
      // Blit can get here with a null brush.
      case kBsNull: return QBrush();
      case kBsHatched: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
        q = QBrush(color, hatches[std::clamp(b.hatch, 0, 5)]);
        break;
      }
      case kBsPattern:
      case kBsDibPattern:
      case kBsDibPatternPt:
        if (b.pattern.isNull()) return QBrush(color);
        q = QBrush(b.pattern);
        break;
      default: return QBrush(color);
    }
    // Cancels the painter's transform for the texture, so one pattern pixel covers one image pixel
    // at any scale. Solid brushes have returned already, having no texture to align.
    q.setTransform(t.inverted());
    return q;
  }

  bool PenVisible() const { return !dc_.pen.null; }
  bool BrushVisible() const { return dc_.brush.style != kBsNull; }

  // Black and white need no mode here: MakePen and MakeBrush swap the colour instead. Callers must
  // set SourceOver again when done, because text, images and EMF+ fills draw without choosing a
  // mode.
  void SetComposition() {
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (dc_.rop2) {
      case kR2Not: mode = QPainter::RasterOp_NotDestination; break;
      case kR2XorPen: mode = QPainter::RasterOp_SourceXorDestination; break;
      case kR2MaskPen: mode = QPainter::RasterOp_SourceAndDestination; break;
      case kR2MergePen: mode = QPainter::RasterOp_SourceOrDestination; break;
      case kR2NotCopyPen: mode = QPainter::RasterOp_NotSource; break;
      default: break;
    }
    p_.setCompositionMode(mode);
  }

  // Estimated dash count of a stroke; too many and the pen draws solid.
  QPen GuardDashes(QPen pen, const QPainterPath& imagePath) const {
    if (pen.style() == Qt::SolidLine) return pen;
    double period = 0;
    for (qreal d : pen.dashPattern()) period += d;
    const double unit = pen.isCosmetic() ? 1 : std::max(pen.widthF() * Scale(), 1e-6);
    const QRectF box = imagePath.controlPointRect();
    // An overestimate made without walking the path: no straight element is longer than the box's
    // width plus height. A box of 1000 by 1000 with 300 elements counts as 600000 pixels; with
    // hairline dashes of 18 and 6 that is 25000 periods, so the line turns solid.
    const double length = (box.width() + box.height()) * std::max(imagePath.elementCount(), 1);
    if (period <= 0 || length / (period * unit) > kMaxDashes) pen.setStyle(Qt::SolidLine);
    return pen;
  }

  // ---- drawing: a shape in logical units, filled and/or outlined.
  void Draw(const QPainterPath& logical, bool fill, bool stroke) {
    const QTransform t = T();
    // The shape is mapped at once, so a later change of the mapping does not move it. The fill and
    // stroke flags play no part here; the record that uses the path decides.
    if (inPath_) {
      path_.addPath(t.map(logical));
      return;
    }
    // Tested after the path bracket on purpose: a shape must be collected even under kR2Nop, as
    // the operation that counts is the one in force when the path is painted.
    if (dc_.rop2 == kR2Nop) return;
    SetComposition();
    p_.setTransform(t);
    if (fill && BrushVisible()) {
      QPainterPath filled = logical;
      filled.setFillRule(dc_.fillMode == kWinding ? Qt::WindingFill : Qt::OddEvenFill);
      // A hatch leaves gaps. In opaque mode they show the background colour, so that is laid down
      // first; otherwise what lies below stays visible.
      if (dc_.brush.style == kBsHatched && dc_.bkMode == kOpaque) p_.fillPath(filled, dc_.bkColor);
      p_.fillPath(filled, MakeBrush(t));
    }
    if (stroke && PenVisible()) {
      p_.strokePath(logical, GuardDashes(MakePen(), t.map(logical)));
    }
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }

  // A path already in image pixels (the path bracket).
  void DrawImagePath(QPainterPath path, bool fill, bool stroke) {
    if (dc_.rop2 == kR2Nop) return;
    path.setFillRule(dc_.fillMode == kWinding ? Qt::WindingFill : Qt::OddEvenFill);
    SetComposition();
    if (fill && BrushVisible()) {
      p_.setTransform(QTransform());
      if (dc_.brush.style == kBsHatched && dc_.bkMode == kOpaque) p_.fillPath(path, dc_.bkColor);
      p_.fillPath(path, MakeBrush(QTransform()));
    }
    if (stroke && PenVisible()) {
      // The pen's width is logical: stroke in logical units under the current mapping.
      const QTransform t = T();
      // A mapping that flattens the plane cannot take the path back to logical units. The outline
      // is left out then, while the fill above has not needed the inverse.
      bool invertible = false;
      const QTransform back = t.inverted(&invertible);
      if (invertible) {
        p_.setTransform(t);
        p_.strokePath(back.map(path), GuardDashes(MakePen(), path));
      }
    }
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }

  // Continues the current figure of the path bracket from the current position.
  void ContinueFigure() {
    if (path_.elementCount() == 0) path_.moveTo(T().map(dc_.pos));
  }

  // Lines and curves that start at the current position.
  void DrawFromCurrent(const QPainterPath& logical) {
    if (inPath_) {
      ContinueFigure();
      const QTransform t = T();
      const QPainterPath mapped = t.map(logical);
      // Skip the leading move: the figure goes on from where it stands.
      for (int k = 1; k < mapped.elementCount(); ++k) {
        // A cubic takes up three elements, its first control point and two data elements, so k
        // moves on by two more after one.
        const QPainterPath::Element e = mapped.elementAt(k);
        if (e.type == QPainterPath::LineToElement) {
          path_.lineTo(e);
        } else if (e.type == QPainterPath::CurveToElement && k + 2 < mapped.elementCount()) {
          path_.cubicTo(e, mapped.elementAt(k + 1), mapped.elementAt(k + 2));
          k += 2;
        } else if (e.type == QPainterPath::MoveToElement) {
          path_.moveTo(e);
        }
      }
      return;
    }
    Draw(logical, false, true);
  }

  // A count of zero or less gives an empty path. The caller must make sure that from + count does
  // not exceed the number of points.
  static QPainterPath Polyline(const QPolygonF& pts, int from, int count) {
    QPainterPath p;
    if (count <= 0) return p;
    p.moveTo(pts[from]);
    for (int k = 1; k < count; ++k) p.lineTo(pts[from + k]);
    return p;
  }

  // Takes whole triples and drops one or two points left over. The path must already stand at the
  // curve's start: seven points with from = 1 give two curves, from points 1 to 3 and 4 to 6.
  static void AddBeziers(QPainterPath& p, const QPolygonF& pts, int from) {
    for (int k = from; k + 2 < pts.size(); k += 3) p.cubicTo(pts[k], pts[k + 1], pts[k + 2]);
  }

  // ---- arcs: the ellipse in box, from the radial through start to the one through end.
  static double ArcAngle(const QRectF& box, QPointF p) {
    const QPointF c = box.center();
    const double rx = std::max(box.width() / 2, 1e-9), ry = std::max(box.height() / 2, 1e-9);
    // Dividing by the radii turns the ellipse into a circle, which gives the angle arcTo works
    // with; y is negated because angles run counter-clockwise while y points down. In a box of 200
    // by 100 at the origin, (200, 50) gives 0, (200, 0) gives 45 and (100, 0) gives 90.
    return qRadiansToDegrees(std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx));
  }
  // Returns a signed sweep for arcTo, negative for clockwise. From 350 to 10 degrees it is 20
  // counter-clockwise and -340 clockwise. Equal angles give the whole ellipse, not an empty arc.
  double Sweep(double a0, double a1) const {
    double s = std::fmod(dc_.clockwise ? a0 - a1 : a1 - a0, 360.0);
    if (s <= 0) s += 360;
    return dc_.clockwise ? -s : s;
  }
  // The two corners may come in any order, hence normalized.
  static QRectF Box(const Record& r) {
    return QRectF(QPointF(r.i[0], r.i[1]), QPointF(r.i[2], r.i[3])).normalized();
  }

  void DoArc(const Record& r) {
    const QRectF box = Box(r);
    const double a0 = ArcAngle(box, QPointF(r.i[4], r.i[5]));
    const double sweep = Sweep(a0, ArcAngle(box, QPointF(r.i[6], r.i[7])));
    QPainterPath p;
    if (r.type == kPie) {
      p.moveTo(box.center());
      // Standing at the centre, arcTo first draws the line to the arc's start; closing the figure
      // adds the second radius.
      p.arcTo(box, a0, sweep);
      p.closeSubpath();
      Draw(p, true, true);
    } else if (r.type == kChord) {
      p.arcMoveTo(box, a0);
      p.arcTo(box, a0, sweep);
      p.closeSubpath();
      Draw(p, true, true);
    } else if (r.type == kArcTo) {
      p.moveTo(dc_.pos);
      QPainterPath arc;
      // This separate path serves only to find where the arc starts, so that p can draw a line
      // there from the current position.
      arc.arcMoveTo(box, a0);
      p.lineTo(arc.currentPosition());
      p.arcTo(box, a0, sweep);
      dc_.pos = p.currentPosition();
      DrawFromCurrent(p);
    } else {
      p.arcMoveTo(box, a0);
      p.arcTo(box, a0, sweep);
      if (inPath_)
        path_.addPath(T().map(p));
      else
        Draw(p, false, true);
    }
  }

  // ---- clipping
  void ApplyClip() {
    // QPainter reads a clip path in its current coordinates, and ours is in image pixels. The
    // transform stays reset afterwards, so each drawing method has to set its own.
    p_.setTransform(QTransform());
    if (dc_.clip)
      p_.setClipPath(*dc_.clip);
    else
      p_.setClipping(false);
  }

  // The region must be in image pixels already. Without a clip the current area is the whole
  // image: an And then gives the region itself within it, and a Diff everything but the region. An
  // unknown mode changes nothing.
  void CombineClip(QPainterPath region, int mode) {
    const QPainterPath current = dc_.clip ? *dc_.clip : Everything(img_);
    switch (mode) {
      case kRgnAnd: dc_.clip = current.intersected(region); break;
      case kRgnOr: dc_.clip = current.united(region); break;
      case kRgnXor:
        dc_.clip = current.united(region).subtracted(current.intersected(region));
        break;
      case kRgnDiff: dc_.clip = current.subtracted(region); break;
      case kRgnCopy: dc_.clip = region; break;
      default: return;
    }
    ApplyClip();
  }

  // Mapped as a path and not as a rectangle, so under a rotation the clip is the turned shape and
  // not its upright bounding box.
  QPainterPath LogicalRect(const Record& r) const {
    QPainterPath p;
    p.addRect(QRectF(QPointF(r.i[0], r.i[1]), QPointF(r.i[2], r.i[3])).normalized());
    return T().map(p);
  }

  // ---- text
  QFont MakeFont(double pixels) const {
    const Font& f = dc_.font;
    QFont q(f.face.isEmpty() ? QStringLiteral("Sans") : f.face);
    // Whole pixels only: a fraction is cut off after clamping.
    q.setPixelSize(int(std::clamp(pixels, 1.0, kMaxFontPixels)));
    // Weight 0 stands for "not specified" and becomes normal, 400.
    q.setWeight(QFont::Weight(std::clamp(f.weight ? f.weight : 400, 100, 900)));
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikeOut);
    return q;
  }

  void DoText(const Record& r) {
    const QTransform t = T();
    // Lengths of the mapped unit vectors: image pixels per logical unit across and down, correct
    // under a rotation too.
    const double sx = std::hypot(t.m11(), t.m12()), sy = std::hypot(t.m21(), t.m22());
    const Font& f = dc_.font;
    double pixels = (f.height ? std::abs(f.height) : 16.0) * sy;
    // Written as a negated range so that a NaN height from a broken mapping is turned away as
    // well.
    if (!(pixels >= 0.5 && pixels <= kMaxFontPixels) || r.text.isEmpty()) return;
    QFont font = MakeFont(pixels);
    if (f.height > 0) {  // cell height: ascent plus descent
      const QFontMetricsF fm(font);
      const double cell = fm.ascent() + fm.descent();
      // Ascent plus descent should fill the cell, so the size is corrected by the measured ratio:
      // if 20 pixels are asked for and the font measures 25, the second font is 20 * 20 / 25 = 16.
      if (cell > 0) font = MakeFont(pixels * pixels / cell);
    }
    // The glyphs scale with the picture across and down, as every other shape
    // does; a font width asks for that average character width (logical) in
    // place of the face's own.
    double across = 1;
    if (f.width > 0) {
      const double avg = QFontMetricsF(font).averageCharWidth();
      // The measured width belongs to a font sized with sy, so the wanted width is scaled by sy as
      // well: width 8 at sy 2 against an average of 10 gives 1.6. The difference between sx and sy
      // is left out here and comes in with the stretch.
      if (avg > 0) across = std::clamp(f.width * sy / avg, 0.01, 100.0);
    }
    const bool updateCp = dc_.textAlign & kTaUpdateCp;
    // With the update flag the point in the record is ignored and text starts at the current
    // position.
    const QPointF ref = updateCp ? dc_.pos : QPointF(r.i[1], r.i[2]);
    // The file counts tenths of a degree counter-clockwise, QTransform degrees clockwise on
    // screen: 900 becomes -90, text that reads upwards.
    double angle = -f.escapement / 10.0;
    // Only in advanced mode does a rotation in the mapping turn the text too; otherwise the
    // escapement alone decides.
    if (r.i[0] == kGmAdvanced) angle += qRadiansToDegrees(std::atan2(t.m12(), t.m11()));
    // Level text takes the stretch in the font, which keeps its hinting;
    // turned text goes through the whole mapping, font units to logical and
    // on to the image. perLogical: font units per logical unit along the baseline.
    QTransform local;
    double perLogical = sx;
    if (std::fmod(angle, 360.0) == 0) {
      // The stretch is the picture's, not a wish for a narrower design: keep the
      // face matched at its own width, else a condensed face where one is
      // installed would change the glyphs and their widths.
      const QFontInfo matched(font);
      font.setFamily(matched.family());
      font.setStyleName(matched.styleName());
      // QFont takes the stretch in percent: sx 1.5 and sy 1 without a width of its own give 150.
      font.setStretch(int(std::clamp(std::round(100 * across * sx / sy), 1.0, 4000.0)));
    } else {
      local = QTransform::fromScale(across / sy, 1 / sy);
      local.rotate(angle);
      local *= QTransform::fromScale(sx, sy);
      perLogical = sy / across;
    }
    local *= QTransform::fromTranslate(t.map(ref).x(), t.map(ref).y());
    const QFontMetricsF fm(font);

    // Advances along the baseline, font units.
    std::vector<double> adv;
    double width = 0;
    // Spacing from the record is logical and converted to font units; characters beyond the end of
    // that list take the font's own advance.
    for (int k = 0; k < r.text.size(); ++k) {
      const double a =
          k < int(r.dx.size()) ? r.dx[k] * perLogical : fm.horizontalAdvance(r.text[k]);
      adv.push_back(a);
      width += a;
    }
    // Without given spacing the string is drawn in one call, where kerning can make it differ from
    // the sum of its letters, so it is measured as a whole too.
    if (r.dx.empty()) width = fm.horizontalAdvance(r.text);

    double x = 0, y = 0;
    const uint32_t h = dc_.textAlign & kTaCenter;
    if (h == kTaCenter)
      x = -width / 2;
    else if (h == kTaRight)
      x = -width;
    // y is where the baseline lies below the reference point: at 0 for baseline, up by the descent
    // for bottom, down by the ascent for the remaining case, top.
    const uint32_t v = dc_.textAlign & kTaBaseline;
    if (v == kTaBaseline)
      y = 0;
    else if (v == kTaBottom)
      y = -fm.descent();
    else
      y = fm.ascent();
    if (updateCp && perLogical > 0) {
      // Left-aligned text moves the position on by its width, right-aligned text back by it,
      // centred text not at all. The division turns font units back into logical ones.
      const double move = (h == kTaCenter ? 0 : (h == kTaRight ? -width : width)) / perLogical;
      dc_.pos += QPointF(move, 0);
    }

    // Within a path bracket the glyph outlines are collected in image pixels. Background, box and
    // text colour have no place in a path, so the rest is skipped.
    if (inPath_) {
      QPainterPath glyphs;
      double gx = x;
      for (int k = 0; k < r.text.size(); ++k) {
        glyphs.addText(QPointF(gx, y), font, QString(r.text[k]));
        gx += adv[k];
      }
      path_.addPath(local.map(glyphs));
      return;
    }

    // Saving keeps the clip to the text box from outlasting this record.
    p_.save();
    if (r.i[3] & (kEtoOpaque | kEtoClipped)) {
      // The box is logical and so goes under t, while the text itself goes under local. The
      // intersection keeps the clip already in force.
      const QRectF box = QRectF(QPointF(r.i[4], r.i[5]), QPointF(r.i[6], r.i[7])).normalized();
      p_.setTransform(t);
      if (r.i[3] & kEtoOpaque) p_.fillRect(box, dc_.bkColor);
      if (r.i[3] & kEtoClipped) p_.setClipRect(box, Qt::IntersectClip);
    }
    p_.setTransform(local);
    if (dc_.bkMode == kOpaque)
      p_.fillRect(QRectF(x, y - fm.ascent(), width, fm.ascent() + fm.descent()), dc_.bkColor);
    p_.setFont(font);
    p_.setPen(dc_.textColor);
    if (r.dx.empty()) {
      p_.drawText(QPointF(x, y), r.text);
    } else {
      for (int k = 0; k < r.text.size(); ++k) {
        p_.drawText(QPointF(x, y), QString(r.text[k]));
        x += adv[k];
      }
    }
    p_.restore();
  }

  // ---- bitmaps
  // Draws the part src of image under m (source pixels to image pixels) with a
  // raster operation. Without an image the source is a white block (operations
  // that only use the pattern and the destination).
  void Blit(const QImage& image, const QRectF& src, const QTransform& m, uint32_t rop) {
    const bool smooth = dc_.stretchMode == kHalftone || rop == kSrcCopy;
    if (rop == kSrcCopy && !image.isNull()) {
      p_.setTransform(m);
      p_.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
      p_.drawImage(src, image, src);
      return;
    }
    // The pixel loop below knows a single pattern colour. A hatched or patterned brush therefore
    // goes through the painter, where a null brush paints nothing.
    if (rop == kPatCopy && dc_.brush.style != kBsSolid) {
      p_.setTransform(m);
      p_.fillRect(src, MakeBrush(m));
      return;
    }
    // Cut to the image because the loop writes into its scan lines without further bounds checks.
    const QRect area = m.mapRect(src).toAlignedRect() & img_.rect();
    if (area.isEmpty()) return;
    // Which pixels the source covers, and with what: drawn unsmoothed so masks stay sharp.
    QImage cover(area.size(), QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    {
      QPainter lp(&cover);
      const QTransform shift = QTransform::fromTranslate(-area.left(), -area.top());
      // The loop bypasses p_ and with it the painter's clip, so the clip is applied to the cover
      // instead: what it leaves out stays transparent there and is skipped.
      if (dc_.clip) {
        lp.setTransform(shift);
        lp.setClipPath(*dc_.clip);
      }
      lp.setTransform(m * shift);
      if (image.isNull())
        lp.fillRect(src, Qt::white);
      else
        lp.drawImage(src, image, src);
    }
    const uint32_t pat = dc_.brush.style == kBsNull ? 0 : dc_.brush.color.rgb() & 0xFFFFFF;
    const bool noSource = image.isNull();
    for (int y = 0; y < area.height(); ++y) {
      const QRgb* c = reinterpret_cast<const QRgb*>(cover.constScanLine(y));
      QRgb* d = reinterpret_cast<QRgb*>(img_.scanLine(area.top() + y)) + area.left();
      for (int x = 0; x < area.width(); ++x) {
        // A raster operation cannot be blended, so a pixel is taken whole from half coverage on
        // and otherwise left alone.
        if (qAlpha(c[x]) < 128) continue;
        const uint32_t s = noSource ? 0 : c[x] & 0xFFFFFF;
        Combine(d[x], (area.top() + y) * img_.width() + area.left() + x, rop, pat, s);
      }
    }
  }

  // One pixel of a raster operation. Pixels nothing has drawn on yet stand for
  // whatever lies below the picture; while an operation only inverts or keeps
  // them they stay see-through, remembering what is to be inverted.
  void Combine(QRgb& d, qint64 index, uint32_t rop, uint32_t pat, uint32_t src) {
    const int a = qAlpha(d);
    if (a == 0) {
      const uint32_t pending = pendingXor_.empty() ? 0 : pendingXor_[size_t(index)];
      // Trying the operation on a destination of all zeros and all ones shows how it depends on
      // the destination. Equal results mean not at all, so the pixel turns opaque. If all bits
      // differ, each bit is kept or inverted, and r0 has a 1 where it is inverted.
      const uint32_t r0 = Rop3(rop, pat, src, 0), r1 = Rop3(rop, pat, src, 0xFFFFFF);
      if ((r0 ^ r1) == 0) {
        d = 0xFF000000 | r0;
        if (pending) pendingXor_[size_t(index)] = 0;
      } else if ((r0 ^ r1) == 0xFFFFFF) {
        // Inversions add up by XOR: a white pattern XORed onto an empty pixel leaves 0xFFFFFF
        // pending, and the same operation again brings it back to 0, as if nothing had been drawn.
        // The table is allocated at the first inversion, so most pictures that do not invert go
        // without it.
        const uint32_t next = pending ^ r0;
        if (next && pendingXor_.empty())
          pendingXor_.assign(size_t(img_.width()) * img_.height(), 0);
        if (!pendingXor_.empty()) pendingXor_[size_t(index)] = next;
      } else {
        d = 0xFF000000 | Rop3(rop, pat, src, ~pending & 0xFFFFFF);  // as if over white
      }
      return;
    }
    // A partly covered pixel counts as drawn over white.
    const uint32_t w = uint32_t(255 - a);
    const uint32_t dst = (std::min<uint32_t>(qRed(d) + w, 255) << 16) |
                         (std::min<uint32_t>(qGreen(d) + w, 255) << 8) |
                         std::min<uint32_t>(qBlue(d) + w, 255);
    d = 0xFF000000 | Rop3(rop, pat, src, dst);
  }

  void ResolvePending() {
    if (pendingXor_.empty()) return;
    for (int y = 0; y < img_.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(img_.scanLine(y));
      for (int x = 0; x < img_.width(); ++x) {
        const uint32_t c = pendingXor_[size_t(y) * img_.width() + x];
        // An inversion nothing has covered since is shown as done to a white page: 0xFFFFFF
        // pending gives black, 0xFF0000 gives cyan. Pixels with any alpha were drawn on later and
        // stay as they are.
        if (c && qAlpha(line[x]) == 0) line[x] = 0xFF000000 | (~c & 0xFFFFFF);
      }
    }
  }

  void DoBlit(const Record& r) {
    const QRectF dst(r.i[0], r.i[1], r.i[2], r.i[3]);
    QRectF src;
    QImage image = r.image;
    uint32_t rop = uint32_t(r.i[4]);
    if (r.type == kBitBlt || r.type == kStretchBlt || r.type == kAlphaBlend) {
      const QTransform xs(r.f[0], r.f[1], r.f[2], r.f[3], r.f[4], r.f[5]);
      // These records carry a transform for the source as well. It moves the origin and scales the
      // size; a zero scale factor counts as 1.
      const QPointF origin = xs.map(QPointF(r.i[5], r.i[6]));
      src = QRectF(origin, QSizeF(r.i[7] * std::fabs(r.f[0] ? r.f[0] : 1),
                                  r.i[8] * std::fabs(r.f[3] ? r.f[3] : 1)));
    } else {
      src = QRectF(r.i[5], r.i[6], r.i[7], r.i[8]);
    }
    // Without an image there is no source size to divide by. A unit square takes its place, so m
    // maps it onto the whole destination.
    if (image.isNull()) src = QRectF(0, 0, 1, 1);
    if (src.width() == 0 || src.height() == 0 || dst.width() == 0 || dst.height() == 0) return;
    // Negative sizes are kept and mirror the picture: a destination at 100 with width -50 and a
    // source from 0 to 50 give kx = -1, so 0 lands on 100 and 50 on 50.
    const double kx = dst.width() / src.width(), ky = dst.height() / src.height();
    const QTransform m =
        QTransform(kx, 0, 0, ky, dst.left() - src.left() * kx, dst.top() - src.top() * ky) * T();
    if (r.type == kAlphaBlend) {
      if (image.isNull()) return;
      // Bits 16 to 23 hold an opacity for the whole image, which applies on top of the alpha of
      // its pixels.
      const int constant = (r.i[4] >> 16) & 255;
      if (image.hasAlphaChannel()) {
        // The source is premultiplied already.
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
          QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
          for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(line[x]);
            // In premultiplied data no channel may exceed alpha. A file can break that rule, so
            // the values are cut down to it.
            line[x] = qRgba(std::min(qRed(line[x]), a), std::min(qGreen(line[x]), a),
                            std::min(qBlue(line[x]), a), a);
          }
        }
        // Relabels the pixels in place. A conversion would multiply by alpha a second time.
        image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
      }
      p_.setTransform(m);
      p_.setOpacity(constant / 255.0);
      p_.setRenderHint(QPainter::SmoothPixmapTransform, true);
      p_.drawImage(src, image, src);
      // The other drawing methods rely on full opacity and do not set it themselves.
      p_.setOpacity(1);
      return;
    }
    Blit(image, src, m, rop);
  }

  // An EMF+ fill: its own coordinates and colour with alpha, outside the EMF
  // clip and state.
  void FillPlus(const QPainterPath& path, int32_t argb) {
    // The byte order differs from ColorRef: alpha is on top and red comes next, so 0x80FF0000 is
    // half-transparent red.
    const QRgb c = QRgb(uint32_t(argb));
    p_.save();
    p_.setClipping(false);
    p_.setTransform(plusWorld_ * toImage_);
    p_.fillPath(path, QColor(qRed(c), qGreen(c), qBlue(c), qAlpha(c)));
    p_.restore();
  }

  // ---- objects
  void Create(uint32_t index, Object obj) {
    // Slot 0 is kept free, and an index beyond the table set up from the header is ignored, so the
    // table does not grow.
    if (index == 0 || index >= objects_.size()) return;
    objects_[index] = std::move(obj);
  }

  void Select(uint32_t index) {
    // The object is copied into dc_, so deleting or replacing its slot later leaves the current
    // pen, brush or font as it is. An empty slot or an index out of range selects nothing.
    const Object obj = (index & kStockObject)    ? StockObject(index)
                       : index < objects_.size() ? objects_[index]
                                                 : Object();
    if (auto* pen = std::get_if<Pen>(&obj)) dc_.pen = *pen;
    if (auto* brush = std::get_if<Brush>(&obj)) dc_.brush = *brush;
    if (auto* font = std::get_if<Font>(&obj)) dc_.font = *font;
  }

  static Qt::PenCapStyle Cap(uint32_t style) {
    switch (style & kPsCapMask) {
      case kPsCapSquare: return Qt::SquareCap;
      case kPsCapFlat: return Qt::FlatCap;
      default: return Qt::RoundCap;
    }
  }
  static Qt::PenJoinStyle Join(uint32_t style) {
    switch (style & kPsJoinMask) {
      case kPsJoinBevel: return Qt::BevelJoin;
      case kPsJoinMiter: return Qt::MiterJoin;
      default: return Qt::RoundJoin;
    }
  }

  void DoCreatePen(const Record& r) {
    Pen pen;
    const uint32_t style = uint32_t(r.i[1]);
    pen.style = int(style & kPsStyleMask);
    pen.null = pen.style == kPsNull;
    pen.color = ColorRef(r.i[3]);
    pen.width = std::max(0, r.i[2]);
    // Width 0 means one pixel at any scale. Other widths follow the mapping, though MakePen still
    // raises anything below a pixel to a hairline.
    pen.cosmetic = pen.width == 0;
    // Wide pens of the old kind draw solid.
    if (pen.width > 1 && pen.style != kPsInsideFrame) pen.style = kPsSolid;
    Create(uint32_t(r.i[0]), pen);
  }

  void DoExtCreatePen(const Record& r) {
    Pen pen;
    const uint32_t style = uint32_t(r.i[1]);
    pen.style = int(style & kPsStyleMask);
    pen.null = pen.style == kPsNull || r.i[3] == kBsNull;
    pen.color = ColorRef(r.i[4]);
    pen.cosmetic = !(style & kPsGeometric);
    // Cosmetic pens are one pixel wide here, whatever width the record names.
    pen.width = pen.cosmetic ? 0 : std::max(0, r.i[2]);
    pen.cap = Cap(style);
    pen.join = Join(style);
    // This record uses dx for dash lengths, where text records keep character spacing in it.
    for (double d : r.dx) pen.userDashes.append(d);
    if (pen.style == kPsUserStyle && pen.userDashes.isEmpty()) pen.style = kPsSolid;
    Create(uint32_t(r.i[0]), pen);
  }

  void DoCreateBrush(const Record& r) {
    Brush b;
    b.style = r.i[1];
    b.color = ColorRef(r.i[2]);
    b.hatch = r.i[3];
    // This record brings no image, so a pattern style would have nothing to show; such a brush
    // paints its plain colour.
    if (b.style != kBsSolid && b.style != kBsNull && b.style != kBsHatched) b.style = kBsSolid;
    Create(uint32_t(r.i[0]), b);
  }

  void DoPatternBrush(const Record& r) {
    Brush b;
    b.style = kBsDibPatternPt;
    b.pattern = r.image;
    if (b.pattern.isNull()) b.style = kBsSolid;  // an unreadable pattern paints plain
    Create(uint32_t(r.i[0]), b);
  }

  void DoCreateFont(const Record& r) {
    Font f;
    f.height = r.i[1];
    f.width = r.i[2];
    f.escapement = r.i[3];
    f.weight = r.i[5];
    f.italic = r.i[6];
    f.underline = r.i[7];
    f.strikeOut = r.i[8];
    f.face = r.text;
    Create(uint32_t(r.i[0]), f);
  }

  // ---- state
  void SaveDc() {
    if (saved_.size() < kMaxSavedDc)
      saved_.push_back(dc_);
    else
      ++overflow_;
  }

  void RestoreDc(int32_t which) {
    // Depth counts stored and merely counted levels alike. At depth 3, -1 gives target 2, the
    // newest state, and 1 gives target 0, the oldest, with the two above it dropped. Zero or a
    // level that does not exist is ignored.
    const int depth = int(saved_.size() + overflow_);
    // Negative: relative to the current level; positive: an absolute level.
    const int64_t target = which < 0 ? int64_t(depth) + which : int64_t(which) - 1;
    if (target < 0 || target >= depth) return;
    while (int(saved_.size() + overflow_) > target + 1) {
      // Counted levels lie above the stored ones, so they go first.
      if (overflow_)
        --overflow_;
      else
        saved_.pop_back();
    }
    // The state of this level was not stored. Undoing the count keeps later restores paired with
    // their saves, and dc_ stays as it is.
    if (overflow_) {
      --overflow_;
      return;
    }
    dc_ = saved_.back();
    saved_.pop_back();
    // The painter keeps its own copy of the clip; the rest of the state is read from dc_ at each
    // drawing.
    ApplyClip();
  }

  void ModifyWorld(const Record& r) {
    const QTransform x(r.f[0], r.f[1], r.f[2], r.f[3], r.f[4], r.f[5]);
    switch (r.i[0]) {
      case 1: dc_.world = QTransform(); break;
      // Mode 2 applies x before the current transform and mode 3 after it. With a world scale of 2
      // and x a shift of 10, the point 1 goes to 22 in mode 2 and to 12 in mode 3.
      case 2: dc_.world = x * dc_.world; break;
      case 3: dc_.world = dc_.world * x; break;
      case 4: dc_.world = x; break;
      default: break;
    }
  }

  // A zero denominator leaves the extent unchanged.
  static double Fraction(int32_t num, int32_t den) { return den ? double(num) / den : 1.0; }
  // In the other modes the extents are fixed by SetMapMode, so records that change them are
  // ignored.
  bool Scalable() const { return dc_.mapMode == kMmIsotropic || dc_.mapMode == kMmAnisotropic; }

  // ---- the records
  void Do(const Record& r) {
    const QPointF pt(r.i[0], r.i[1]);
    switch (r.type) {
      case kSetWindowExtEx:
        // A zero extent is refused, as it would collapse the axis or end up as a divisor in Page.
        if (Scalable() && r.i[0] && r.i[1]) dc_.windowExt = QSizeF(r.i[0], r.i[1]);
        break;
      case kSetViewportExtEx:
        if (Scalable() && r.i[0] && r.i[1]) dc_.viewportExt = QSizeF(r.i[0], r.i[1]);
        break;
      case kSetWindowOrgEx: dc_.windowOrg = pt; break;
      case kSetViewportOrgEx: dc_.viewportOrg = pt; break;
      case kScaleWindowExtEx:
        if (Scalable())
          dc_.windowExt = QSizeF(dc_.windowExt.width() * Fraction(r.i[0], r.i[1]),
                                 dc_.windowExt.height() * Fraction(r.i[2], r.i[3]));
        break;
      case kScaleViewportExtEx:
        if (Scalable())
          dc_.viewportExt = QSizeF(dc_.viewportExt.width() * Fraction(r.i[0], r.i[1]),
                                   dc_.viewportExt.height() * Fraction(r.i[2], r.i[3]));
        break;
      case kSetMapMode: SetMapMode(r.i[0]); break;
      case kSetWorldTransform:
        dc_.world = QTransform(r.f[0], r.f[1], r.f[2], r.f[3], r.f[4], r.f[5]);
        break;
      case kModifyWorldTransform: ModifyWorld(r); break;
      case kSaveDc: SaveDc(); break;
      case kRestoreDc: RestoreDc(r.i[0]); break;

      case kCreatePen: DoCreatePen(r); break;
      case kExtCreatePen: DoExtCreatePen(r); break;
      case kCreateBrushIndirect: DoCreateBrush(r); break;
      case kCreateMonoBrush:
      case kCreateDibPatternBrushPt: DoPatternBrush(r); break;
      case kExtCreateFontIndirectW: DoCreateFont(r); break;
      case kCreatePalette:
      case kCreateColorSpace:
      // Colour management is not played, but the slot is emptied so that selecting this index does
      // not bring up an older pen or brush.
      case kCreateColorSpaceW: Create(uint32_t(r.i[0]), std::monostate()); break;
      case kSelectObject: Select(uint32_t(r.i[0])); break;
      case kDeleteObject:
        if (uint32_t(r.i[0]) < objects_.size()) objects_[uint32_t(r.i[0])] = std::monostate();
        break;

      case kSetBkMode: dc_.bkMode = r.i[0]; break;
      case kSetBkColor: dc_.bkColor = ColorRef(r.i[0]); break;
      case kSetTextColor: dc_.textColor = ColorRef(r.i[0]); break;
      case kSetTextAlign: dc_.textAlign = uint32_t(r.i[0]); break;
      case kSetPolyFillMode: dc_.fillMode = r.i[0]; break;
      case kSetRop2: dc_.rop2 = r.i[0]; break;
      case kSetStretchBltMode: dc_.stretchMode = r.i[0]; break;
      case kSetMiterLimit: dc_.miterLimit = std::clamp(r.f[0], 1.0, 1000.0); break;
      case kSetArcDirection: dc_.clockwise = r.i[0] == 2; break;

      case kMoveToEx:
        dc_.pos = pt;
        if (inPath_) path_.moveTo(T().map(pt));
        break;
      case kLineTo: {
        QPainterPath p(dc_.pos);
        p.lineTo(pt);
        dc_.pos = pt;
        DrawFromCurrent(p);
        break;
      }
      case kPolyline:
      case kPolyline16:
        if (r.points.size() > 1) {
          const QPainterPath p = Polyline(r.points, 0, r.points.size());
          if (inPath_)
            path_.addPath(T().map(p));
          else
            Draw(p, false, true);
        }
        break;
      case kPolygon:
      case kPolygon16:
        if (r.points.size() > 1) {
          QPainterPath p = Polyline(r.points, 0, r.points.size());
          p.closeSubpath();
          Draw(p, true, true);
        }
        break;
      case kPolylineTo:
      case kPolylineTo16:
        if (!r.points.isEmpty()) {
          QPainterPath p(dc_.pos);
          for (const QPointF& q : r.points) p.lineTo(q);
          dc_.pos = r.points.back();
          DrawFromCurrent(p);
        }
        break;
      case kPolyBezier:
      case kPolyBezier16:
        if (r.points.size() >= 4) {
          QPainterPath p(r.points[0]);
          AddBeziers(p, r.points, 1);
          if (inPath_)
            path_.addPath(T().map(p));
          else
            Draw(p, false, true);
        }
        break;
      case kPolyBezierTo:
      case kPolyBezierTo16:
        if (r.points.size() >= 3) {
          QPainterPath p(dc_.pos);
          AddBeziers(p, r.points, 0);
          dc_.pos = p.currentPosition();
          DrawFromCurrent(p);
        }
        break;
      case kPolyPolyline:
      case kPolyPolyline16:
      case kPolyPolygon:
      case kPolyPolygon16: {
        const bool closed = r.type == kPolyPolygon || r.type == kPolyPolygon16;
        // All figures go into one path, so overlapping polygons are filled together under the fill
        // mode and can cut holes into each other.
        QPainterPath p;
        int at = 0;
        for (uint32_t n : r.counts) {
          if (n > 1) {
            p.addPath(Polyline(r.points, at, int(n)));
            if (closed) p.closeSubpath();
          }
          // Moves past the points of figures too short to draw as well, else all later figures
          // would start at the wrong point.
          at += int(n);
        }
        if (inPath_ && !closed)
          path_.addPath(T().map(p));
        else
          Draw(p, closed, true);
        break;
      }
      case kPolyDraw:
      case kPolyDraw16: {
        QPainterPath p(dc_.pos);
        for (int k = 0; k < r.points.size(); ++k) {
          // The lowest bit asks to close the figure and is masked off to get the kind. After a
          // curve k stands on its third point, so the test further down reads the close bit of
          // that one.
          const uint32_t kind = r.counts[size_t(k)] & ~1u;
          if (kind == 6) {
            p.moveTo(r.points[k]);
          } else if (kind == 4 && k + 2 < r.points.size()) {
            p.cubicTo(r.points[k], r.points[k + 1], r.points[k + 2]);
            k += 2;
          } else {
            p.lineTo(r.points[k]);
          }
          if (r.counts[size_t(k)] & 1) p.closeSubpath();
        }
        dc_.pos = p.currentPosition();
        DrawFromCurrent(p);
        break;
      }
      case kRectangle: {
        QPainterPath p;
        p.addRect(Box(r));
        Draw(p, true, true);
        break;
      }
      case kRoundRect: {
        QPainterPath p;
        // The record gives the width and height of the corner ellipse, Qt wants radii: 20 becomes
        // 10.
        p.addRoundedRect(Box(r), std::abs(r.i[4]) / 2.0, std::abs(r.i[5]) / 2.0);
        Draw(p, true, true);
        break;
      }
      case kEllipse: {
        QPainterPath p;
        p.addEllipse(Box(r));
        Draw(p, true, true);
        break;
      }
      case kArc:
      case kArcTo:
      case kChord:
      case kPie: DoArc(r); break;
      case kAngleArc: {
        const QPointF c = pt;
        const double rad = r.i[2];
        // The radius is logical, so under an uneven mapping the circle becomes an ellipse like any
        // other shape.
        const QRectF box(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad);
        QPainterPath p(dc_.pos);
        QPainterPath start;
        start.arcMoveTo(box, r.f[0]);
        p.lineTo(start.currentPosition());
        p.arcTo(box, r.f[0], r.f[1]);
        dc_.pos = p.currentPosition();
        DrawFromCurrent(p);
        break;
      }

      case kBeginPath:
        inPath_ = true;
        path_ = QPainterPath();
        break;
      // The path is kept, for one fill, stroke or clip record to use up.
      case kEndPath: inPath_ = false; break;
      case kAbortPath:
        inPath_ = false;
        path_ = QPainterPath();
        break;
      case kCloseFigure:
        if (inPath_) path_.closeSubpath();
        break;
      case kFillPath:
      case kStrokePath:
      case kStrokeAndFillPath:
        // Ignored while the bracket is still open. Afterwards the path is emptied, so a second
        // such record has nothing left to paint.
        if (!inPath_) {
          DrawImagePath(path_, r.type != kStrokePath, r.type != kFillPath);
          path_ = QPainterPath();
        }
        break;
      case kSelectClipPath:
        if (!inPath_) {
          QPainterPath region = path_;
          region.setFillRule(dc_.fillMode == kWinding ? Qt::WindingFill : Qt::OddEvenFill);
          // Booleans on paths work on the winding-resolved shape.
          CombineClip(region.simplified(), r.i[0]);
          path_ = QPainterPath();
        }
        break;
      case kIntersectClipRect: CombineClip(LogicalRect(r), kRgnAnd); break;
      case kExcludeClipRect: CombineClip(LogicalRect(r), kRgnDiff); break;
      case kExtSelectClipRgn: {
        // No region data: with kRgnCopy this removes the clip altogether, in any other mode it
        // does nothing.
        if (!r.i[1]) {
          if (r.i[0] == kRgnCopy) {
            dc_.clip.reset();
            ApplyClip();
          }
          break;
        }
        QPainterPath region;
        for (const QRectF& rect : r.rects) region.addRect(rect);
        // The rectangles are in device units, so toImage_ alone applies; T() would wrongly add the
        // world and page mapping.
        CombineClip(toImage_.map(region).simplified(), r.i[0]);
        break;
      }
      case kOffsetClipRgn:
        if (dc_.clip) {
          const QTransform t = T();
          // The difference of two mapped points leaves out the shift in T(), so just the distance
          // counts, scaled and turned.
          const QPointF d = t.map(pt) - t.map(QPointF(0, 0));
          dc_.clip = QTransform::fromTranslate(d.x(), d.y()).map(*dc_.clip);
          ApplyClip();
        }
        break;

      case kBitBlt:
      case kStretchBlt:
      case kAlphaBlend:
      case kStretchDiBits:
      case kSetDiBitsToDevice: DoBlit(r); break;

      case kExtTextOutA:
      case kExtTextOutW: DoText(r); break;

      case kPlusTransform: {
        const QTransform m(r.f[0], r.f[1], r.f[2], r.f[3], r.f[4], r.f[5]);
        // 0 replaces the transform, 1 puts m before it and any other value after it.
        const QTransform next = r.i[0] == 0 ? m : r.i[0] == 1 ? m * plusWorld_ : plusWorld_ * m;
        // Products that run away (a hostile chain of scales) leave it as it was.
        bool sane = true;
        for (double v : {next.m11(), next.m12(), next.m21(), next.m22(), next.dx(), next.dy()})
          sane = sane && std::fabs(v) < 1e9;  // false for NaN too
        if (sane) plusWorld_ = next;
        break;
      }
      case kPlusFillPolygons: {
        int at = 0;
        // Each polygon is filled on its own, unlike the polygons of kPolyPolygon, so where two
        // with a see-through colour overlap the colour is laid on twice.
        for (uint32_t n : r.counts) {
          QPainterPath p;
          p.addPolygon(r.points.mid(at, int(n)));
          p.closeSubpath();
          FillPlus(p, r.i[0]);
          at += int(n);
        }
        break;
      }
      case kPlusFillEllipse: {
        QPainterPath p;
        p.addEllipse(QRectF(r.f[0], r.f[1], r.f[2], r.f[3]));
        FillPlus(p, r.i[0]);
        break;
      }
      default: break;
    }
  }

  const Document& doc_;
  QImage& img_;
  QPainter p_;
  QTransform toImage_;    // reference device to image pixels
  QTransform plusWorld_;  // EMF+ world transform, to reference device pixels
  Dc dc_;
  std::vector<Dc> saved_;
  size_t overflow_ = 0;  // SAVEDC calls beyond the cap, each undone by one restore
  // Indexed by the handles that the records use; a free slot holds an empty object.
  std::vector<Object> objects_;
  bool inPath_ = false;
  QPainterPath path_;  // image pixels
  // Per pixel, what an XOR raster operation still owes a see-through pixel.
  std::vector<uint32_t> pendingXor_;
};

}  // namespace

QRectF FrameInDeviceUnits(const Header& h) {
  // The frame is in hundredths of a millimetre, so this is device pixels per such unit: 1280
  // pixels over 320 mm give 0.04, and an edge at 5000 lands on pixel 200.
  const double kx = h.device.width() / (h.millimeters.width() * 100);
  const double ky = h.device.height() / (h.millimeters.height() * 100);
  const QRectF frame(QPointF(h.frame[0] * kx, h.frame[1] * ky),
                     QPointF(h.frame[2] * kx, h.frame[3] * ky));
  if (frame.width() > 0 && frame.height() > 0) return frame;
  // The bounds name the last pixel inside, hence the 1 added: 0 to 99 is 100 wide. They step in
  // when the frame is empty.
  const QRectF bounds(QPointF(h.bounds[0], h.bounds[1]),
                      QPointF(h.bounds[2] + 1.0, h.bounds[3] + 1.0));
  if (bounds.width() > 0 && bounds.height() > 0) return bounds;
  // An empty result marks a picture without a usable size. Callers must test for it before
  // dividing by its sides.
  return QRectF();
}

// The image must be 32-bit premultiplied ARGB, because raster operations read and write its scan
// lines as such pixels. What it already holds stays where no record draws. Once this returns, the
// Player has been destroyed and pending inversions are in the image.
void Play(const Document& doc, QImage& image, const QRectF& frameRect) {
  if (FrameInDeviceUnits(doc.header).isEmpty() || frameRect.isEmpty() || image.isNull()) return;
  Player player(doc, image, frameRect);
  player.Run();
}

}  // namespace tk::emf
