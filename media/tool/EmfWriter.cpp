#include "EmfWriter.h"

#include <QtEndian>
#include <algorithm>

namespace media {
namespace {
// Record types.
constexpr uint32_t kHeader = 1;
constexpr uint32_t kEof = 14;
constexpr uint32_t kSelectObject = 37;
constexpr uint32_t kCreatePen = 38;
constexpr uint32_t kCreateBrushIndirect = 39;
constexpr uint32_t kDeleteObject = 40;
constexpr uint32_t kEllipse = 42;
constexpr uint32_t kStretchDiBits = 81;
constexpr uint32_t kPolygon16 = 86;
constexpr uint32_t kNullPenStock = 0x80000008;
constexpr uint32_t kSrcCopy = 0x00CC0020;
// The reference device: 96 pixels per inch.
constexpr int kDeviceWidth = 1024;
constexpr int kDeviceHeight = 768;
constexpr int kDeviceWidthMm = 271;
constexpr int kDeviceHeightMm = 203;
}  // namespace

uint32_t ColorRef(int r, int g, int b) {
  return uint32_t(r & 255) | uint32_t(g & 255) << 8 | uint32_t(b & 255) << 16;
}

EmfWriter::EmfWriter(int width, int height) : width_(width), height_(height) {}

void EmfWriter::U32(uint32_t v) {
  char b[4];
  qToLittleEndian(v, b);
  records_.append(b, 4);
}
void EmfWriter::I32(int32_t v) {
  U32(uint32_t(v));
}
void EmfWriter::I16(int16_t v) {
  char b[2];
  qToLittleEndian(v, b);
  records_.append(b, 2);
}
void EmfWriter::Rect(const QRect& r) {
  // Boxes are inclusive on all four sides.
  I32(r.left());
  I32(r.top());
  I32(r.right());
  I32(r.bottom());
}

void EmfWriter::Begin(uint32_t type) {
  recordStart_ = records_.size();
  U32(type);
  U32(0);  // size, filled in by End
}

void EmfWriter::End() {
  while (records_.size() % 4) records_.append('\0');
  qToLittleEndian(uint32_t(records_.size() - recordStart_), records_.data() + recordStart_ + 4);
  ++recordCount_;
}

uint32_t EmfWriter::CreateSolidBrush(uint32_t color) {
  uint32_t h = nextHandle_++;
  Begin(kCreateBrushIndirect);
  U32(h);
  U32(0);  // BS_SOLID
  U32(color);
  U32(0);
  End();
  return h;
}

uint32_t EmfWriter::CreatePen(int width, uint32_t color) {
  uint32_t h = nextHandle_++;
  Begin(kCreatePen);
  U32(h);
  U32(0);  // PS_SOLID
  I32(width);
  I32(0);
  U32(color);
  End();
  return h;
}

uint32_t EmfWriter::NullPen() {
  return kNullPenStock;
}

void EmfWriter::Select(uint32_t handle) {
  Begin(kSelectObject);
  U32(handle);
  End();
}

void EmfWriter::Delete(uint32_t handle) {
  Begin(kDeleteObject);
  U32(handle);
  End();
}

void EmfWriter::Polygon(const std::vector<QPoint>& points) {
  QRect bounds;
  for (const QPoint& p : points) bounds |= QRect(p, QSize(1, 1));
  Begin(kPolygon16);
  Rect(bounds);
  U32(uint32_t(points.size()));
  for (const QPoint& p : points) {
    I16(int16_t(p.x()));
    I16(int16_t(p.y()));
  }
  End();
}

void EmfWriter::Ellipse(const QRect& box) {
  Begin(kEllipse);
  Rect(box);
  End();
}

void EmfWriter::StretchBitmap(const QRect& box, const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  const int w = image.width();
  const int h = image.height();
  const int stride = (w * 3 + 3) & ~3;
  const uint32_t fixedSize = 80;
  const uint32_t infoSize = 40;
  Begin(kStretchDiBits);
  Rect(box);
  I32(box.left());
  I32(box.top());
  I32(0);  // source x, y
  I32(0);
  I32(w);
  I32(h);
  U32(fixedSize);  // the bitmap info follows the fixed part
  U32(infoSize);
  U32(fixedSize + infoSize);
  U32(uint32_t(stride * h));
  U32(0);  // DIB_RGB_COLORS
  U32(kSrcCopy);
  I32(box.width());
  I32(box.height());
  // BITMAPINFOHEADER
  U32(infoSize);
  I32(w);
  I32(h);  // positive: rows bottom-up
  I16(1);
  I16(24);
  U32(0);  // BI_RGB
  U32(uint32_t(stride * h));
  I32(3780);  // 96 pixels per inch
  I32(3780);
  U32(0);
  U32(0);
  for (int y = h - 1; y >= 0; --y) {
    const uchar* row = image.constScanLine(y);
    QByteArray line(stride, '\0');
    for (int x = 0; x < w; ++x) {
      line[x * 3] = char(row[x * 3 + 2]);
      line[x * 3 + 1] = char(row[x * 3 + 1]);
      line[x * 3 + 2] = char(row[x * 3]);
    }
    records_.append(line);
  }
  End();
}

QByteArray EmfWriter::Finish() {
  Begin(kEof);
  U32(0);   // no palette
  U32(16);  // offset of the (empty) palette
  U32(20);  // this record's size, repeated at its end
  End();

  QByteArray body = records_;
  records_.clear();
  const uint32_t headerSize = 108;
  const uint32_t total = headerSize + uint32_t(body.size());
  Begin(kHeader);
  Rect(QRect(0, 0, width_, height_));
  // The frame in hundredths of a millimetre, as the reference device measures the bounds.
  Rect(QRect(QPoint(0, 0), QPoint(width_ * kDeviceWidthMm * 100 / kDeviceWidth,
                                  height_ * kDeviceHeightMm * 100 / kDeviceHeight)));
  U32(0x464D4520);  // " EMF"
  U32(0x10000);
  U32(total);
  U32(recordCount_ + 1);
  I16(int16_t(std::max<uint32_t>(nextHandle_, 1)));
  I16(0);
  U32(0);  // no description
  U32(0);
  U32(0);  // no palette
  I32(kDeviceWidth);
  I32(kDeviceHeight);
  I32(kDeviceWidthMm);
  I32(kDeviceHeightMm);
  U32(0);  // no pixel format
  U32(0);
  U32(0);  // not OpenGL
  U32(kDeviceWidthMm * 1000);
  U32(kDeviceHeightMm * 1000);
  End();
  return records_ + body;
}

}  // namespace media
