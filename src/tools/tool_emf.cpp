// emf IN.emf WIDTHxHEIGHT OUT.png: one metafile through the program's own player,
// stretched to that size on a transparent background.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cstdio>

#include "Tool.h"
#include "toolkit/PictureArt.h"

namespace {

// Returns the exit code so that a caller can report and leave in one statement; a wrong argument
// count ends with 1 here too.
int Fail(const char* reason) {
  std::fprintf(stderr, "emf: %s\n", reason);
  return 1;
}

int RenderEmf(const std::vector<std::string>& args) {
  if (args.size() != 3) return Fail("usage: emf IN.emf WIDTHxHEIGHT OUT.png");
  // Five digits a side at most keep toInt from overflowing. A failed match gives 0 for both sides,
  // which the range test refuses just as it refuses 9000x10.
  const QRegularExpressionMatch size =
      QRegularExpression("^([0-9]{1,5})x([0-9]{1,5})$").match(QString::fromStdString(args[1]));
  const int w = size.hasMatch() ? size.captured(1).toInt() : 0;
  const int h = size.hasMatch() ? size.captured(2).toInt() : 0;
  if (w < 1 || h < 1 || w > 8192 || h > 8192) return Fail("size must be WIDTHxHEIGHT, 1 to 8192");
  QFile in(QString::fromStdString(args[0]));
  if (!in.open(QIODevice::ReadOnly)) return Fail("cannot read the input file");
  const auto picture = tk::LoadEmfPicture(in.readAll());
  if (!picture) return Fail("not a sound EMF file (refused by the player)");
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it is cleared before the picture is drawn over it.
  out.fill(Qt::transparent);
  {
    // The painter's own block ends it before the image is saved.
    QPainter p(&out);
    picture->Draw(p, QRectF(0, 0, w, h));
  }
  if (!out.save(QString::fromStdString(args[2]), "PNG")) return Fail("cannot write the PNG file");
  return 0;
}

const ToolRegistration emfTool("emf", "IN.emf WIDTHxHEIGHT OUT.png  render a metafile", RenderEmf);

}  // namespace
