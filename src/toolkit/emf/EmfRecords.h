// The parsed form of an enhanced metafile: its header and the records the player
// knows, each decoded once at load so that drawing never touches the raw bytes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace tk::emf {

// Record types.
enum : uint32_t {
  kHeader = 1,
  kPolyBezier = 2,
  kPolygon = 3,
  kPolyline = 4,
  kPolyBezierTo = 5,
  kPolylineTo = 6,
  kPolyPolyline = 7,
  kPolyPolygon = 8,
  kSetWindowExtEx = 9,
  kSetWindowOrgEx = 10,
  kSetViewportExtEx = 11,
  kSetViewportOrgEx = 12,
  kEof = 14,
  kSetMapMode = 17,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetRop2 = 20,
  kSetStretchBltMode = 21,
  kSetTextAlign = 22,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kOffsetClipRgn = 26,
  kMoveToEx = 27,
  kExcludeClipRect = 29,
  kIntersectClipRect = 30,
  kScaleViewportExtEx = 31,
  kScaleWindowExtEx = 32,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSetWorldTransform = 35,
  kModifyWorldTransform = 36,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kAngleArc = 41,
  kEllipse = 42,
  kRectangle = 43,
  kRoundRect = 44,
  kArc = 45,
  kChord = 46,
  kPie = 47,
  kCreatePalette = 49,
  kLineTo = 54,
  kArcTo = 55,
  kPolyDraw = 56,
  kSetArcDirection = 57,
  kSetMiterLimit = 58,
  kBeginPath = 59,
  kEndPath = 60,
  kCloseFigure = 61,
  kFillPath = 62,
  kStrokeAndFillPath = 63,
  kStrokePath = 64,
  kSelectClipPath = 67,
  kAbortPath = 68,
  kGdiComment = 70,
  kExtSelectClipRgn = 75,
  kBitBlt = 76,
  kStretchBlt = 77,
  kSetDiBitsToDevice = 80,
  kStretchDiBits = 81,
  kExtCreateFontIndirectW = 82,
  kExtTextOutA = 83,
  kExtTextOutW = 84,
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
  kPolyBezierTo16 = 88,
  kPolylineTo16 = 89,
  kPolyPolyline16 = 90,
  kPolyPolygon16 = 91,
  kPolyDraw16 = 92,
  kCreateMonoBrush = 93,
  kCreateDibPatternBrushPt = 94,
  kExtCreatePen = 95,
  kCreateColorSpace = 99,
  kAlphaBlend = 114,
  kCreateColorSpaceW = 122,
};

// EMF+ records carried in comments, decoded into the same list under these
// types of our own (beyond every EMF type). Coordinates are the reference
// device's pixels before the EMF+ world transform.
enum : uint32_t {
  kPlusFillPolygons = 0x10001,  // colour i[0] (ARGB); each polygon of counts filled alone
  kPlusFillEllipse = 0x10002,   // colour i[0] (ARGB); the box in f[0..3] (x, y, w, h)
  kPlusTransform = 0x10003,     // matrix f[0..5]; i[0]: 0 sets it, 1 applies it first, 2 last
};

// Raster operations the bitmap records name most often.
enum : uint32_t {
  kSrcCopy = 0x00CC0020,
  kSrcPaint = 0x00EE0086,
  kSrcAnd = 0x008800C6,
  kSrcInvert = 0x00660046,
  kPatCopy = 0x00F00021,
};

// One record, decoded. Which fields a type fills is written beside its decoder
// in EmfParse.cpp; the player reads them by the same names.
struct Record {
  uint32_t type = 0;
  int32_t i[12] = {};            // integer fields in the order the record stores them
  double f[6] = {};              // floating fields (transforms, angles, scales)
  QPolygonF points;              // coordinates, logical units
  std::vector<uint32_t> counts;  // polygon sizes of POLYPOLY*, point types of POLYDRAW
  std::vector<QRectF> rects;     // region rectangles, device units
  QString text;                  // string of a text record, face name of a font
  std::vector<double> dx;        // advances of a text record, style entries of a pen
  QImage image;                  // decoded bitmap of a blit or pattern brush
};

// The header fields the player needs.
struct Header {
  int32_t bounds[4] = {};  // left, top, right, bottom: device units, inclusive
  int32_t frame[4] = {};   // left, top, right, bottom: 0.01 mm, inclusive
  QSize device;            // reference device, pixels
  QSizeF millimeters;      // reference device, millimetres
  uint32_t handles = 1;    // object table size, slot 0 reserved
};

struct Document {
  Header header;
  std::vector<Record> records;
};

// Validates the whole record chain and decodes it; nullptr when anything is out of
// place (see the checks in EmfParse.cpp).
std::shared_ptr<const Document> ParseEmf(const QByteArray& bytes);

// Limits that keep a hostile file from exhausting memory or time.
constexpr int kMaxBitmapSide = 8192;
constexpr qint64 kMaxBitmapPixels = 4096 * 4096;        // per bitmap
constexpr qint64 kMaxDecodedPixels = 32 * 1024 * 1024;  // all bitmaps of one file
constexpr uint32_t kMaxHandles = 65535;

}  // namespace tk::emf
