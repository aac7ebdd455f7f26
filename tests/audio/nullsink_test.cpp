#include <gtest/gtest.h>
#include <sndfile.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <string>

#include "toolkit/Sound.h"

namespace {

constexpr int kRate = 22050;

void WriteTone(const QString& path, double seconds, double hz) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  std::vector<short> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<short>(12000 * std::sin(2 * M_PI * hz * i / kRate));
  sf_write_short(f, s.data(), static_cast<sf_count_t>(s.size()));
  sf_close(f);
}

// The recording as one letter per 10 ms: '.' silence, 'L' a low tone, 'H' a
// high one (told apart by zero crossings), with the silence around trimmed.
std::string Timeline(const QByteArray& raw) {
  const auto* s = reinterpret_cast<const short*>(raw.constData());
  const qsizetype n = raw.size() / 2, win = kRate / 100;
  std::string out;
  for (qsizetype w = 0; w + win <= n; w += win) {
    int peak = 0, crossings = 0;
    for (qsizetype i = w; i < w + win; ++i) {
      peak = std::max(peak, std::abs(int(s[i])));
      if (i > w && (s[i] < 0) != (s[i - 1] < 0)) ++crossings;
    }
    out += peak < 2000 ? '.' : crossings * 50 < 1000 ? 'L' : 'H';
  }
  const auto first = out.find_first_not_of('.'), last = out.find_last_not_of('.');
  return first == std::string::npos ? "" : out.substr(first, last - first + 1);
}

// A PulseAudio daemon with a null sink, run as an ordinary process for the
// whole suite (the player keeps its connection to the server), and a capture
// of the sink's monitor.
class NullSink : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!daemon_) StartDaemon();
    if (!ready_) GTEST_SKIP() << why_;
  }
  static void TearDownTestSuite() {
    if (daemon_) {
      daemon_->terminate();
      daemon_->waitForFinished(3000);
      delete daemon_;
      daemon_ = nullptr;
    }
    delete dir_;
    dir_ = nullptr;
  }
  static void StartDaemon() {
    const QString pulse = QStandardPaths::findExecutable("pulseaudio");
    parec_ = QStandardPaths::findExecutable("parec");
    daemon_ = new QProcess;
    if (pulse.isEmpty() || parec_.isEmpty()) {
      why_ = "pulseaudio or parec missing";
      return;
    }
    dir_ = new QTemporaryDir;
    QDir(dir_->path()).mkpath("run");
    QFile::setPermissions(dir_->filePath("run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir_->filePath("run").toLocal8Bit());
    qputenv("HOME", dir_->path().toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + dir_->filePath("run/native")).toLocal8Bit());
    daemon_->start(pulse, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-L",
                           "module-null-sink sink_name=zk rate=22050 channels=1", "-L",
                           "module-native-protocol-unix socket=" + dir_->filePath("run/native") +
                               " auth-anonymous=1"});
    for (int i = 0; i < 50 && !ready_; ++i) {
      QTest::qWait(100);
      ready_ = QFile::exists(dir_->filePath("run/native"));
    }
    if (!ready_) why_ = daemon_->readAllStandardError().toStdString();
  }
  // Plays each (file, ms to wait after it) in turn and returns the timeline.
  std::string Record(const std::vector<std::pair<QString, int>>& plays) {
    QProcess rec;
    rec.start(parec_, {"--device=zk.monitor", "--format=s16le", "--rate=22050", "--channels=1",
                       "--latency-msec=20"});
    if (!rec.waitForStarted(5000)) return "no parec";
    // The capture is live once the monitor has delivered a second of data
    // (it may start with a burst of what it had buffered).
    QByteArray raw;
    for (int i = 0; i < 100 && raw.size() < 2 * kRate; ++i) {
      QTest::qWait(50);
      raw += rec.readAllStandardOutput();
    }
    if (raw.size() < 2 * kRate) return "no capture";
    QTest::qWait(200);
    for (auto& [file, ms] : plays) {
      tk::Sound().Play(file.toStdString());
      QTest::qWait(ms);
    }
    rec.terminate();
    rec.waitForFinished(3000);
    raw += rec.readAllStandardOutput();
    return Timeline(raw);
  }
  QString Tone(const char* name, double seconds, double hz) {
    const QString path = dir_->filePath(name);
    WriteTone(path, seconds, hz);
    return path;
  }
  static inline QTemporaryDir* dir_ = nullptr;
  static inline QProcess* daemon_ = nullptr;
  static inline QString parec_;
  static inline bool ready_ = false;
  static inline std::string why_;
};

// One capture only: a second capture started soon after the first can miss
// its opening.
TEST_F(NullSink, SoundsPlayWholeAndANewOneCutsTheOldOneOff) {
  const QString low = Tone("low.wav", 0.6, 300), high = Tone("high.wav", 0.5, 1500);
  const std::string t = Record({{low, 300}, {high, 1200}, {low, 1500}});
  // low cut after about 0.3 s (plus the sink's short buffer), high whole,
  // silence, low whole
  const auto firstHigh = t.find('H'), lastHigh = t.rfind('H');
  ASSERT_NE(firstHigh, std::string::npos) << t;
  EXPECT_NEAR(static_cast<double>(firstHigh), 35, 6) << t;
  EXPECT_NEAR(static_cast<double>(lastHigh - firstHigh + 1), 50, 4) << t;
  const std::string tail = t.substr(lastHigh + 1);
  EXPECT_NEAR(static_cast<double>(std::count(tail.begin(), tail.end(), 'L')), 60, 4) << t;
}

}  // namespace
