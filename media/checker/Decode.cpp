#include "Decode.h"

#include <sndfile.h>

#include <QFile>
#include <QImageReader>

#include "toolkit/Picture.h"
#include "toolkit/PictureArt.h"
#include "toolkit/Sound.h"

namespace media {
namespace {

// Through the program's own decoder: what it refuses plays as silence.
QString SoundProblem(const QString& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
  if (!f) return sf_strerror(nullptr);
  sf_close(f);
  if (!tk::DecodeWave(path.toStdString()).samples.empty()) return {};
  if (info.frames <= 0) return "no samples";
  return QString("not played: %1 channels at %2 Hz").arg(info.channels).arg(info.samplerate);
}

// The decoder shows a JPEG cut short with its lower part grey: its data must end in
// the end-of-image marker after the last start of scan.
bool JpegCutShort(const QByteArray& bytes) {
  if (!bytes.startsWith("\xFF\xD8")) return false;
  const qsizetype scan = bytes.lastIndexOf("\xFF\xDA");
  return scan < 0 || bytes.indexOf("\xFF\xD9", scan) < 0;
}

// Through the program's own loader, which takes any picture by its content.
QString PictureProblem(const QString& path, Kind kind) {
  if (tk::LoadPicture(path.toStdString()).IsEmpty())
    return kind == Kind::Metafile ? "not a metafile the program draws"
                                  : "not a picture the program shows";
  if (kind == Kind::Jpeg) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly) && JpegCutShort(f.readAll())) return "cut short";
  }
  return {};
}

QString TextProblem(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return f.errorString();
  const QByteArray bytes = f.readAll();
  if (bytes.contains('\0')) return "not plain text";
  return {};
}

}  // namespace

QString DecodeProblem(const QString& path, Kind kind) {
  switch (kind) {
    case Kind::Sound: return SoundProblem(path);
    case Kind::Jpeg:
    case Kind::Picture:
    case Kind::Metafile: return PictureProblem(path, kind);
    case Kind::Text: return TextProblem(path);
  }
  return {};
}

QString CompanionProblem(const QString& path, const QString& companion, Kind kind) {
  const QString problem = DecodeProblem(companion, kind);
  if (!problem.isEmpty()) return problem;
  const tk::Picture twice = tk::LoadPicture(companion.toStdString());
  if (!twice.Data()->Image()) return "a metafile, not a raster picture";
  // The program reads the picture's own size from its header.
  const QSize one = QImageReader(path).size();
  const QSize two = twice.PixelSize();
  if (one.isValid() && two != one * 2)
    return QString("%1 x %2, not twice %3 x %4")
        .arg(two.width())
        .arg(two.height())
        .arg(one.width())
        .arg(one.height());
  return {};
}

double SoundSeconds(const QString& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
  if (!f) return 0;
  sf_close(f);
  return info.samplerate > 0 ? double(info.frames) / info.samplerate : 0;
}

}  // namespace media
