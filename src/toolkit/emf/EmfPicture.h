// The EMF picture behind tk::LoadEmfPicture, and its cache of renderings.
#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <memory>

#include "toolkit/PictureArt.h"
#include "toolkit/emf/EmfRecords.h"

namespace tk::emf {

class EmfPicture : public PictureData {
 public:
  explicit EmfPicture(std::shared_ptr<const Document> doc);
  ~EmfPicture() override;
  QSize PixelSize() const override;
  // Stretches the picture into target: from a cached rendering of the target's
  // size in device pixels when the painter only scales and moves.
  void Draw(QPainter& p, const QRectF& target) const override;
  // A fresh rendering of the whole picture at size, on transparent.
  QImage Render(const QSize& size) const;

 private:
  QImage Rendered(const QSize& size) const;  // through the cache
  std::shared_ptr<const Document> doc_;
  QSize pixelSize_;
};

// Renderings larger than this are drawn afresh each time, clipped to what
// shows: the sizes worth keeping are the small ones drawn again and again (the
// menu's tiles at every hover); the press animation draws each large size once.
constexpr qint64 kMaxCachedPixels = 128 * 128;
// A fresh rendering larger than this is not drawn at all.
constexpr qint64 kMaxDrawnPixels = 4 * 1280 * 1024;
// All pictures' cached renderings together stay under this.
constexpr qint64 kRenderCacheBytes = 2 * 1024 * 1024;

void ClearRenderCache();
qint64 RenderCacheBytes();

}  // namespace tk::emf
