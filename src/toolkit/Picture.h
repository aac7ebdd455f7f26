#pragma once
#include <QRectF>
#include <QSize>
#include <memory>
#include <string>

class QPainter;
class QByteArray;
class QImage;

namespace tk {

// A loaded picture of any kind (raster or metafile).
class PictureData {
 public:
  virtual ~PictureData() = default;
  // Natural size in pixels (a metafile's frame at 96 DPI).
  virtual QSize PixelSize() const = 0;
  // Draws the picture stretched into target (device pixels of the painter).
  virtual void Draw(QPainter& p, const QRectF& target) const = 0;
  // The picture as an image of its natural size, or null (icons, cursors).
  virtual const QImage* Image() const { return nullptr; }
};

// A shared, immutable picture handle. An empty picture draws nothing.
class Picture {
 public:
  Picture() = default;
  explicit Picture(std::shared_ptr<const PictureData> d) : d_(std::move(d)) {}
  bool IsEmpty() const { return !d_; }
  QSize PixelSize() const;
  void Draw(QPainter& p, const QRectF& target) const;
  const PictureData* Data() const { return d_.get(); }

 private:
  std::shared_ptr<const PictureData> d_;
};

// Loads JPEG, PNG, ICO, CUR, BMP or EMF; anything missing or unreadable is an
// empty picture.
Picture LoadPicture(const std::string& path);
Picture PictureFromImage(const QImage& image);

// The EMF player's entry: a parsed, validated metafile, or nullptr when the
// bytes are not a sound EMF record chain.
std::shared_ptr<const PictureData> LoadEmfPicture(const QByteArray& bytes);

}  // namespace tk
