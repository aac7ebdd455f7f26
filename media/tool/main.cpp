// zorvik-mediagen: the picture steps of the media generator that need more than rsvg-convert.
//   jpeg QUALITY IN.png OUT.jpg [IN.png OUT.jpg ...]   flatten onto white, write JPEG
//   option OUT.emf LOOK #RRGGBB PICTURE.png             one menu option picture, LOOK n, o or d
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "EmfWriter.h"

namespace {

QImage OnBackground(QImage picture, const QColor& background) {
  // Qt reads a file whose name ends in @2x as a picture of twice the density, drawn at half
  // its size: here a pixel is a pixel.
  picture.setDevicePixelRatio(1);
  QImage out(picture.size(), QImage::Format_RGB32);
  out.fill(background);
  QPainter p(&out);
  p.drawImage(0, 0, picture);
  return out;
}

int Jpeg(int argc, char** argv) {
  if (argc < 5 || (argc - 3) % 2) return 2;
  const int quality = std::atoi(argv[2]);
  for (int i = 3; i + 1 < argc; i += 2) {
    QImage in(QString::fromLocal8Bit(argv[i]));
    if (in.isNull()) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    if (!OnBackground(in, Qt::white).save(QString::fromLocal8Bit(argv[i + 1]), "JPEG", quality)) {
      std::fprintf(stderr, "cannot write %s\n", argv[i + 1]);
      return 1;
    }
  }
  return 0;
}

uint32_t Ref(const QColor& c) {
  return media::ColorRef(c.red(), c.green(), c.blue());
}

// A square with rounded corners as a polygon, which every metafile reader fills alike.
std::vector<QPoint> RoundedSquare(const QRect& box, int radius) {
  std::vector<QPoint> points;
  const int steps = 8;
  const QPoint centres[4] = {{box.right() - radius, box.top() + radius},
                             {box.right() - radius, box.bottom() - radius},
                             {box.left() + radius, box.bottom() - radius},
                             {box.left() + radius, box.top() + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= steps; ++s) {
      const double a = (corner - 1 + double(s) / steps) * M_PI / 2;
      points.emplace_back(centres[corner].x() + int(std::lround(radius * std::cos(a))),
                          centres[corner].y() + int(std::lround(radius * std::sin(a))));
    }
  }
  return points;
}

// Each option is a rounded tile with its picture on it. The lit look is brighter with a
// yellow rim; the pressed look is darker and sits where the shadow was.
int Option(int argc, char** argv) {
  if (argc != 6) return 2;
  const char look = argv[3][0];
  const QColor base(argv[4]);
  const QImage picture(QString::fromLocal8Bit(argv[5]));
  if (!base.isValid() || picture.isNull() || !std::strchr("nod", look) || !argv[3][0]) return 2;

  const int size = 480;
  const int shadowShift = 16;
  QRect tile(20, 20, size - 40 - shadowShift, size - 40 - shadowShift);
  QColor fill = base;
  QColor rim = base.darker(170);
  int rimWidth = 10;
  if (look == 'o') {
    fill = base.lighter(125);
    rim = QColor(255, 221, 0);
    rimWidth = 26;
  } else if (look == 'd') {
    fill = base.darker(125);
    rim = base.darker(220);
    tile.translate(shadowShift, shadowShift);
  }

  media::EmfWriter emf(size, size);
  if (look != 'd') {
    const uint32_t shadow = emf.CreateSolidBrush(media::ColorRef(40, 40, 40));
    emf.Select(shadow);
    emf.Select(emf.NullPen());
    emf.Polygon(RoundedSquare(tile.translated(shadowShift, shadowShift), 80));
    emf.Delete(shadow);
  }
  const uint32_t brush = emf.CreateSolidBrush(Ref(fill));
  const uint32_t pen = emf.CreatePen(rimWidth, Ref(rim));
  emf.Select(brush);
  emf.Select(pen);
  emf.Polygon(RoundedSquare(tile, 80));
  // A soft highlight along the top edge, above the picture.
  const uint32_t shine = emf.CreateSolidBrush(Ref(fill.lighter(118)));
  emf.Select(shine);
  emf.Select(emf.NullPen());
  emf.Ellipse(QRect(tile.left() + 70, tile.top() + 14, tile.width() - 140, 34));
  const int margin = 36;
  emf.StretchBitmap(tile.adjusted(margin, margin, -margin, -margin), OnBackground(picture, fill));
  emf.Select(emf.NullPen());
  emf.Delete(pen);
  emf.Delete(brush);
  emf.Delete(shine);

  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly) || out.write(emf.Finish()) < 0) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int rc = 2;
  if (argc > 1 && !std::strcmp(argv[1], "jpeg")) rc = Jpeg(argc, argv);
  if (argc > 1 && !std::strcmp(argv[1], "option")) rc = Option(argc, argv);
  if (rc == 2)
    std::fprintf(stderr,
                 "usage: zorvik-mediagen jpeg QUALITY IN.png OUT.jpg ...\n"
                 "       zorvik-mediagen option OUT.emf n|o|d #RRGGBB PICTURE.png\n");
  return rc;
}
