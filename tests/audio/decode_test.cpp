// Every WAV the sound library reads is decoded at its own loudness, whatever
// its sample format.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "toolkit/Files.h"
#include "toolkit/Sound.h"

namespace {

TEST(DecodeWave, EverySampleFormatAtItsTrueLoudness) {
  tk::SetMediaFolders({});
  QTemporaryDir dir;
  const struct {
    const char* name;
    int format;
  } formats[] = {{"8-bit", SF_FORMAT_PCM_U8},       {"16-bit", SF_FORMAT_PCM_16},
                 {"24-bit", SF_FORMAT_PCM_24},      {"32-bit", SF_FORMAT_PCM_32},
                 {"32-bit float", SF_FORMAT_FLOAT}, {"64-bit float", SF_FORMAT_DOUBLE}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    const std::string path = dir.filePath(QString(f.name) + ".wav").toStdString();
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | f.format;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    // Half of full scale.
    std::vector<double> tone(2205);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5 * std::sin(2 * M_PI * 441 * i / 22050.0);
    sf_writef_double(out, tone.data(), sf_count_t(tone.size()));
    sf_close(out);
    const tk::WaveData wave = tk::DecodeWave(path);
    ASSERT_EQ(wave.samples.size(), tone.size());
    int peak = 0;
    for (const short s : wave.samples) peak = std::max(peak, std::abs(int(s)));
    // within one step of 8-bit samples
    EXPECT_NEAR(peak, 16384, 300);
  }
}

// A float file louder than full scale is played as loud as it goes, not wrapped round.
TEST(DecodeWave, FloatsBeyondFullScaleAreClipped) {
  tk::SetMediaFolders({});
  QTemporaryDir dir;
  const std::string path = dir.filePath("loud.wav").toStdString();
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr);
  const float samples[] = {1.5f, -1.5f, 0.25f};
  sf_writef_float(out, samples, 3);
  sf_close(out);
  EXPECT_EQ(tk::DecodeWave(path).samples, (std::vector<short>{32767, -32768, 8192}));
}

// A file the sound library refuses is closed once: a second close would take
// the number of a file another thread has just opened (the sound server's
// connection, a picture being read).
TEST(DecodeWave, AFileItRefusesLeavesOtherFilesOpen) {
  tk::SetMediaFolders({});
  QTemporaryDir dir;
  const std::string broken = dir.filePath("Start.wav").toStdString();
  std::ofstream(broken) << "RIFF....WAVE";
  // Alone, a second close is seen only in errno.
  errno = 0;
  EXPECT_TRUE(tk::DecodeWave(broken).samples.empty());
  EXPECT_NE(errno, EBADF);
  std::atomic<bool> done{false};
  std::atomic<int> lost{0};
  std::thread other([&] {
    while (!done) {
      const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (::fcntl(fd, F_GETFD) == -1 || ::close(fd) != 0) ++lost;
    }
  });
  for (int i = 0; i < 10000; ++i) EXPECT_TRUE(tk::DecodeWave(broken).samples.empty());
  done = true;
  other.join();
  EXPECT_EQ(lost, 0);
}

}  // namespace
