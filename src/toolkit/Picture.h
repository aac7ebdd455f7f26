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
// empty picture.
Picture LoadPicture(const std::string& path);

}  // namespace tk
