#include <gtest/gtest.h>
#include <sndfile.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <random>
#include <string>

#include "toolkit/Sound.h"

namespace {

// The monitor is recorded at this rate, mono.
constexpr int kRate = 22050;
// The recording is read in windows of 5 ms.
constexpr int kWindowMs = 5;
constexpr double kAmplitude = 12000;
// What the null sink's monitor loses of every sound, measured the same with
// the sound server's own player.
constexpr int kMonitorLossMs = 10;
// Silences shorter than this inside a stretch are gaps, not ends.
constexpr int kGapMs = 30;

void WriteTone(const QString& path, double seconds, double hz, int rate = kRate, int channels = 1) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  const auto frames = static_cast<size_t>(seconds * rate);
  std::vector<short> s(frames * channels);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[i * channels + c] = static_cast<short>(kAmplitude * std::sin(2 * M_PI * hz * i / rate));
  sf_writef_short(f, s.data(), static_cast<sf_count_t>(frames));
  sf_close(f);
}

// One stretch of the recording: a low ('L', under 800 Hz) or high ('H') tone.
struct Stretch {
  char kind;
  int startMs, lengthMs;
  double rms;
};

std::vector<Stretch> Stretches(const QByteArray& raw) {
  const auto* s = reinterpret_cast<const short*>(raw.constData());
  const qsizetype n = raw.size() / 2, win = kRate * kWindowMs / 1000;
  std::vector<Stretch> out;
  std::vector<std::pair<double, qsizetype>> energy;
  char previous = '.';
  for (qsizetype w = 0; w + win <= n; w += win) {
    int peak = 0, crossings = 0;
    for (qsizetype i = w; i < w + win; ++i) {
      peak = std::max(peak, std::abs(int(s[i])));
      if (i > w && (s[i] < 0) != (s[i - 1] < 0)) ++crossings;
    }
    const char kind = peak < 2000 ? '.' : crossings * 1000 / kWindowMs / 2 < 800 ? 'L' : 'H';
    const int ms = static_cast<int>(w * 1000 / kRate);
    if (kind != '.' && kind != previous) {
      out.push_back({kind, ms, 0, 0});
      energy.push_back({0, 0});
    }
    previous = kind;
    if (kind == '.') continue;
    out.back().lengthMs = ms + kWindowMs - out.back().startMs;
    for (qsizetype i = w; i < w + win; ++i) energy.back().first += double(s[i]) * s[i];
    energy.back().second += win;
  }
  for (size_t i = 0; i < out.size(); ++i)
    out[i].rms = std::sqrt(energy[i].first / double(energy[i].second));
  // A window astride a tone's edge can be taken for the other tone: it joins
  // the stretch it touches (to the millisecond, which windows round to).
  std::vector<Stretch> joined;
  for (size_t i = 0; i < out.size(); ++i) {
    const Stretch& st = out[i];
    const bool edge = st.lengthMs <= kWindowMs;
    const int gap =
        joined.empty() ? 0 : st.startMs - joined.back().startMs - joined.back().lengthMs;
    // A loaded server may leave a short gap inside a sound: it is one sound.
    if (!joined.empty() && joined.back().kind == st.kind && gap > 1 && gap < kGapMs) {
      joined.back().lengthMs = st.startMs + st.lengthMs - joined.back().startMs;
    } else if (edge && !joined.empty() && std::abs(gap) <= 1) {
      joined.back().lengthMs += st.lengthMs;
    } else if (edge && i + 1 < out.size() &&
               std::abs(out[i + 1].startMs - st.startMs - st.lengthMs) <= 1) {
      out[i + 1].startMs = st.startMs;
      out[i + 1].lengthMs += st.lengthMs;
    } else {
      joined.push_back(st);
    }
  }
  return joined;
}

std::string Describe(const std::vector<Stretch>& v) {
  std::string d;
  for (const Stretch& s : v)
    d += std::string(1, s.kind) + "@" + std::to_string(s.startMs) + "+" +
         std::to_string(s.lengthMs) + " ";
  return d;
}

// Lets the event loop run until the player has finished, then `ms` more.
void WaitIdleThen(int ms) {
  for (int i = 0; i < 1000 && tk::SoundPlaying(); ++i) QTest::qWait(5);
  QTest::qWait(ms);
}

