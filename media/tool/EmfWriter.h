// A small writer of enhanced metafiles: the records the menu's option pictures need.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

namespace media {

// Colours as the metafile stores them: 0x00BBGGRR.
uint32_t ColorRef(int r, int g, int b);

// Builds one metafile in logical units that are the reference device's pixels.
class EmfWriter {
 public:
  EmfWriter(int width, int height);

  // Objects live in the handle table until deleted; the return value is the handle.
  uint32_t CreateSolidBrush(uint32_t color);
  uint32_t CreatePen(int width, uint32_t color);
  uint32_t NullPen();
  void Select(uint32_t handle);
  void Delete(uint32_t handle);

  void Polygon(const std::vector<QPoint>& points);
  void Ellipse(const QRect& box);
  // The image is stored as a 24-bit bottom-up DIB and stretched over the box.
  void StretchBitmap(const QRect& box, const QImage& image);

  // The finished file: header, records, end of file.
  QByteArray Finish();

 private:
  void Begin(uint32_t type);
  void End();
  void U32(uint32_t v);
  void I32(int32_t v);
  void I16(int16_t v);
  void Rect(const QRect& r);

  int width_;
  int height_;
  QByteArray records_;
  int recordStart_ = 0;
  uint32_t recordCount_ = 0;
  uint32_t nextHandle_ = 1;
};

}  // namespace media
