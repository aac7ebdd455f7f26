#include "Decode.h"

#include <sndfile.h>

#include <QFile>
#include <QImageReader>

#include "toolkit/Picture.h"

namespace media {
namespace {

QString SoundProblem(const QString& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
  if (!f) return sf_strerror(nullptr);
  QString problem;
  short probe[256];
  if (info.frames <= 0 || sf_readf_short(f, probe, 256 / info.channels) <= 0)
    problem = "no samples";
  sf_close(f);
  return problem;
}

QString ImageProblem(const QString& path, const char* format) {
  QImageReader reader(path, format);
  const QImage image = reader.read();
  if (image.isNull()) return reader.errorString();
  return {};
}

// A metafile is what the program's own player takes.
QString MetafileProblem(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return f.errorString();
  if (!tk::LoadEmfPicture(f.readAll())) return "not a metafile the program draws";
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
    case Kind::Jpeg: return ImageProblem(path, "jpeg");
    case Kind::Picture: return ImageProblem(path, nullptr);
    case Kind::Metafile: return MetafileProblem(path);
    case Kind::Text: return TextProblem(path);
  }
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
