// Shared by the player's tests: loading fixtures, rendering, comparing.
#pragma once

#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <string>

#include "toolkit/PictureArt.h"

namespace emftest {

// A description made fit to name a test case.
inline std::string TestName(const char* what) {
  std::string s = what;
  for (char& c : s)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return s;
}

inline QString Fixture(const QString& name) {
  return QStringLiteral(ZORVIK_SOURCE_DIR "/tests/emf/fixtures/") + name;
}

inline QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The picture drawn into a transparent image of the given size.
inline QImage RenderPicture(const tk::PictureData& pic, QSize size) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  pic.Draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
  return img;
}

inline QImage OverWhite(const QImage& img) {
  QImage out(img.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(0, 0, img);
  return out;
}

// Root-mean-square difference per channel (0..255) of two images seen over white.
inline double Rmse(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1e9;
  const QImage x = OverWhite(a), y = OverWhite(b);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int k = 0; k < x.width(); ++k) {
      const double dr = qRed(p[k]) - qRed(q[k]), dg = qGreen(p[k]) - qGreen(q[k]),
                   db = qBlue(p[k]) - qBlue(q[k]);
      sum += dr * dr + dg * dg + db * db;
    }
  }
  return std::sqrt(sum / (3.0 * x.width() * x.height()));
}

}  // namespace emftest
