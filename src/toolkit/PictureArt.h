#pragma once
// The Qt side of pictures: for the toolkit's own files and for the pictures the
// program draws itself. Windows include Picture.h instead.
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <memory>

#include "toolkit/Picture.h"

namespace tk {

// A loaded picture of any kind (raster or metafile).
class PictureData {
 public:
  virtual ~PictureData() = default;
  // Natural size in pixels (a metafile's frame at 96 DPI).
  virtual QSize PixelSize() const = 0;
  // Draws the picture stretched into target (device pixels of the painter).
  virtual void Draw(QPainter& p, const QRectF& target) const = 0;
  // A raster picture's pixels (twice its natural size when drawn from its
  // double-resolution companion), or null (metafiles).
  virtual const QImage* Image() const { return nullptr; }
};

Picture PictureFromImage(const QImage& image);

// The EMF player's entry: a parsed, validated metafile, or nullptr when the
// bytes are not a sound EMF record chain.
std::shared_ptr<const PictureData> LoadEmfPicture(const QByteArray& bytes);

}  // namespace tk
