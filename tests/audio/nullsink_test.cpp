#include <gtest/gtest.h>
#include <sndfile.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "toolkit/Sound.h"

namespace {

constexpr int kRate = 22050;

void WriteTone(const QString& path, double seconds) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  std::vector<short> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<short>(12000 * std::sin(2 * M_PI * 440 * i / kRate));
  sf_write_short(f, s.data(), static_cast<sf_count_t>(s.size()));
  sf_close(f);
}

// Seconds of sound (not silence) in raw 16-bit mono samples, from the first to
// the last loud sample.
double SoundingSeconds(const QByteArray& raw) {
  const auto* s = reinterpret_cast<const short*>(raw.constData());
  const qsizetype n = raw.size() / 2;
  qsizetype first = -1, last = -1;
  for (qsizetype i = 0; i < n; ++i)
    if (std::abs(s[i]) > 2000) {
      if (first < 0) first = i;
      last = i;
    }
  return first < 0 ? 0 : double(last - first) / kRate;
}

TEST(NullSink, TheWholeSoundComesOutOfTheRealBackEnd) {
  const QString pulse = QStandardPaths::findExecutable("pulseaudio");
  const QString parec = QStandardPaths::findExecutable("parec");
  if (pulse.isEmpty() || parec.isEmpty()) GTEST_SKIP() << "pulseaudio or parec missing";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir(dir.path()).mkpath("run");
  QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", dir.filePath("run").toLocal8Bit());
  qputenv("HOME", dir.path().toLocal8Bit());
  qputenv("PULSE_SERVER", ("unix:" + dir.filePath("run/native")).toLocal8Bit());

  QProcess daemon;
  daemon.start(pulse, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                       "-L", "module-null-sink sink_name=zk rate=22050 channels=1",
                       "-L", "module-native-protocol-unix socket=" + dir.filePath("run/native") +
                                 " auth-anonymous=1"});
  ASSERT_TRUE(daemon.waitForStarted(5000));
  bool up = false;
  for (int i = 0; i < 50 && !up; ++i) {
    QTest::qWait(100);
    up = QFile::exists(dir.filePath("run/native"));
  }
  ASSERT_TRUE(up) << daemon.readAllStandardError().toStdString();

  const QString wav = dir.filePath("tone.wav");
  WriteTone(wav, 0.6);
  QProcess rec;
  rec.start(parec, {"--device=zk.monitor", "--format=s16le", "--rate=22050", "--channels=1",
                    "--latency-msec=20"});
  ASSERT_TRUE(rec.waitForStarted(5000));
  // The capture is live once the monitor delivers data.
  QByteArray raw;
  for (int i = 0; i < 100 && raw.size() < kRate; ++i) {
    QTest::qWait(50);
    raw += rec.readAllStandardOutput();
  }
  ASSERT_GE(raw.size(), kRate) << "no capture";
  tk::Sound().Play(wav.toStdString());
  QTest::qWait(1500);
  rec.terminate();
  rec.waitForFinished(3000);
  raw += rec.readAllStandardOutput();
  daemon.terminate();
  daemon.waitForFinished(3000);
  EXPECT_NEAR(SoundingSeconds(raw), 0.6, 0.05);
}

}  // namespace
