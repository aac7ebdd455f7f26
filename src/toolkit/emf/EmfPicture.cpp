#include "toolkit/emf/EmfPicture.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>

#include "toolkit/emf/EmfPlayer.h"

namespace tk {
namespace emf {
namespace {

// Renderings by picture and size, least recently used first out. The menu draws
// the same pictures at the same sizes at every hover; the grow animation adds a
// size per step, which pushes out only its own older steps.
class RenderCache {
 public:
  static RenderCache& Instance() {
    static RenderCache cache;
    return cache;
  }
  QImage Find(const void* owner, const QSize& size) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->owner == owner && it->size == size) {
        entries_.splice(entries_.begin(), entries_, it);
        return it->image;
      }
    }
    return QImage();
  }
  void Put(const void* owner, const QSize& size, const QImage& image) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_front(Entry{owner, size, image});
    bytes_ += image.sizeInBytes();
    while (bytes_ > kRenderCacheBytes && entries_.size() > 1) {
      bytes_ -= entries_.back().image.sizeInBytes();
      entries_.pop_back();
    }
  }
  void Forget(const void* owner) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.remove_if([&](const Entry& e) {
      if (e.owner != owner) return false;
      bytes_ -= e.image.sizeInBytes();
      return true;
    });
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
    bytes_ = 0;
  }
  qint64 Bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
  }

 private:
  struct Entry {
    const void* owner;
    QSize size;
    QImage image;
  };
  std::mutex mutex_;
  std::list<Entry> entries_;
  qint64 bytes_ = 0;
};

QImage Blank(const QSize& size) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  if (img.isNull()) return img;
  img.fill(Qt::transparent);
  img.setDotsPerMeterX(3780);  // 96 DPI: font sizes are set in pixels anyway
  img.setDotsPerMeterY(3780);
  return img;
}

QSize Rounded(const QSizeF& s) {
  auto side = [](double v) { return int(std::lround(std::clamp(v, 1.0, 1e6))); };
  return QSize(side(s.width()), side(s.height()));
}

}  // namespace

EmfPicture::EmfPicture(std::shared_ptr<const Document> doc) : doc_(std::move(doc)) {
  const Header& h = doc_->header;
  const QRectF f = FrameInDeviceUnits(h);
  // Device units to millimetres to pixels at 96 DPI.
  const double w = f.width() * h.millimeters.width() / h.device.width() / 25.4 * 96;
  const double ht = f.height() * h.millimeters.height() / h.device.height() / 25.4 * 96;
  pixelSize_ = Rounded(QSizeF(std::min(w, 16384.0), std::min(ht, 16384.0)));
}

EmfPicture::~EmfPicture() {
  RenderCache::Instance().Forget(this);
}

QSize EmfPicture::PixelSize() const {
  return pixelSize_;
}

QImage EmfPicture::Render(const QSize& size) const {
  QImage img = Blank(size);
  if (!img.isNull()) Play(*doc_, img, QRectF(QPointF(0, 0), QSizeF(size)));
  return img;
}

QImage EmfPicture::Rendered(const QSize& size) const {
  QImage img = RenderCache::Instance().Find(this, size);
  if (img.isNull()) {
    img = Render(size);
    if (!img.isNull()) RenderCache::Instance().Put(this, size, img);
  }
  return img;
}

void EmfPicture::Draw(QPainter& p, const QRectF& target) const {
  if (!(target.width() > 0 && target.height() > 0)) return;
  const QTransform t = p.combinedTransform();
  p.save();
  if (t.type() > QTransform::TxScale) {
    // Rotated or sheared: the painter transforms a rendering of the target's size.
    const QSize size = Rounded(target.size());
    if (qint64(size.width()) * size.height() <= kMaxDrawnPixels) {
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(target, qint64(size.width()) * size.height() <= kMaxCachedPixels ? Rendered(size)
                                                                                   : Render(size));
    }
    p.restore();
    return;
  }
  const QRectF device = t.mapRect(target);
  if (!(std::fabs(device.left()) < 1e6 && std::fabs(device.top()) < 1e6)) {
    p.restore();
    return;
  }
  const QPoint at(int(std::lround(device.left())), int(std::lround(device.top())));
  const QSize size = Rounded(device.size());
  // From here on the painter speaks device pixels, also on a scaled screen.
  // A painter takes its device's scale only from 1 up.
  const double scale = p.device() ? std::max(1.0, p.device()->devicePixelRatioF()) : 1;
  p.resetTransform();
  if (scale != 1) p.scale(1 / scale, 1 / scale);
  if (qint64(size.width()) * size.height() <= kMaxCachedPixels * scale * scale) {
    p.drawImage(at, Rendered(size));
  } else {
    // Too large to keep: render only the part of it that can show.
    QRect visible = QRect(at, size);
    if (QPaintDevice* d = p.device()) {
      // Images and pixmaps measure themselves in device pixels, widgets in logical ones.
      const bool devicePixels =
          d->devType() == QInternal::Image || d->devType() == QInternal::Pixmap;
      const double k = devicePixels ? 1 : scale;
      visible &= QRect(0, 0, int(std::ceil(d->width() * k)), int(std::ceil(d->height() * k)));
    }
    if (p.hasClipping()) visible &= p.clipBoundingRect().toAlignedRect();
    if (!visible.isEmpty() && qint64(visible.width()) * visible.height() <= kMaxDrawnPixels) {
      QImage img = Blank(visible.size());
      if (!img.isNull()) {
        Play(*doc_, img, QRectF(QPointF(at - visible.topLeft()), QSizeF(size)));
        p.drawImage(visible.topLeft(), img);
      }
    }
  }
  p.restore();
}

void ClearRenderCache() {
  RenderCache::Instance().Clear();
}
qint64 RenderCacheBytes() {
  return RenderCache::Instance().Bytes();
}

}  // namespace emf

std::shared_ptr<const PictureData> LoadEmfPicture(const QByteArray& bytes) {
  auto doc = emf::ParseEmf(bytes);
  if (!doc || emf::FrameInDeviceUnits(doc->header).isEmpty()) return nullptr;
  return std::make_shared<emf::EmfPicture>(std::move(doc));
}

}  // namespace tk
