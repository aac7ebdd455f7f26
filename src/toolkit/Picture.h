#pragma once
#include <memory>
#include <string>

class QPainter;
class QRectF;
class QSize;

namespace tk {

class PictureData;  // toolkit/PictureArt.h

// A shared, immutable picture handle. An empty picture draws nothing.
class Picture {
 public:
  Picture() = default;
  explicit Picture(std::shared_ptr<const PictureData> d) : d_(std::move(d)) {}
  bool IsEmpty() const { return !d_; }
  // Natural size in pixels, and drawing stretched into a target: see PictureArt.h.
  QSize PixelSize() const;
  void Draw(QPainter& p, const QRectF& target) const;
  const PictureData* Data() const { return d_.get(); }

 private:
  std::shared_ptr<const PictureData> d_;
};

// Loads JPEG, PNG, ICO, CUR, BMP or EMF; anything missing or unreadable is an
// empty picture. On a screen of more than 1.5 device pixels to the logical one,
// a raster picture's double-resolution companion beside it (see below) is
// loaded in its place when it is exactly twice the size; the picture keeps the
// file's own size.
Picture LoadPicture(const std::string& path);

// A picture file's double-resolution companion: "Data/Scene.jpg" has
// "Data/Scene@2x.jpg".
std::string DoubleResolutionPath(const std::string& path);
// Whether a file name is such a companion, never a picture of its own.
bool IsDoubleResolutionName(const std::string& name);

}  // namespace tk
