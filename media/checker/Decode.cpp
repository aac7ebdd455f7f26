#include "Decode.h"

#include <sndfile.h>

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "shell/MediaFiles.h"
#include "toolkit/Files.h"
#include "toolkit/Picture.h"
#include "toolkit/PictureArt.h"
#include "toolkit/Sound.h"

namespace media {
namespace {

// A peak below this (-60 dB) is not heard at any volume a classroom plays at.
constexpr int kSilentPeak = 32;

// The file's header through the opener the program uses; false when it opens no sound.
bool SoundInfo(const QString& path, SF_INFO& info, QString* why = nullptr) {
  const int fd = tk::OpenMediaFile(path.toStdString());
  if (fd < 0) return false;
  // The library owns the descriptor: it closes it itself when it refuses the file.
  SNDFILE* f = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
  if (why && !f) *why = sf_strerror(nullptr);
  if (f) sf_close(f);
  return f != nullptr;
}

// Through the program's own decoder: what it refuses plays as silence. One
// sound at a time: the reason the library gives for a refusal is one for the
// whole process, which another file's opening would overwrite.
QString SoundProblem(const QString& path) {
  static std::mutex oneAtATime;
  std::lock_guard<std::mutex> lock(oneAtATime);
  SF_INFO info{};
  QString why;
  if (!SoundInfo(path, info, &why)) return why;
  const tk::WaveData wave = tk::DecodeWave(path.toStdString());
  if (!wave.samples.empty()) {
    int peak = 0;
    for (const short s : wave.samples) peak = std::max(peak, std::abs(int(s)));
    if (peak < kSilentPeak)
      return QString("plays as silence: its loudest sample is %1 of 32767").arg(peak);
    return {};
  }
  if (info.frames <= 0) return "no samples";
  return QString("not played: %1 channels at %2 Hz").arg(info.channels).arg(info.samplerate);
}

// No picture the program shows is larger.
constexpr size_t kMostPictureBytes = 64 << 20;

QByteArray Bytes(const QString& path, size_t most) {
  std::string bytes;
  tk::ReadMediaFile(path.toStdString(), most, bytes);
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// The decoder shows a JPEG cut short with its lower part grey: its data must end in
// the end-of-image marker after the last start of scan.
bool JpegCutShort(const QByteArray& bytes) {
  if (!bytes.startsWith("\xFF\xD8")) return false;
  const qsizetype scan = bytes.lastIndexOf("\xFF\xDA");
  return scan < 0 || bytes.indexOf("\xFF\xD9", scan) < 0;
}

// Through the program's own loader, which takes any picture by its content.
QString PictureProblem(const QString& path, Kind kind, tk::Picture* loaded = nullptr) {
  const tk::Picture picture = tk::LoadPicture(path.toStdString());
  if (loaded) *loaded = picture;
  if (picture.IsEmpty())
    return kind == Kind::Metafile ? "not a metafile the program draws"
                                  : "not a picture the program shows";
  if (kind == Kind::Jpeg && JpegCutShort(Bytes(path, kMostPictureBytes))) return "cut short";
  return {};
}

// As much as the program reads of it: the discussions text or a word file.
QString TextProblem(const QString& path) {
  const size_t most = path.endsWith("/Eula.txt") ? kMostEulaBytes : kMostWordFileBytes;
  std::string bytes;
  if (!tk::ReadMediaFile(path.toStdString(), most, bytes)) return "cannot be read";
  if (bytes.find('\0') != std::string::npos) return "not plain text";
  return {};
}

// What keeps the program from using the file; a picture it shows is handed back.
QString Problem(const QString& path, Kind kind, tk::Picture* loaded) {
  switch (tk::MediaFileState(path.toStdString())) {
    case tk::FileState::Usable: break;
    case tk::FileState::Missing: return "cannot be read";
    case tk::FileState::NotAFile: return "not a regular file: the program does not open it";
    case tk::FileState::Outside:
      return "leads outside the library's folders: the program does not open it";
  }
  switch (kind) {
    case Kind::Sound: return SoundProblem(path);
    case Kind::Jpeg:
    case Kind::Picture:
    case Kind::Metafile: return PictureProblem(path, kind, loaded);
    case Kind::Text: return TextProblem(path);
  }
  return {};
}

}  // namespace

QString DecodeProblem(const QString& path, Kind kind) {
  return Problem(path, kind, nullptr);
}

QString CompanionProblem(const QString& path, const QString& companion, Kind kind) {
  tk::Picture twice;
  const QString problem = Problem(companion, kind, &twice);
  if (!problem.isEmpty()) return problem;
  if (!twice.Data()->Image()) return "a metafile, not a raster picture";
  // The program reads the picture's own size from its header.
  QByteArray bytes = Bytes(path, kMostPictureBytes);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const QSize one = QImageReader(&buffer).size();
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
  if (!SoundInfo(path, info)) return 0;
  return info.samplerate > 0 ? double(info.frames) / info.samplerate : 0;
}

}  // namespace media
