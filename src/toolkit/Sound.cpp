#include "toolkit/Sound.h"

#include <sndfile.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QTimer>
#include <cstring>
#include <QMediaDevices>
#include <memory>

namespace tk {

namespace {

// Longer sounds than this are cut: no media sound is nearly as long.
constexpr sf_count_t kMaxSeconds = 120;
// How long the sink runs on after a sound's end before it is stopped.
constexpr int kTailMs = 500;
// The sink's buffer: how long an old sound can go on after a new one starts.
constexpr double kBufferSeconds = 0.06;
constexpr double kLeadSeconds = 0.03;

// The samples of one sound, then silence for as long as the sink asks: the
// sink never runs dry (running dry drops what it still holds), and a timer
// stops it once the real end has surely been heard.
class SoundSource : public QIODevice {
 public:
  // The sound starts after lead bytes of silence.
  void SetData(QByteArray data, qint64 lead = 0) {
    data_ = std::move(data);
    pos_ = -lead;
  }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override { return 1 << 20; }

 protected:
  qint64 readData(char* out, qint64 max) override {
    max &= ~qint64(3);  // whole frames
    memset(out, 0, static_cast<size_t>(max));
    qint64 at = 0;
    if (pos_ < 0) {  // still in the lead-in
      at = std::min(max, -pos_);
      pos_ += at;
    }
    const qint64 n = std::min<qint64>(max - at, data_.size() - pos_);
    if (n > 0) {
      memcpy(out + at, data_.constData() + pos_, static_cast<size_t>(n));
      pos_ += n;
    }
    return max;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray data_;
  qint64 pos_ = 0;
};

// One audio sink that keeps running while sounds follow each other: a new
// sound replaces the samples its source hands out, so it cuts the old one off
// within the sink's short buffer. (Stopping a sink and starting it again, or
// a new one at once, can leave the new stream silent.) Once a sound has ended
// the sink is closed, so an idle program costs nothing; the next sound opens
// a new one.
class QtSoundPlayer : public SoundPlayer {
 public:
  QtSoundPlayer() {
    stopper_.setSingleShot(true);
    QObject::connect(&stopper_, &QTimer::timeout, [this] { sink_.reset(); });
  }
  void Play(const std::string& path) override {
    WaveData w = DecodeWave(path);
    if (w.samples.empty()) {
      source_.SetData(QByteArray());  // silence cuts the old sound off too
      return;
    }
    if (!deviceChecked_) {
      deviceChecked_ = true;
      device_ = QMediaDevices::defaultAudioOutput();
    }
    if (device_.isNull()) return;
    QAudioFormat fmt;
    fmt.setSampleRate(w.sampleRate);
    fmt.setChannelCount(w.channels);
    fmt.setSampleFormat(QAudioFormat::Int16);
    const bool running = sink_ && sink_->format() == fmt &&
                         (sink_->state() == QAudio::ActiveState ||
                          sink_->state() == QAudio::IdleState);
    // A new stream may drop its very first samples: it starts on silence.
    const qint64 frameBytes = w.channels * static_cast<qint64>(sizeof(short));
    source_.SetData(QByteArray(reinterpret_cast<const char*>(w.samples.data()),
                               static_cast<qsizetype>(w.samples.size() * sizeof(short))),
                    running ? 0 : static_cast<qint64>(w.sampleRate * kLeadSeconds) * frameBytes);
    if (!running) {
      sink_.reset();
      sink_ = std::make_unique<QAudioSink>(device_, fmt);
      sink_->setBufferSize(static_cast<qsizetype>(w.sampleRate * w.channels * sizeof(short) *
                                                  kBufferSeconds));
      if (!source_.isOpen()) source_.open(QIODevice::ReadOnly);
      sink_->start(&source_);
    }
    const double seconds = double(w.samples.size()) / w.channels / w.sampleRate;
    stopper_.start(static_cast<int>(seconds * 1000 + kTailMs));
  }

 private:
  bool deviceChecked_ = false;
  QAudioDevice device_;
  std::unique_ptr<QAudioSink> sink_;
  SoundSource source_;
  QTimer stopper_;
};

SoundPlayer* g_override = nullptr;

}  // namespace

WaveData DecodeWave(const std::string& path) {
  WaveData w;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return w;
  if (info.channels >= 1 && info.channels <= 2 && info.samplerate >= 4000 &&
      info.samplerate <= 192000 && info.frames > 0) {
    const sf_count_t frames = std::min<sf_count_t>(info.frames, kMaxSeconds * info.samplerate);
    w.samples.resize(static_cast<size_t>(frames * info.channels));
    const sf_count_t got = sf_readf_short(f, w.samples.data(), frames);
    w.samples.resize(static_cast<size_t>(std::max<sf_count_t>(0, got) * info.channels));
    w.sampleRate = info.samplerate;
    w.channels = info.channels;
  }
  sf_close(f);
  return w;
}

SoundPlayer& Sound() {
  if (g_override) return *g_override;
  // Never destroyed: the audio back end must not outlive the application object.
  static QtSoundPlayer* player = new QtSoundPlayer;
  return *player;
}

void SetSoundPlayer(SoundPlayer* player) { g_override = player; }

}  // namespace tk