// A PulseAudio daemon with a null sink, run as an ordinary process (the
// player keeps its connection to the server), and captures of its monitor.
class NullSink : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!dir_) Prepare();
    if (why_.empty() && (!daemon_ || daemon_->state() != QProcess::Running)) StartDaemon();
    if (!why_.empty()) GTEST_SKIP() << why_;
  }
  void TearDown() override { qunsetenv("PULSE_LATENCY_MSEC"); }
  static void TearDownTestSuite() {
    StopDaemon();
    delete dir_;
    dir_ = nullptr;
  }
  static void Prepare() {
    pulse_ = QStandardPaths::findExecutable("pulseaudio");
    parec_ = QStandardPaths::findExecutable("parec");
    if (pulse_.isEmpty() || parec_.isEmpty()) {
      why_ = "pulseaudio or parec missing";
      return;
    }
    dir_ = new QTemporaryDir;
    QDir(dir_->path()).mkpath("run");
    QFile::setPermissions(dir_->filePath("run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir_->filePath("run").toLocal8Bit());
    qputenv("HOME", dir_->path().toLocal8Bit());
    qputenv("PULSE_SERVER", ("unix:" + Socket()).toLocal8Bit());
  }
  static QString Socket() { return dir_->filePath("run/native"); }
  static void StartDaemon() {
    delete daemon_;
    daemon_ = new QProcess;
    daemon_->start(pulse_,
                   {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-L",
                    "module-null-sink sink_name=zk rate=22050 channels=1", "-L",
                    "module-native-protocol-unix socket=" + Socket() + " auth-anonymous=1"});
    bool ready = false;
    for (int i = 0; i < 50 && !ready; ++i) {
      QTest::qWait(100);
      ready = QFile::exists(Socket());
    }
    if (!ready) {
      why_ = "no sound server: " + daemon_->readAllStandardError().toStdString();
      return;
    }
    // An idle null sink starts its first stream up to its longest latency
    // late; a silent sound wakes it.
    const QString silence = dir_->filePath("silence.wav");
    WriteTone(silence, 0.05, 0);
    tk::Sound().Play(silence.toStdString());
    WaitIdleThen(0);
  }
  static void StopDaemon() {
    if (!daemon_) return;
    daemon_->kill();
    daemon_->waitForFinished(3000);
    delete daemon_;
    daemon_ = nullptr;
    QFile::remove(Socket());
  }

  // The sink's monitor, from Start to Stop.
  class Recorder {
   public:
    bool Start() {
      proc_.start(parec_, {"--device=zk.monitor", "--format=s16le", "--rate=22050", "--channels=1",
                           "--latency-msec=20"});
      if (!proc_.waitForStarted(5000)) return false;
      // Live once the monitor has delivered a second of data (it may start
      // with a burst of what it had buffered).
      for (int i = 0; i < 100 && raw_.size() < 2 * kRate; ++i) {
        QTest::qWait(50);
        raw_ += proc_.readAllStandardOutput();
      }
      QTest::qWait(200);
      return raw_.size() >= 2 * kRate;
    }
    std::vector<Stretch> Stop() {
      proc_.terminate();
      proc_.waitForFinished(3000);
      raw_ += proc_.readAllStandardOutput();
      return Stretches(raw_);
    }

   private:
    QProcess proc_;
    QByteArray raw_;
  };

  QString Tone(const QString& name, double seconds, double hz, int rate = kRate, int channels = 1) {
    const QString path = dir_->filePath(name);
    WriteTone(path, seconds, hz, rate, channels);
    return path;
  }
  // Every stretch is one of the expected lengths, in order, and as loud as
  // the file (a sine of kAmplitude).
  static void ExpectWhole(const std::vector<Stretch>& got, const std::vector<int>& lengthsMs) {
    ASSERT_EQ(got.size(), lengthsMs.size()) << Describe(got);
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_GE(got[i].lengthMs, lengthsMs[i] - kMonitorLossMs - 12)
          << "stretch " << i << ": " << Describe(got);
      // longer only by a short gap, as a loaded server may leave
      EXPECT_LE(got[i].lengthMs, lengthsMs[i] + 20) << "stretch " << i << ": " << Describe(got);
      EXPECT_NEAR(20 * std::log10(got[i].rms / (kAmplitude / std::sqrt(2.0))), 0, 1.0)
          << "stretch " << i << ": " << Describe(got);
    }
  }
  static int SinkInputs() {
    QProcess p;
    p.start("pactl", {"list", "short", "sink-inputs"});
    p.waitForFinished(5000);
    return static_cast<int>(p.readAllStandardOutput().count('\n'));
  }

  static inline QTemporaryDir* dir_ = nullptr;
  static inline QProcess* daemon_ = nullptr;
  static inline QString pulse_, parec_;
  static inline std::string why_;
};

// One capture only: a second capture started soon after the first can miss
// its opening.
TEST_F(NullSink, SoundsPlayWholeAndANewOneCutsTheOldOneOff) {
  const QString low = Tone("low.wav", 0.6, 300), high = Tone("high.wav", 0.5, 1500);
  Recorder rec;
  ASSERT_TRUE(rec.Start());
  tk::Sound().Play(low.toStdString());
  QTest::qWait(300);
  tk::Sound().Play(high.toStdString());
  WaitIdleThen(300);
  tk::Sound().Play(low.toStdString());
  WaitIdleThen(300);
  const auto got = rec.Stop();
  // low cut after about 0.3 s (plus the server's short buffer), high whole, low whole
  ASSERT_EQ(got.size(), 3u) << Describe(got);
  EXPECT_EQ(got[0].kind, 'L');
  EXPECT_NEAR(got[0].lengthMs, 330, 60) << Describe(got);
  EXPECT_EQ(got[1].kind, 'H');
  ExpectWhole({got[1], got[2]}, {500, 600});
}

