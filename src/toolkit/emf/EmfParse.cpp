// Checks an enhanced metafile as a chain of records and decodes the records the
// player draws. Any structural fault refuses the whole file: a record smaller
// than 8 bytes, not a multiple of 4 or running past the file, a count or offset
// outside its record, a missing end-of-file record. Records we do not draw are
// skipped, and so are records whose values cannot be drawn (a transform that is
// not finite, a bitmap over budget).
//
// EMF+ records ride in comments. When a file has them and every one is a record
// we draw or may pass over, they are drawn and the EMF records they stand in
// for are dropped: those after the EMF+ header that no GetDC lets through
// (from a GetDC up to the next EMF+ record, EMF records draw). Any other EMF+
// record, or a damaged one, and the file is drawn from its EMF records alone,
// which such files carry as a complete fallback. A damaged comment never
// refuses the file.
#include <QTransform>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "toolkit/emf/EmfDib.h"
#include "toolkit/emf/EmfRecords.h"

namespace tk::emf {
namespace {

constexpr uint32_t kSignature = 0x464D4520;      // " EMF"
constexpr uint32_t kPlusSignature = 0x2B464D45;  // "EMF+", first in a comment's data
constexpr size_t kMinHeader = 88;

enum : uint16_t {
  kPlusHeader = 0x4001,
  kPlusEof = 0x4002,
  kPlusComment = 0x4003,
  kPlusGetDc = 0x4004,
  kPlusFillRects = 0x400A,
  kPlusFillPolygon = 0x400C,
  kPlusFillEllipse = 0x400E,
  kPlusFirstHint = 0x401D,  // rendering origin, antialiasing, text hints, interpolation,
  kPlusLastHint = 0x4022,   // pixel offset: nothing a picture's shapes depend on
  kPlusCompositingQuality = 0x4024,
  kPlusSetWorldTransform = 0x402A,
  kPlusResetWorldTransform = 0x402B,
  kPlusMultiplyWorldTransform = 0x402C,
  kPlusTranslateWorldTransform = 0x402D,
  kPlusScaleWorldTransform = 0x402E,
  kPlusRotateWorldTransform = 0x402F,
};
// EMF+ record flags.
constexpr uint16_t kPlusSolidColor = 0x8000, kPlusShortPoints = 0x4000,
                   kPlusRelativePoints = 0x0800, kPlusAppend = 0x2000;

enum class Verdict { kKeep, kSkip, kBad };

// Bounds-checked little-endian reads inside one record.
class Reader {
 public:
  Reader(const uchar* data, size_t size) : d_(data), n_(size) {}
  size_t size() const { return n_; }
  bool Has(uint64_t off, uint64_t len) const { return off <= n_ && len <= n_ - off; }
  uint32_t U32(size_t off) const { return Has(off, 4) ? qFromLittleEndian<quint32>(d_ + off) : 0; }
  int32_t I32(size_t off) const { return int32_t(U32(off)); }
  int16_t I16(size_t off) const { return Has(off, 2) ? qFromLittleEndian<qint16>(d_ + off) : 0; }
  uint16_t U16(size_t off) const { return Has(off, 2) ? qFromLittleEndian<quint16>(d_ + off) : 0; }
  uint8_t U8(size_t off) const { return Has(off, 1) ? d_[off] : 0; }
  float F32(size_t off) const {
    const uint32_t v = U32(off);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  Span Sub(size_t off, size_t len) const { return Has(off, len) ? Span{d_ + off, len} : Span{}; }

 private:
  const uchar* d_;
  size_t n_;
};

// Reads count points (POINTL, or POINTS when small) from off.
bool ReadPoints(const Reader& r, size_t off, uint64_t count, bool small, QPolygonF& out) {
  const size_t each = small ? 4 : 8;
  if (!r.Has(off, count * each)) return false;
  out.reserve(int(count));
  for (uint64_t k = 0; k < count; ++k) {
    const size_t p = off + k * each;
    if (small)
      out.append(QPointF(r.I16(p), r.I16(p + 2)));
    else
      out.append(QPointF(r.I32(p), r.I32(p + 4)));
  }
  return true;
}

// A bitmap given by offsets and sizes inside the record. A bitmap we cannot
// decode leaves the image null; only offsets outside the record are faults.
bool ReadBitmap(const Reader& r, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits,
                uint32_t usage, bool keepAlpha, qint64& budget, QImage& out) {
  if (cbBmi == 0) return true;
  if (!r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits)) return false;
  out = DecodeDib(r.Sub(offBmi, cbBmi), r.Sub(offBits, cbBits), usage, keepAlpha, budget);
  // Converted once here to what QPainter draws fastest; alpha-blend sources keep
  // their premultiplied bytes as they are.
  if (!out.isNull() && !keepAlpha) out = out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return true;
}

bool Finite(double v) {
  return std::isfinite(v) && std::fabs(v) < 1e7;
}

// Reads an XFORM (six floats) into f[at..at+5].
bool ReadXform(const Reader& r, size_t off, Record& rec, int at = 0) {
  for (int k = 0; k < 6; ++k) {
    rec.f[at + k] = r.F32(off + 4 * k);
    if (!Finite(rec.f[at + k])) return false;
  }
  return true;
}

void ReadInts(const Reader& r, size_t off, int n, Record& rec, int at = 0) {
  for (int k = 0; k < n; ++k) rec.i[at + k] = r.I32(off + 4 * k);
}

// ---- EMF+

// What the EMF+ records of a file allow; see the top of this file.
struct PlusState {
  bool header = false;   // the EMF+ header came
  bool playable = true;  // every EMF+ record so far is one we draw or pass over
  bool emfDraws = true;  // EMF records draw here even when EMF+ is drawn
};

// Reads count EMF+ points (16-bit when small, floats otherwise) from off.
bool ReadPlusPoints(const Reader& r, size_t off, uint64_t count, bool small, QPolygonF& out) {
  if (small) return ReadPoints(r, off, count, true, out);
  if (!r.Has(off, count * 8)) return false;
  out.reserve(int(count));
  for (uint64_t k = 0; k < count; ++k) {
    const double x = r.F32(off + 8 * k), y = r.F32(off + 8 * k + 4);
    if (!Finite(x) || !Finite(y)) return false;
    out.append(QPointF(x, y));
  }
  return true;
}

// A fill in one solid colour given in the record (not a brush object).
bool PlusFill(uint16_t flags, const Reader& d, Record& rec) {
  if (!(flags & kPlusSolidColor) || (flags & kPlusRelativePoints) || !d.Has(0, 4)) return false;
  rec.i[0] = d.I32(0);
  return true;
}

bool PlusMatrix(uint16_t flags, const QTransform& m, Record& rec) {
  const double v[6] = {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()};
  for (int k = 0; k < 6; ++k) {
    if (!Finite(v[k])) return false;
    rec.f[k] = v[k];
  }
  rec.i[0] = (flags & kPlusAppend) ? 2 : 1;
  return true;
}

// One EMF+ record's data: false when it is one we do not play.
bool DecodePlus(uint16_t type, uint16_t flags, const Reader& d, std::vector<Record>& out) {
  Record rec;
  const bool small = flags & kPlusShortPoints;
  auto f = [&](size_t at) { return double(d.F32(at)); };
  switch (type) {
    case kPlusHeader:
    case kPlusEof:
    case kPlusComment:
    case kPlusGetDc:
    case kPlusCompositingQuality: return true;
    // Colour, count, points.
    case kPlusFillPolygon: {
      rec.type = kPlusFillPolygons;
      if (!PlusFill(flags, d, rec) || !ReadPlusPoints(d, 8, d.U32(4), small, rec.points))
        return false;
      rec.counts.push_back(uint32_t(rec.points.size()));
      break;
    }
    // Colour, count, boxes (x, y, width, height).
    case kPlusFillRects: {
      rec.type = kPlusFillPolygons;
      QPolygonF corners;
      if (!PlusFill(flags, d, rec) || !ReadPlusPoints(d, 8, uint64_t(d.U32(4)) * 2, small, corners))
        return false;
      for (int k = 0; k + 1 < corners.size(); k += 2) {
        const QRectF box(corners[k], QSizeF(corners[k + 1].x(), corners[k + 1].y()));
        rec.points << box.topLeft() << box.topRight() << box.bottomRight() << box.bottomLeft();
        rec.counts.push_back(4);
      }
      break;
    }
    // Colour, box.
    case kPlusFillEllipse: {
      rec.type = kPlusFillEllipse;
      QPolygonF box;
      if (!PlusFill(flags, d, rec) || !ReadPlusPoints(d, 4, 2, small, box)) return false;
      rec.f[0] = box[0].x(), rec.f[1] = box[0].y(), rec.f[2] = box[1].x(), rec.f[3] = box[1].y();
      break;
    }
    case kPlusSetWorldTransform:
    case kPlusMultiplyWorldTransform:
      rec.type = kPlusTransform;
      if (!d.Has(0, 24) ||
          !PlusMatrix(flags, QTransform(f(0), f(4), f(8), f(12), f(16), f(20)), rec))
        return false;
      if (type == kPlusSetWorldTransform) rec.i[0] = 0;
      break;
    case kPlusResetWorldTransform:
      rec.type = kPlusTransform;
      PlusMatrix(0, QTransform(), rec);
      rec.i[0] = 0;
      break;
    case kPlusTranslateWorldTransform:
    case kPlusScaleWorldTransform:
      rec.type = kPlusTransform;
      if (!d.Has(0, 8)) return false;
      if (!PlusMatrix(flags,
                      type == kPlusScaleWorldTransform ? QTransform::fromScale(f(0), f(4))
                                                       : QTransform::fromTranslate(f(0), f(4)),
                      rec))
        return false;
      break;
    case kPlusRotateWorldTransform:
      rec.type = kPlusTransform;
      if (!d.Has(0, 4) || !Finite(f(0)) || !PlusMatrix(flags, QTransform().rotate(f(0)), rec))
        return false;
      break;
    default: return type >= kPlusFirstHint && type <= kPlusLastHint;
  }
  out.push_back(std::move(rec));
  return true;
}

// A comment record: the EMF+ records it carries, if any.
void ReadComment(const Reader& r, PlusState& st, std::vector<Record>& out) {
  if (r.size() < 16 || r.U32(12) != kPlusSignature) return;
  const uint32_t cb = r.U32(8);
  if (cb < 4 || !r.Has(12, cb)) {
    st.playable = false;
    return;
  }
  const size_t end = 12 + size_t(cb);
  for (size_t p = 16; p < end && st.playable;) {
    const uint32_t size = r.U32(p + 4), dataSize = r.U32(p + 8);
    if (p + 12 > end || size < 12 || size > end - p || dataSize > size - 12) {
      st.playable = false;
      return;
    }
    const uint16_t type = r.U16(p), flags = r.U16(p + 2);
    if (!st.header && type != kPlusHeader) st.playable = false;
    if (type == kPlusHeader) st.header = true;
    const Span data = r.Sub(p + 12, dataSize);
    if (!DecodePlus(type, flags, Reader(data.data, data.size), out)) st.playable = false;
    st.emfDraws = type == kPlusGetDc;
    p += size;
  }
}

Verdict Decode(const Reader& r, Record& rec, qint64& budget) {
  const size_t n = r.size();
  auto need = [&](size_t len) { return n >= len; };
  switch (rec.type) {
    // Bounds (8..24), count (24), points (28).
    case kPolyBezier:
    case kPolygon:
    case kPolyline:
    case kPolyBezierTo:
    case kPolylineTo:
    case kPolyBezier16:
    case kPolygon16:
    case kPolyline16:
    case kPolyBezierTo16:
    case kPolylineTo16: {
      if (!need(28)) return Verdict::kBad;
      const bool small = rec.type >= kPolyBezier16;
      return ReadPoints(r, 28, r.U32(24), small, rec.points) ? Verdict::kKeep : Verdict::kBad;
    }
    // Bounds, polygon count (24), point count (28), counts (32), points.
    case kPolyPolyline:
    case kPolyPolygon:
    case kPolyPolyline16:
    case kPolyPolygon16: {
      if (!need(32)) return Verdict::kBad;
      const uint64_t polys = r.U32(24), total = r.U32(28);
      if (!r.Has(32, polys * 4)) return Verdict::kBad;
      uint64_t sum = 0;
      for (uint64_t k = 0; k < polys; ++k) {
        rec.counts.push_back(r.U32(32 + 4 * k));
        sum += rec.counts.back();
      }
      if (sum != total) return Verdict::kBad;
      const bool small = rec.type >= kPolyPolyline16;
      return ReadPoints(r, 32 + polys * 4, total, small, rec.points) ? Verdict::kKeep
                                                                     : Verdict::kBad;
    }
    // Bounds, count (24), points (28), then one type byte per point.
    case kPolyDraw:
    case kPolyDraw16: {
      if (!need(28)) return Verdict::kBad;
      const uint64_t count = r.U32(24);
      const bool small = rec.type == kPolyDraw16;
      if (!ReadPoints(r, 28, count, small, rec.points)) return Verdict::kBad;
      const size_t typesAt = 28 + count * (small ? 4 : 8);
      if (!r.Has(typesAt, count)) return Verdict::kBad;
      for (uint64_t k = 0; k < count; ++k) rec.counts.push_back(r.U8(typesAt + k));
      return Verdict::kKeep;
    }
    // i[0], i[1]: a point or a size.
    case kSetWindowExtEx:
    case kSetWindowOrgEx:
    case kSetViewportExtEx:
    case kSetViewportOrgEx:
    case kOffsetClipRgn:
    case kMoveToEx:
    case kLineTo:
      if (!need(16)) return Verdict::kBad;
      ReadInts(r, 8, 2, rec);
      return Verdict::kKeep;
    // i[0]: one value.
    case kSetMapMode:
    case kSetBkMode:
    case kSetPolyFillMode:
    case kSetRop2:
    case kSetStretchBltMode:
    case kSetTextAlign:
    case kSetTextColor:
    case kSetBkColor:
    case kRestoreDc:
    case kSelectObject:
    case kDeleteObject:
    case kSelectClipPath:
    case kSetArcDirection:
    case kCreatePalette:
    case kCreateColorSpace:
    case kCreateColorSpaceW:
      if (!need(12)) return Verdict::kBad;
      rec.i[0] = r.I32(8);
      return Verdict::kKeep;
    case kSetMiterLimit: {
      if (!need(12)) return Verdict::kBad;
      // Stored as an integer by the format, as a float by some writers.
      const uint32_t v = r.U32(8);
      rec.f[0] = v < 0x10000 ? double(v) : double(r.F32(8));
      return Finite(rec.f[0]) ? Verdict::kKeep : Verdict::kSkip;
    }
    // i[0..3]: a box or two fractions; ROUNDRECT adds its corner in i[4..5],
    // ARC, ARCTO, CHORD and PIE their start and end points in i[4..7].
    case kExcludeClipRect:
    case kIntersectClipRect:
    case kScaleViewportExtEx:
    case kScaleWindowExtEx:
    case kEllipse:
    case kRectangle:
      if (!need(24)) return Verdict::kBad;
      ReadInts(r, 8, 4, rec);
      return Verdict::kKeep;
    case kRoundRect:
      if (!need(32)) return Verdict::kBad;
      ReadInts(r, 8, 6, rec);
      return Verdict::kKeep;
    case kArc:
    case kArcTo:
    case kChord:
    case kPie:
      if (!need(40)) return Verdict::kBad;
      ReadInts(r, 8, 8, rec);
      return Verdict::kKeep;
    // Centre i[0..1], radius i[2], start and sweep angles f[0..1].
    case kAngleArc:
      if (!need(28)) return Verdict::kBad;
      ReadInts(r, 8, 2, rec);
      rec.i[2] = int32_t(std::min<uint32_t>(r.U32(16), INT32_MAX));
      rec.f[0] = r.F32(20);
      rec.f[1] = r.F32(24);
      return Finite(rec.f[0]) && Finite(rec.f[1]) ? Verdict::kKeep : Verdict::kSkip;
    case kSaveDc:
    case kBeginPath:
    case kEndPath:
    case kCloseFigure:
    case kFillPath:
    case kStrokeAndFillPath:
    case kStrokePath:
    case kAbortPath: return Verdict::kKeep;
    // f[0..5]: the transform; MODIFY adds its mode in i[0].
    case kSetWorldTransform:
      if (!need(32)) return Verdict::kBad;
      return ReadXform(r, 8, rec) ? Verdict::kKeep : Verdict::kSkip;
    case kModifyWorldTransform:
      if (!need(36)) return Verdict::kBad;
      rec.i[0] = r.I32(32);
      return ReadXform(r, 8, rec) ? Verdict::kKeep : Verdict::kSkip;
    // Handle i[0], style i[1], width i[2], colour i[3].
    case kCreatePen:
      if (!need(28)) return Verdict::kBad;
      rec.i[0] = r.I32(8);
      rec.i[1] = r.I32(12);
      rec.i[2] = r.I32(16);
      rec.i[3] = r.I32(24);
      return Verdict::kKeep;
    // Handle i[0], style i[1], width i[2], brush style i[3], colour i[4],
    // hatch i[5]; style entries in dx; a pattern bitmap in image.
    case kExtCreatePen: {
      if (!need(52)) return Verdict::kBad;
      rec.i[0] = r.I32(8);
      ReadInts(r, 28, 5, rec, 1);
      const uint64_t entries = r.U32(48);
      if (!r.Has(52, entries * 4)) return Verdict::kBad;
      for (uint64_t k = 0; k < entries && k < 64; ++k) rec.dx.push_back(r.U32(52 + 4 * k));
      return ReadBitmap(r, r.U32(12), r.U32(16), r.U32(20), r.U32(24), 0, false, budget, rec.image)
                 ? Verdict::kKeep
                 : Verdict::kBad;
    }
    // Handle i[0], style i[1], colour i[2], hatch i[3].
    case kCreateBrushIndirect:
      if (!need(24)) return Verdict::kBad;
      ReadInts(r, 8, 4, rec);
      return Verdict::kKeep;
    // Handle i[0], usage i[1], the pattern in image.
    case kCreateMonoBrush:
    case kCreateDibPatternBrushPt:
      if (!need(32)) return Verdict::kBad;
      rec.i[0] = r.I32(8);
      rec.i[1] = r.I32(12);
      return ReadBitmap(r, r.U32(16), r.U32(20), r.U32(24), r.U32(28), r.U32(12), false, budget,
                        rec.image)
                 ? Verdict::kKeep
                 : Verdict::kBad;
    // Handle i[0]; height, width, escapement, orientation, weight i[1..5];
    // italic, underline, strike-out i[6..8]; face name in text.
    case kExtCreateFontIndirectW: {
      if (!need(12 + 92)) return Verdict::kBad;
      rec.i[0] = r.I32(8);
      ReadInts(r, 12, 5, rec, 1);
      rec.i[6] = r.U8(32);
      rec.i[7] = r.U8(33);
      rec.i[8] = r.U8(34);
      QString face;
      for (int k = 0; k < 32; ++k) {
        const uint16_t c = r.U16(40 + 2 * k);
        if (!c) break;
        face.append(QChar(c));
      }
      rec.text = face;
      return Verdict::kKeep;
    }
    // Graphics mode i[0], reference i[1..2], options i[3], rectangle i[4..7],
    // scales f[0..1], string in text, advances in dx.
    case kExtTextOutA:
    case kExtTextOutW: {
      if (!need(76)) return Verdict::kBad;
      rec.i[0] = r.I32(24);
      rec.f[0] = r.F32(28);
      rec.f[1] = r.F32(32);
      ReadInts(r, 36, 2, rec, 1);
      const uint64_t chars = r.U32(44);
      const uint32_t offString = r.U32(48);
      rec.i[3] = r.I32(52);
      ReadInts(r, 56, 4, rec, 4);
      const uint32_t offDx = r.U32(72);
      const bool wide = rec.type == kExtTextOutW;
      if (chars && !r.Has(offString, chars * (wide ? 2 : 1))) return Verdict::kBad;
      for (uint64_t k = 0; k < chars; ++k)
        rec.text.append(wide ? QChar(r.U16(offString + 2 * k)) : QChar(r.U8(offString + k)));
      // ETO_PDY: the advances come in x, y pairs.
      const uint64_t stride = (rec.i[3] & 0x2000) ? 8 : 4;
      if (chars && offDx) {
        if (!r.Has(offDx, chars * stride)) return Verdict::kBad;
        for (uint64_t k = 0; k < chars; ++k) rec.dx.push_back(r.I32(offDx + k * stride));
      }
      return Verdict::kKeep;
    }
    // Mode i[0]; i[1] = 1 when region data follows; its rectangles in rects.
    case kExtSelectClipRgn: {
      if (!need(16)) return Verdict::kBad;
      const uint32_t cb = r.U32(8);
      rec.i[0] = r.I32(12);
      if (!r.Has(16, cb)) return Verdict::kBad;
      if (cb == 0) return Verdict::kKeep;
      if (cb < 32) return Verdict::kBad;
      const uint64_t count = r.U32(24);
      if (count * 16 > cb - 32) return Verdict::kBad;
      rec.i[1] = 1;
      for (uint64_t k = 0; k < count; ++k) {
        const size_t p = 48 + 16 * k;
        const double left = r.I32(p), top = r.I32(p + 4);
        rec.rects.push_back(QRectF(left, top, r.I32(p + 8) - left, r.I32(p + 12) - top));
      }
      return Verdict::kKeep;
    }
    // Destination x, y, cx, cy i[0..3]; raster operation (or blend function)
    // i[4]; source x, y i[5..6] and cx, cy i[7..8]; source transform f[0..5];
    // background colour i[9]; the source in image (null when there is none).
    case kBitBlt:
    case kStretchBlt:
    case kAlphaBlend: {
      const bool stretch = rec.type != kBitBlt;
      if (!need(stretch ? 108 : 100)) return Verdict::kBad;
      ReadInts(r, 24, 7, rec);
      rec.i[7] = stretch ? r.I32(100) : rec.i[2];
      rec.i[8] = stretch ? r.I32(104) : rec.i[3];
      rec.i[9] = r.I32(76);
      if (!ReadXform(r, 52, rec)) return Verdict::kSkip;
      const bool alpha = rec.type == kAlphaBlend && (r.U8(43) & 1);
      return ReadBitmap(r, r.U32(84), r.U32(88), r.U32(92), r.U32(96), r.U32(80), alpha, budget,
                        rec.image)
                 ? Verdict::kKeep
                 : Verdict::kBad;
    }
    // Destination x, y i[0..1], cx, cy i[2..3]; raster operation i[4]; source
    // x, y, cx, cy i[5..8]; the bitmap in image.
    case kStretchDiBits:
    case kSetDiBitsToDevice: {
      const bool stretch = rec.type == kStretchDiBits;
      if (!need(stretch ? 80 : 76)) return Verdict::kBad;
      rec.i[0] = r.I32(24);
      rec.i[1] = r.I32(28);
      ReadInts(r, 32, 4, rec, 5);
      rec.i[2] = stretch ? r.I32(72) : rec.i[7];
      rec.i[3] = stretch ? r.I32(76) : rec.i[8];
      rec.i[4] = stretch ? r.I32(68) : int32_t(kSrcCopy);
      if (!ReadBitmap(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60), r.U32(64), false, budget,
                      rec.image))
        return Verdict::kBad;
      return rec.image.isNull() ? Verdict::kSkip : Verdict::kKeep;
    }
    default: return Verdict::kSkip;
  }
}

// A mask ORed on and an image ANDed over the same box: one see-through bitmap.
bool MaskPair(const Record& mask, const Record& image) {
  if (mask.type != kStretchDiBits || image.type != kStretchDiBits ||
      uint32_t(mask.i[4]) != kSrcPaint || uint32_t(image.i[4]) != kSrcAnd)
    return false;
  for (int k : {0, 1, 2, 3, 5, 6, 7, 8})
    if (mask.i[k] != image.i[k]) return false;
  return true;
}

}  // namespace

