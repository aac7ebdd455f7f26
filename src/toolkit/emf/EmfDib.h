// Device-independent bitmaps as the blit and brush records carry them.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>

namespace tk::emf {

struct Span {
  const uchar* data = nullptr;
  size_t size = 0;
};

// Decodes the info block (header and colour table) and the pixel bits: 1, 4, 8,
// 16, 24 and 32 bits per pixel, uncompressed, with bit fields, RLE4 and RLE8.
// The result is ARGB32; pixels an RLE stream never sets stay transparent, and the
// fourth byte of 32-bit pixels is kept only when keepAlpha (otherwise opaque).
// Returns a null image for a format we do not draw or a bitmap over budget
// (pixelBudget is reduced by what was decoded).
QImage DecodeDib(Span info, Span bits, uint32_t usage, bool keepAlpha, qint64& pixelBudget);

// The picture a mask and an image blitted in turn stand for, when they are the
// pair writers make for a see-through bitmap: the mask ORed on first (white
// where the picture shows, black where it is clear, greys in between), then the
// image ANDed, white wherever the mask is black. The result is premultiplied
// ARGB32 with the mask as its alpha; null when the two are not such a pair.
QImage MaskedImage(const QImage& mask, const QImage& image);

}  // namespace tk::emf
