// Feeds arbitrary bytes to the EMF player: parse, then draw at two sizes.
// Seed corpus: tests/emf/fixtures/*.emf. Build and run:
//   CXX=clang++ CC=clang cmake -S . -B build-fuzz -DZORVIK_FUZZ=ON -DZORVIK_BUILD_TESTS=OFF \
//       -DZORVIK_BUILD_BENCH=OFF -DZORVIK_BUILD_MEDIA=OFF
//   cmake --build build-fuzz --target fuzz_emf
//   mkdir -p build-fuzz/corpus && ASAN_OPTIONS=detect_leaks=0 build-fuzz/fuzz_emf \
//       -detect_leaks=0 -max_total_time=300 -timeout=10 build-fuzz/corpus tests/emf/fixtures
// Leak checks stay off: the font database keeps its caches until exit.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

#include "toolkit/PictureArt.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
  const auto picture = tk::LoadEmfPicture(bytes);
  if (!picture) return 0;
  (void)picture->PixelSize();
  for (const QSize s : {QSize(48, 48), QSize(203, 97)}) {
    QImage img(s, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setClipRect(QRect(3, 3, s.width() - 6, s.height() - 6));
    picture->Draw(p, QRectF(0.5, 0, s.width(), s.height()));
  }
  return 0;
}