std::shared_ptr<const Document> ParseEmf(const QByteArray& bytes) {
  const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
  const size_t size = size_t(bytes.size());
  const Reader file(data, size);
  const uint32_t headerSize = file.U32(4);
  if (size < kMinHeader || file.U32(0) != kHeader || file.U32(40) != kSignature ||
      headerSize < kMinHeader || headerSize % 4 || headerSize > size)
    return nullptr;

  auto doc = std::make_shared<Document>();
  Header& h = doc->header;
  for (int k = 0; k < 4; ++k) {
    h.bounds[k] = file.I32(8 + 4 * k);
    h.frame[k] = file.I32(24 + 4 * k);
  }
  h.handles = std::max<uint32_t>(file.U16(56), 1);
  h.device = QSize(file.I32(72), file.I32(76));
  h.millimeters = QSizeF(file.I32(80), file.I32(84));
  // Players map the frame with these whole millimetres, not with the finer
  // micrometres some writers add: pictures look the same everywhere that way.
  if (h.device.width() <= 0 || h.device.height() <= 0 || h.millimeters.width() <= 0 ||
      h.millimeters.height() <= 0)
    return nullptr;

  qint64 budget = kMaxDecodedPixels;
  PlusState plus;
  std::vector<Record> records;
  std::vector<bool> standIn;  // per record: an EMF record that EMF+ stands in for
  size_t off = headerSize;
  for (;;) {
    if (!file.Has(off, 8)) return nullptr;  // ran out before the end-of-file record
    const uint32_t type = file.U32(off);
    const uint32_t recSize = file.U32(off + 4);
    if (recSize < 8 || recSize % 4 || !file.Has(off, recSize)) return nullptr;
    if (type == kEof) break;
    if (type == kHeader) return nullptr;  // a second header
    const Reader r(data + off, recSize);
    off += recSize;
    if (type == kGdiComment) {
      ReadComment(r, plus, records);
      standIn.resize(records.size(), false);
      continue;
    }
    Record rec;
    rec.type = type;
    switch (Decode(r, rec, budget)) {
      case Verdict::kBad: return nullptr;
      case Verdict::kKeep:
        records.push_back(std::move(rec));
        standIn.push_back(!plus.emfDraws);
        break;
      case Verdict::kSkip: break;
    }
  }

  const bool drawPlus = plus.header && plus.playable;
  for (size_t k = 0; k < records.size(); ++k) {
    Record& rec = records[k];
    if (drawPlus ? bool(standIn[k]) : rec.type >= kPlusFillPolygons) continue;
    if (!doc->records.empty() && MaskPair(doc->records.back(), rec)) {
      const QImage merged = MaskedImage(doc->records.back().image, rec.image);
      if (!merged.isNull()) {
        doc->records.back().image = merged;
        doc->records.back().i[4] = int32_t(kSrcCopy);
        continue;
      }
    }
    doc->records.push_back(std::move(rec));
  }
  return doc;
}

}  // namespace tk::emf