// A sound player that reuses its output can fall silent after a few sounds;
// fifty in a row must all be heard whole, and nothing plays on once they end.
TEST_F(NullSink, FiftySoundsInARowAreEachHeardWhole) {
  const QString low = Tone("row_low.wav", 0.2, 300), high = Tone("row_high.wav", 0.15, 1500);
  Recorder rec;
  ASSERT_TRUE(rec.Start());
  std::vector<int> lengths;
  for (int i = 0; i < 50; ++i) {
    tk::Sound().Play((i % 2 ? high : low).toStdString());
    lengths.push_back(i % 2 ? 150 : 200);
    WaitIdleThen(60);
  }
  ExpectWhole(rec.Stop(), lengths);
  EXPECT_EQ(SinkInputs(), 0) << "a stream is left open when nothing plays";
}

// A new sound cuts the old one wherever it is, and is itself heard whole.
TEST_F(NullSink, ASoundCutAtAnyPointLeavesTheNextWhole) {
  const QString low = Tone("cut_low.wav", 0.8, 300), high = Tone("cut_high.wav", 0.3, 1500);
  std::mt19937 random(7);
  std::vector<int> cuts;
  Recorder rec;
  ASSERT_TRUE(rec.Start());
  for (int i = 0; i < 8; ++i) {
    cuts.push_back(std::uniform_int_distribution<int>(20, 600)(random));
    tk::Sound().Play(low.toStdString());
    QTest::qWait(cuts.back());
    tk::Sound().Play(high.toStdString());
    WaitIdleThen(100);
  }
  const auto got = rec.Stop();
  std::vector<Stretch> highs;
  for (const Stretch& s : got) {
    if (s.kind == 'H') highs.push_back(s);
    // the cut is immediate: never much more of the old sound than was asked for
    else
      EXPECT_LE(s.lengthMs, 800 - 100) << Describe(got);
  }
  ExpectWhole(highs, std::vector<int>(8, 300));
}

// Files of other rates and channel counts play whole one after another.
TEST_F(NullSink, MixedFormatsPlayWhole) {
  const std::vector<std::pair<int, int>> formats = {{8000, 1},  {22050, 2}, {44100, 1}, {48000, 2},
                                                    {11025, 1}, {22050, 1}, {44100, 2}};
  std::vector<QString> files;
  for (auto [rate, channels] : formats)
    files.push_back(
        Tone(QString("mix_%1_%2.wav").arg(rate).arg(channels), 0.25, 400, rate, channels));
  Recorder rec;
  ASSERT_TRUE(rec.Start());
  for (const QString& f : files) {
    tk::Sound().Play(f.toStdString());
    WaitIdleThen(100);
  }
  ExpectWhole(rec.Stop(), std::vector<int>(files.size(), 250));
}

// With a long way from the program to the speaker, endings are still heard
// whole, and a new sound still cuts the old one at once.
TEST_F(NullSink, EndingsStayWholeWithALargeLatency) {
  const QString low = Tone("lat_low.wav", 0.5, 300), high = Tone("lat_high.wav", 0.4, 1500);
  Recorder rec;
  ASSERT_TRUE(rec.Start());
  // Read by the sound library as each stream opens; the recorder keeps its own.
  qputenv("PULSE_LATENCY_MSEC", "1000");
  for (int i = 0; i < 3; ++i) {
    tk::Sound().Play(low.toStdString());
    WaitIdleThen(100);
  }
  tk::Sound().Play(low.toStdString());
  QTest::qWait(250);
  tk::Sound().Play(high.toStdString());
  WaitIdleThen(100);
  const auto got = rec.Stop();
  // The cut sound may not have reached the speaker at all: what did is less
  // than was asked for.
  ASSERT_GE(got.size(), 4u) << Describe(got);
  ASSERT_LE(got.size(), 5u) << Describe(got);
  ExpectWhole({got[0], got[1], got[2], got.back()}, {500, 500, 500, 400});
  if (got.size() == 5) {
    EXPECT_LT(got[3].lengthMs, 500 - 50) << Describe(got);
  }
}

// The sound server going away neither stops nor hangs the program, and once
// it is back, so is the sound.
TEST_F(NullSink, SoundComesBackAfterTheServerRestarts) {
  const QString tone = Tone("restart.wav", 0.3, 300);
  {
    Recorder rec;
    ASSERT_TRUE(rec.Start());
    tk::Sound().Play(tone.toStdString());
    QTest::qWait(100);
    StopDaemon();
    rec.Stop();
  }
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < 3; ++i) {
    tk::Sound().Play(tone.toStdString());
    QTest::qWait(50);
  }
  EXPECT_LT(t.elapsed(), 2000) << "playing without a server waits";
  WaitIdleThen(0);
  EXPECT_FALSE(tk::SoundPlaying());
  StartDaemon();
  ASSERT_TRUE(why_.empty()) << why_;
  Recorder rec;
  ASSERT_TRUE(rec.Start());
  tk::Sound().Play(tone.toStdString());
  WaitIdleThen(100);
  tk::Sound().Play(tone.toStdString());
  WaitIdleThen(100);
  ExpectWhole(rec.Stop(), {300, 300});
}

}  // namespace
