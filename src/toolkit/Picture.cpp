#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "toolkit/PictureArt.h"

namespace tk {

namespace {

class RasterPicture : public PictureData {
 public:
  explicit RasterPicture(QImage img) : img_(std::move(img)) {}
  QSize PixelSize() const override { return img_.size(); }
  void Draw(QPainter& p, const QRectF& target) const override {
    const QTransform t = p.combinedTransform();
    if (!p.device() || p.device()->devicePixelRatioF() == 1 || t.type() > QTransform::TxScale) {
      if (target.width() == img_.width() && target.height() == img_.height())
        p.drawImage(target.topLeft(), img_);
      else
        p.drawImage(target, img_);
      return;
    }
    // On a scaled screen the picture is resampled smoothly to the device
    // pixels it covers, once, and then drawn pixel for pixel.
    const QRectF device = t.mapRect(target);
    const QSize size(std::max(1, int(std::lround(device.width()))),
                     std::max(1, int(std::lround(device.height()))));
    p.drawImage(target, size == img_.size() ? img_ : Scaled(size));
  }
  const QImage* Image() const override { return &img_; }

 private:
  QImage Scaled(const QSize& size) const {
    std::lock_guard<std::mutex> lock(scaledLock_);
    if (scaled_.size() != size)
      scaled_ = img_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled_;
  }
  QImage img_;
  // The last resampling: a window draws its pictures at the same sizes again.
  mutable std::mutex scaledLock_;
  mutable QImage scaled_;
};

// An EMF file starts with its header record: type 1, and " EMF" at byte 40.
bool LooksLikeEmf(const QByteArray& b) {
  return b.size() >= 44 && static_cast<unsigned char>(b[0]) == 1 && b[1] == 0 && b[2] == 0 &&
         b[3] == 0 && b.mid(40, 4) == QByteArray(" EMF");
}

// Pictures larger than any window would only waste memory.
constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;
constexpr int kMaxPixels = 4096 * 4096;

}  // namespace

QSize Picture::PixelSize() const {
  return d_ ? d_->PixelSize() : QSize();
}

void Picture::Draw(QPainter& p, const QRectF& target) const {
  if (d_ && target.width() > 0 && target.height() > 0) d_->Draw(p, target);
}

Picture PictureFromImage(const QImage& image) {
  if (image.isNull()) return Picture();
  return Picture(std::make_shared<RasterPicture>(image.convertToFormat(
      image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)));
}

namespace {

Picture DecodePicture(const QByteArray& bytes) {
  if (LooksLikeEmf(bytes)) return Picture(LoadEmfPicture(bytes));
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  QImageReader reader(&buf);
  const QSize size = reader.size();
  if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > kMaxPixels)
    return Picture();
  return PictureFromImage(reader.read());
}

}  // namespace

Picture LoadPicture(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxPictureBytes) return Picture();
  const QByteArray bytes = f.readAll();
  // A window often shows the picture it has just loaded again (a word's icon,
  // then the same word large): the same file's bytes give the same picture.
  struct Kept {
    std::mutex lock;
    QByteArray bytes;
    Picture picture;
  };
  // Never destroyed: at exit the picture's caches may already be gone.
  static Kept* kept = new Kept;
  {
    std::lock_guard<std::mutex> lock(kept->lock);
    if (!kept->bytes.isEmpty() && bytes == kept->bytes) return kept->picture;
  }
  Picture pic = DecodePicture(bytes);
  std::lock_guard<std::mutex> lock(kept->lock);
  kept->bytes = bytes;
  kept->picture = pic;
  return pic;
}

}  // namespace tk
