// Files in the library that are not plain files of the library: a FIFO, a
// folder or a device named like a media file, and links out of the library
// or within it. Each reader either reads a plain file or refuses at once;
// none waits on a FIFO nor reads through a link to a file outside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <future>
#include <vector>

#include "shell/Media.h"
#include "shell/MediaFiles.h"
#include "toolkit/Files.h"
#include "toolkit/Picture.h"
#include "toolkit/Sound.h"

namespace {

void WriteFile(const std::string& path, const QByteArray& bytes) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

void WriteWave(const std::string& path) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  const std::vector<short> samples(2205, 8000);
  sf_writef_short(f, samples.data(), sf_count_t(samples.size()));
  sf_close(f);
}

// A plain file of each kind the program reads, under name.
void WriteReal(const std::string& path, const std::string& kind) {
  if (kind == "picture") {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "JPG"));
  } else if (kind == "sound") {
    WriteWave(path);
  } else if (kind == "alphabet") {
    WriteFile(path, "A Ant.jpg\r\n");
  } else {
    WriteFile(path, "Ant.jpg1\r\n");
  }
}

// What each reader makes of a file: whether it read it.
bool ReadsIt(const std::string& kind, const std::string& path) {
  if (kind == "picture") return !tk::LoadPicture(path).IsEmpty();
  if (kind == "sound") return !tk::DecodeWave(path).samples.empty();
  if (kind == "alphabet") return !ReadLetterEntries(path, 'A').empty();
  return !ReadWordEntries(path, '1').empty();
}

// Runs a read with a time limit; a read that waits on a FIFO is let go by
// opening the FIFO's other end.
template <typename T>
bool Within(std::function<T()> read, const std::string& fifo, T& result) {
  auto done = std::async(std::launch::async, read);
  if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready) {
    result = done.get();
    return true;
  }
  const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd >= 0) ::close(fd);
  done.wait();
  return false;
}

TEST(SpecialFiles, EveryReaderRefusesAtOnceWhatIsNoPlainFileOfTheLibrary) {
  QTemporaryDir root, outside;
  const std::string r = root.path().toStdString();
  for (const char* folder :
       {"Data", "Images/Word", "Images/Number", "Waves/Sound", "Waves/Comment"})
    ASSERT_TRUE(QDir(root.path()).mkpath(folder));
  SetMediaPaths(r);
  // Where each reader looks, and a plain file of its kind elsewhere.
  const std::vector<std::pair<std::string, std::string>> readers = {
      {"picture", WordPath + "Apple.jpg"},
      {"sound", DataPath + "Start.wav"},
      {"alphabet", DataPath + "Alpha.Txt"},
      {"words", DataPath + "Words.txt"},
  };
  const bool canMakeDevices = ::geteuid() == 0;
  struct Case {
    const char* what;
    bool read;  // the reader reads it
    std::function<bool(const std::string& path, const std::string& kind)> make;
  } cases[] = {
      {"FIFO", false,
       [](const std::string& p, const std::string&) { return ::mkfifo(p.c_str(), 0600) == 0; }},
      {"link to a file outside the library", false,
       [&](const std::string& p, const std::string& kind) {
         const std::string target = outside.filePath(QString::fromStdString(kind)).toStdString();
         WriteReal(target, kind);
         return ::symlink(target.c_str(), p.c_str()) == 0;
       }},
      {"link to a file in another folder of the library", true,
       [&](const std::string& p, const std::string& kind) {
         const std::string target = WavesPath + "Sound/real-" + kind;
         WriteReal(target, kind);
         return ::symlink(target.c_str(), p.c_str()) == 0;
       }},
      {"folder", false,
       [](const std::string& p, const std::string&) { return ::mkdir(p.c_str(), 0700) == 0; }},
      {"device", false,
       [&](const std::string& p, const std::string&) {
         return canMakeDevices && ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
       }},
      {"link to a device", false,
       [](const std::string& p, const std::string&) {
         return ::symlink("/dev/zero", p.c_str()) == 0;
       }},
  };
  for (const Case& c : cases) {
    for (const auto& [kind, path] : readers) {
      SCOPED_TRACE(std::string(c.what) + " as the " + kind + " file");
      QFile::remove(QString::fromStdString(path));
      ::rmdir(path.c_str());
      if (!c.make(path, kind)) {
        if (std::string(c.what) == "device") continue;  // not allowed here
        FAIL() << "cannot make it";
      }
      bool read = false;
      const bool atOnce = Within<bool>([&] { return ReadsIt(kind, path); }, path, read);
      EXPECT_TRUE(atOnce) << "the reader waits";
      if (atOnce) {
        EXPECT_EQ(read, c.read);
      }
      EXPECT_EQ(FileExists(path), c.read);
    }
  }
  for (const auto& [kind, path] : readers) {
    QFile::remove(QString::fromStdString(path));
    ::rmdir(path.c_str());
  }
  SetMediaPaths();
}

}  // namespace
