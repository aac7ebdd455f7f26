#include "Decode.h"

#include <sndfile.h>

#include <QFile>
#include <QImageReader>
#include <QtEndian>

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

// A metafile is a chain of records that starts with the header and ends with EOF.
QString MetafileProblem(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return f.errorString();
  const QByteArray bytes = f.readAll();
  const auto u32 = [&bytes](qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
  };
  if (bytes.size() < 88 || u32(0) != 1 || u32(40) != 0x464D4520) return "no metafile header";
  if (u32(48) != quint32(bytes.size())) return "size in header differs from file";
  qsizetype at = 0;
  quint32 records = 0;
  quint32 last = 0;
  while (at + 8 <= bytes.size()) {
    const quint32 size = u32(at + 4);
    if (size < 8 || size % 4 || at + size > bytes.size()) return "broken record";
    last = u32(at);
    at += size;
    ++records;
  }
  if (at != bytes.size() || last != 14) return "no end-of-file record";
  if (records != u32(52)) return "record count differs from header";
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
