/*
 * Turns the packed bitmaps of metafile records into QImages and joins a mask and an image into one
 * picture with alpha. DecodeDib reads the header, refuses sizes over the limits, builds the colour
 * table, then either hands the bits to DecodeRle or unpacks fixed-length rows itself. Both ways
 * write through Decoder, which turns stream rows into image rows. ReadBitmap in the parser passes
 * the same pixel budget for each bitmap of a file, so the limit holds for their sum. MaskedImage
 * works on images already decoded.
 */
#include "toolkit/emf/EmfDib.h"

#include <QtEndian>
#include <algorithm>
#include <vector>

#include "toolkit/emf/EmfRecords.h"

namespace tk::emf {
namespace {

enum : uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3 };
constexpr uint32_t kDibPalColors = 1;

// Reads past the end give 0 instead of failing, so an empty info block yields header size 0 and
// DecodeDib returns a null image.
uint32_t U32(Span s, size_t off) {
  return off + 4 <= s.size ? qFromLittleEndian<quint32>(s.data + off) : 0;
}
uint16_t U16(Span s, size_t off) {
  return off + 2 <= s.size ? qFromLittleEndian<quint16>(s.data + off) : 0;
}

// A channel described by a bit mask, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
  explicit Channel(uint32_t m) : mask(m) {
    // A zero mask must leave here: the loop below would never find a set bit. Its max stays 0, and
    // Get then gives 0 without dividing.
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    // For mask 0x7C00 the shift is 10 and max is 31, so a stored 31 becomes 31 * 255 / 31 = 255.
    max = m >> shift;
  }
  uint32_t Get(uint32_t v) const { return max ? ((v & mask) >> shift) * 255 / max : 0; }
};

class Decoder {
 public:
  Decoder(QImage& img, bool topDown) : img_(img), topDown_(topDown) {}
  void Set(int x, int row, QRgb c) {
    // Run-length data can run or jump beyond the right edge; such pixels are dropped here, while
    // DecodeRle goes on counting x.
    if (x < 0 || x >= img_.width() || row < 0 || row >= img_.height()) return;
    // Rows arrive in stream order, and bottom-up bitmaps store the lowest first: with height 10,
    // row 0 lands on y 9.
    const int y = topDown_ ? row : img_.height() - 1 - row;
    reinterpret_cast<QRgb*>(img_.scanLine(y))[x] = c;
  }

 private:
  QImage& img_;
  bool topDown_;
};

// Run-length streams: a count and a value, or an escape (0) and a command.
void DecodeRle(Span bits, int bpp, const std::vector<QRgb>& table, Decoder& out, int height) {
  // The table may be shorter than the indices allow, so a missing entry draws as opaque black.
  auto color = [&](int index) { return index < int(table.size()) ? table[index] : qRgb(0, 0, 0); };
  size_t p = 0;
  int x = 0, row = 0;
  while (p + 2 <= bits.size && row < height) {
    const int count = bits.data[p];
    const int value = bits.data[p + 1];
    p += 2;
    if (count > 0) {
      for (int k = 0; k < count; ++k) {
        // In RLE4 a run alternates two colours, high nibble first: count 3 with value 0x12 gives
        // indices 1, 2, 1.
        const int index = bpp == 8 ? value : (k % 2 == 0 ? value >> 4 : value & 15);
        out.Set(x++, row, color(index));
      }
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta
      if (p + 2 > bits.size) return;
      // Skipped pixels are not written and keep the transparent fill made by DecodeDib.
      x += bits.data[p];
      row += bits.data[p + 1];
      p += 2;
    } else {  // absolute run, padded to a 16-bit boundary
      const size_t bytes = bpp == 8 ? size_t(value) : (size_t(value) + 1) / 2;
      if (p + bytes > bits.size) return;
      for (int k = 0; k < value; ++k) {
        const int b = bits.data[p + (bpp == 8 ? k : k / 2)];
        const int index = bpp == 8 ? b : (k % 2 == 0 ? b >> 4 : b & 15);
        out.Set(x++, row, color(index));
      }
      // Five 4-bit pixels take 3 bytes, and p moves on by 4. If the pad byte is absent at the very
      // end, p passes the size and the loop condition stops.
      p += (bytes + 1) & ~size_t(1);
    }
  }
}

}  // namespace

