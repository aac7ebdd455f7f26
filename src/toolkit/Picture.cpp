#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "toolkit/Files.h"
#include "toolkit/Internal.h"
#include "toolkit/PictureArt.h"

namespace tk {

namespace {

class RasterPicture : public PictureData {
 public:
  // natural is the picture's size in logical pixels: img's own, or half of it
  // for a double-resolution picture.
  RasterPicture(QImage img, QSize natural) : img_(std::move(img)), natural_(natural) {}
  QSize PixelSize() const override { return natural_; }
  void Draw(QPainter& p, const QRectF& target) const override {
    const QTransform t = p.combinedTransform();
    // A double-resolution picture is resampled even to an unscaled device.
    const bool unscaled = p.device() && p.device()->devicePixelRatioF() == 1 &&
                          t.type() <= QTransform::TxTranslate && img_.size() == natural_;
    if (!p.device() || unscaled || t.type() > QTransform::TxScale) {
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
  QSize natural_;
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
constexpr size_t kMaxPictureBytes = 64 * 1024 * 1024;
constexpr int kMaxPixels = 4096 * 4096;

}  // namespace

QSize Picture::PixelSize() const {
  return d_ ? d_->PixelSize() : QSize();
}

void Picture::Draw(QPainter& p, const QRectF& target) const {
  if (d_ && target.width() > 0 && target.height() > 0) d_->Draw(p, target);
}

namespace {

// Opaque pictures keep three bytes a pixel: a background at 2x is then 5.8 MB,
// not 7.7, and drawing converts only the pixels a paint covers.
QImage ForDrawing(const QImage& image) {
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

// The size a picture's header gives, without decoding it; invalid when the
// bytes are no picture a reader knows.
QSize HeaderSize(const QByteArray& bytes) {
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  return QImageReader(&buf).size();
}

QImage DecodeImage(const QByteArray& bytes) {
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  QImageReader reader(&buf);
  const QSize size = reader.size();
  if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > kMaxPixels)
    return QImage();
  return reader.read();
}

}  // namespace

Picture PictureFromImage(const QImage& image) {
  if (image.isNull()) return Picture();
  return Picture(std::make_shared<RasterPicture>(ForDrawing(image), image.size()));
}

namespace {

Picture DecodePicture(const QByteArray& bytes) {
  if (LooksLikeEmf(bytes)) return Picture(LoadEmfPicture(bytes));
  return PictureFromImage(DecodeImage(bytes));
}

// A raster picture drawn from its companion of twice the size, or an empty
// picture when the companion is anything else: the file itself is then used.
Picture DecodeDouble(const QByteArray& bytes, const QByteArray& twice, double scale) {
  if (LooksLikeEmf(twice)) return Picture();
  const QSize natural = HeaderSize(bytes);
  if (natural.isEmpty() || HeaderSize(twice) != natural * 2) return Picture();
  QImage image = DecodeImage(twice);
  if (image.size() != natural * 2) return Picture();
  // Between 1.5 and 2 it is kept at the size it is drawn at on this screen:
  // one image, not the file's and a resampled copy beside it.
  const QSize device(int(std::lround(natural.width() * scale)),
                     int(std::lround(natural.height() * scale)));
  if (scale < 2 && device.width() > 0 && device.height() > 0)
    image = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return Picture(std::make_shared<RasterPicture>(ForDrawing(image), natural));
}

bool ReadPictureFile(const std::string& path, QByteArray& bytes) {
  std::string read;
  if (!ReadMediaFile(path, kMaxPictureBytes + 1, read) || read.size() > kMaxPictureBytes)
    return false;
  bytes = QByteArray(read.data(), static_cast<qsizetype>(read.size()));
  return true;
}

// Device pixels per logical pixel of the stage; 0 for tools such as the media
// checker, which run without a screen.
double AppScale() {
  const auto* app = qobject_cast<const QGuiApplication*>(QCoreApplication::instance());
  return app ? app->devicePixelRatio() * internal::StageFactor() : 0;
}

// Above 1.5 a picture of the file's own size would be blown up to more than
// half again its pixels.
constexpr double kDoubleAbove = 1.5;

// Where a file name's extension starts (its end when it has none).
size_t ExtensionAt(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size()
                                                                                 : dot;
}

constexpr char kDoubleSuffix[] = "@2x";

}  // namespace

std::string DoubleResolutionPath(const std::string& path) {
  std::string twice = path;
  twice.insert(ExtensionAt(path), kDoubleSuffix);
  return twice;
}

bool IsDoubleResolutionName(const std::string& name) {
  const std::string stem = name.substr(0, ExtensionAt(name));
  const size_t n = sizeof(kDoubleSuffix) - 1;
  return stem.size() > n && stem.compare(stem.size() - n, n, kDoubleSuffix) == 0;
}

Picture LoadPicture(const std::string& path) {
  QByteArray bytes;
  if (!ReadPictureFile(path, bytes)) return Picture();
  const double scale = AppScale();
  QByteArray twice;
  if (scale > kDoubleAbove && !LooksLikeEmf(bytes))
    ReadPictureFile(DoubleResolutionPath(path), twice);
  // A window often shows the picture it has just loaded again (a word's icon,
  // then the same word large): the same files' bytes give the same picture.
  struct Kept {
    std::mutex lock;
    QByteArray bytes;
    QByteArray twice;
    Picture picture;
  };
  // Never destroyed: at exit the picture's caches may already be gone.
  static Kept* kept = new Kept;
  {
    std::lock_guard<std::mutex> lock(kept->lock);
    if (!kept->bytes.isEmpty() && bytes == kept->bytes && twice == kept->twice)
      return kept->picture;
    // Not the one kept: let it go before the next is decoded, so that a closed
    // window's background is not held beside the new one's.
    kept->bytes.clear();
    kept->twice.clear();
    kept->picture = Picture();
  }
  Picture pic = twice.isEmpty() ? Picture() : DecodeDouble(bytes, twice, scale);
  if (pic.IsEmpty()) pic = DecodePicture(bytes);
  std::lock_guard<std::mutex> lock(kept->lock);
  kept->bytes = bytes;
  kept->twice = twice;
  kept->picture = pic;
  return pic;
}

}  // namespace tk
