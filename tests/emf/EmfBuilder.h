// Builds small metafiles record by record, for tests that need a particular
// record or a particular fault.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace emftest {

// Stock objects need no create record. The high bit marks a handle as stock, so it cannot collide
// with the small table indexes that Brush and Select use.
constexpr uint32_t kNullPen = 0x80000008, kBlackBrush = 0x80000004, kWhiteBrush = 0x80000000;
constexpr uint32_t kNullBrush = 0x80000005;
constexpr uint32_t kSrcAnd = 0x008800C6, kSrcPaint = 0x00EE0086, kSrcInvert = 0x00660046;

// Red goes in the low byte, so Rgb(255, 0, 0) is 0x000000FF. PlusFillPolygon takes its colour the
// other way round, with red above blue.
inline uint32_t Rgb(int r, int g, int b) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// Records pile up in call order, and Bytes puts a matching header before them. Nothing is checked
// on the way in, so a test can write a body that contradicts itself while its size and the record
// count stay right.
class EmfBuilder {
 public:
  // A picture of width x height pixels at 96 DPI; logical units are pixels.
  EmfBuilder(int width, int height, uint16_t handles = 8)
      : width_(width), height_(height), handles_(handles) {}

  // One record: its type and its 32-bit words after the size.
  EmfBuilder& Add(uint32_t type, std::initializer_list<int64_t> words) {
    return AddRaw(type, Words(words));
  }
  EmfBuilder& AddRaw(uint32_t type, const QByteArray& body) {
    // The size counts its own word and the type: a 16-byte body gives 24. The body is not padded
    // here, so its length must be a multiple of 4 unless a misaligned record is wanted.
    QByteArray rec = Word(type) + Word(8 + body.size()) + body;
    records_ += rec;
    ++count_;
    return *this;
  }
  // Taking 64 bits lets one list mix negative coordinates with values such as 0x80000008. Only the
  // low 32 bits are kept, so -1 becomes 0xFFFFFFFF.
  static QByteArray Word(int64_t v) {
    char b[4];
    qToLittleEndian(uint32_t(v), b);
    return QByteArray(b, 4);
  }
  static QByteArray Words(std::initializer_list<int64_t> words) {
    QByteArray out;
    for (int64_t w : words) out += Word(w);
    return out;
  }
  static QByteArray Float(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return Word(v);
  }

  // Common records.
  EmfBuilder& Brush(uint32_t handle, uint32_t color) {
    Add(39, {handle, 0, color, 0});
    return Add(37, {handle});
  }
  EmfBuilder& Select(uint32_t handle) { return Add(37, {handle}); }
  EmfBuilder& Rect(int l, int t, int r, int b) { return Add(43, {l, t, r, b}); }

  // A bottom-up 24-bit DIB blitted over the box with a raster operation.
  EmfBuilder& StretchDib(int x, int y, int cx, int cy, const QImage& src, uint32_t rop) {
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    // Rows are padded to 4 bytes: a width of 2 needs 6 bytes and takes 8.
    const int stride = ((img.width() * 3 + 3) / 4) * 4;
    QByteArray bits(stride * img.height(), 0);
    for (int row = 0; row < img.height(); ++row) {
      const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(img.height() - 1 - row));
      for (int k = 0; k < img.width(); ++k) {
        bits[row * stride + 3 * k] = char(qBlue(line[k]));
        bits[row * stride + 3 * k + 1] = char(qGreen(line[k]));
        bits[row * stride + 3 * k + 2] = char(qRed(line[k]));
      }
    }
    // Planes and bit depth are two 16-bit fields sharing a word: 1 | 24 << 16 is 0x00180001.
    const QByteArray bmi = Words({40, img.width(), img.height()}) + Word(1 | 24 << 16) +
                           Words({0, bits.size(), 0, 0, 0, 0});
    return StretchDibRaw(x, y, cx, cy, img.width(), img.height(), bmi, bits, rop);
  }
  // The same with a bitmap info block and bits made by the caller.
  EmfBuilder& StretchDibRaw(int x, int y, int cx, int cy, int srcW, int srcH, const QByteArray& bmi,
                            const QByteArray& bits, uint32_t rop) {
    QByteArray padded = bits;
    while (padded.size() % 4) padded += char(0);
    // Offsets count from the start of the record: 8 bytes of type and size plus the 18 words below
    // make 80.
    const int offBmi = 80;
    const int offBits = offBmi + bmi.size();
    QByteArray body = Words({0, 0, 0, 0, x, y, 0, 0, srcW, srcH, offBmi, bmi.size(), offBits,
                             padded.size(), 0, rop, cx, cy});
    return AddRaw(81, body + bmi + padded);
  }

  // A comment carrying EMF+ records.
  EmfBuilder& Plus(std::initializer_list<QByteArray> records) {
    QByteArray data = Word(0x2B464D45);
    for (const QByteArray& r : records) data += r;
    return AddRaw(70, Word(data.size()) + data);
  }
  static QByteArray PlusRecord(uint16_t type, uint16_t flags, const QByteArray& data = {}) {
    // The record size includes its three leading words, 12 bytes; the data size after it does not.
    return Word(type | uint32_t(flags) << 16) + Word(12 + data.size()) + Word(data.size()) + data;
  }
  static QByteArray PlusHeader() {
    return PlusRecord(0x4001, 1, Words({0xDBC01002, 1, 96, 96}));  // dual
  }
  static QByteArray PlusGetDc() { return PlusRecord(0x4004, 0); }
  // A polygon filled with one colour (0xAARRGGBB), 16-bit points.
  static QByteArray PlusFillPolygon(uint32_t argb, std::initializer_list<std::pair<int, int>> pts) {
    QByteArray data = Word(argb) + Word(int64_t(pts.size()));
    // The mask keeps a negative x from spilling into y's half. (10, 90) packs to 0x005A000A.
    for (const auto& [x, y] : pts) data += Word((x & 0xFFFF) | (y & 0xFFFF) << 16);
    return PlusRecord(0x400C, 0xC000, data);
  }
  static QByteArray Floats(std::initializer_list<float> fs) {
    QByteArray out;
    for (float f : fs) out += Float(f);
    return out;
  }

  QByteArray Bytes(bool withEof = true) const {
    // The frame is in hundredths of a millimetre, 2540 to the inch: 120 pixels give 3175.
    const int frameW = width_ * 2540 / 96, frameH = height_ * 2540 / 96;
    QByteArray body =
        Words({0, 0, width_ - 1, height_ - 1, 0, 0, frameW, frameH, 0x464D4520, 0x10000});
    QByteArray recs = records_;
    // The header counts as a record too.
    int count = count_ + 1;
    if (withEof) {
      recs += Words({14, 20, 0, 0, 20});
      ++count;
    }
    // This must equal 8 plus the length of the finished body, 25 words; change both together.
    const int headerSize = 108;
    body += Words({headerSize + recs.size(), count});
    body += Word(handles_);  // handles, reserved
    body += Words({0, 0, 0, 1024, 768, 271, 203, 0, 0, 0, 270933, 203200});
    return Word(1) + Word(headerSize) + body + recs;
  }

 private:
  int width_, height_;
  uint16_t handles_;
  QByteArray records_;
  int count_ = 0;
};

}  // namespace emftest