QImage DecodeDib(Span info, Span bits, uint32_t usage, bool keepAlpha, qint64& pixelBudget) {
  const uint32_t headerSize = U32(info, 0);
  int width, height, bpp;
  uint32_t compression = kBiRgb, colorsUsed = 0;
  size_t entrySize = 4;
  if (headerSize == 12 && info.size >= 12) {  // the old core header
    width = U16(info, 4);
    height = int16_t(U16(info, 6));
    bpp = U16(info, 10);
    entrySize = 3;
  } else if (headerSize >= 40 && info.size >= headerSize) {
    width = int32_t(U32(info, 4));
    height = int32_t(U32(info, 8));
    bpp = U16(info, 14);
    compression = U32(info, 16);
    colorsUsed = U32(info, 32);
  } else {
    return QImage();
  }
  const bool topDown = height < 0;
  // Tested before std::abs, since the positive counterpart does not fit in an int.
  if (height == INT32_MIN) return QImage();
  height = std::abs(height);
  if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
    return QImage();
  const qint64 pixels = qint64(width) * height;
  // Checked before the image is allocated. The budget is lowered only on success, so a refused
  // bitmap costs nothing.
  if (pixels > kMaxBitmapPixels || pixels > pixelBudget) return QImage();

  // Colour table of the indexed formats.
  std::vector<QRgb> table;
  if (bpp <= 8) {
    // Zero colours used means a full table, 16 entries at 4 bits per pixel; a larger count than
    // the depth can index is cut to that.
    const size_t n = colorsUsed ? std::min<uint32_t>(colorsUsed, 1u << bpp) : (1u << bpp);
    const size_t start = headerSize;
    for (size_t k = 0; k < n; ++k) {
      if (usage == kDibPalColors) {
        // Palette indices cannot be resolved without a palette: grey ramp.
        const int g = int(U16(info, start + 2 * k) * 255 / std::max<size_t>(n - 1, 1)) & 255;
        table.push_back(qRgb(g, g, g));
      } else {
        const size_t off = start + entrySize * k;
        // A truncated table ends early rather than refusing the bitmap; entries are stored blue,
        // green, red.
        if (off + 3 > info.size) break;
        table.push_back(qRgb(info.data[off + 2], info.data[off + 1], info.data[off]));
      }
    }
  }

  QImage img(width, height, QImage::Format_ARGB32);
  if (img.isNull()) return QImage();
  Decoder out(img, topDown);
  if (compression == kBiRle8 || compression == kBiRle4) {
    if ((compression == kBiRle8 && bpp != 8) || (compression == kBiRle4 && bpp != 4))
      return QImage();
    img.fill(Qt::transparent);
    DecodeRle(bits, bpp, table, out, height);
    pixelBudget -= pixels;
    return img;
  }

  uint32_t masks[3] = {0, 0, 0};
  if (compression == kBiBitfields) {
    if (bpp != 16 && bpp != 32) return QImage();
    // The masks sit at byte 40, right after a 40-byte header or inside a longer one.
    const size_t off = 40;
    if (off + 12 > info.size) return QImage();
    for (int k = 0; k < 3; ++k) masks[k] = U32(info, off + 4 * k);
  } else if (compression != kBiRgb) {
    return QImage();
  } else if (bpp == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (bpp == 32) {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  }
  // Must come before the pixel loop, which divides by bpp; a depth of 0 gets this far.
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return QImage();

  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 15 bytes, stored as 16. The size test that
  // follows covers all rows, so the loop reads the line without further checks.
  const size_t stride = ((size_t(width) * bpp + 31) / 32) * 4;
  if (stride * size_t(height) > bits.size) return QImage();
  const Channel r(masks[0]), g(masks[1]), b(masks[2]);
  for (int row = 0; row < height; ++row) {
    const uchar* line = bits.data + stride * row;
    for (int x = 0; x < width; ++x) {
      QRgb c;
      switch (bpp) {
        case 1:
        case 4:
        case 8: {
          const int perByte = 8 / bpp;
          // The leftmost pixel is in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0.
          const int shift = (perByte - 1 - x % perByte) * bpp;
          const int index = (line[x / perByte] >> shift) & ((1 << bpp) - 1);
          c = index < int(table.size()) ? table[index] : qRgb(0, 0, 0);
          break;
        }
        case 16: {
          const uint32_t v = qFromLittleEndian<quint16>(line + 2 * x);
          c = qRgb(r.Get(v), g.Get(v), b.Get(v));
          break;
        }
        case 24: c = qRgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]); break;
        default: {
          const uint32_t v = qFromLittleEndian<quint32>(line + 4 * x);
          c = qRgba(r.Get(v), g.Get(v), b.Get(v), keepAlpha ? int(v >> 24) : 255);
          break;
        }
      }
      out.Set(x, row, c);
    }
  }
  pixelBudget -= pixels;
  return img;
}

QImage MaskedImage(const QImage& mask, const QImage& image) {
  if (mask.isNull() || mask.size() != image.size()) return QImage();
  const QImage m = mask.convertToFormat(QImage::Format_ARGB32);
  // Straight alpha is needed here, because the white test and the new alpha work on unscaled
  // colours; the parser hands in premultiplied images.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    const QRgb* ml = reinterpret_cast<const QRgb*>(m.constScanLine(y));
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // A pixel the mask never set (an RLE gap) ORs nothing on: clear.
      const int alpha = qAlpha(ml[x]) < 128 ? 0 : qGray(ml[x]);
      // ANDing white leaves the background alone, but another colour would darken it where the
      // mask is clear, which alpha cannot express. With a null result ParseEmf keeps the two
      // records separate.
      if (alpha == 0 && (line[x] & 0xFFFFFF) != 0xFFFFFF) return QImage();  // an AND that shows
      line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
    }
  }
  return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace tk::emf
