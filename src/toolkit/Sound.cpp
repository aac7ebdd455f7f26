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

// The samples of one sound, then silence for as long as the sink asks: the
// sink never runs dry (running dry drops what it still holds), and a timer
// stops it once the real end has surely been heard.
class SoundSource : public QIODevice {
 public:
  void SetData(QByteArray data) {
    data_ = std::move(data);
    pos_ = 0;
  }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override { return 1 << 20; }

 protected:
  qint64 readData(char* out, qint64 max) override {
    max &= ~qint64(3);  // whole frames
    const qint64 n = std::min<qint64>(max, data_.size() - pos_);
    if (n > 0) {
      memcpy(out, data_.constData() + pos_, static_cast<size_t>(n));
      pos_ += n;
    }
    if (max > n) memset(out + std::max<qint64>(n, 0), 0, static_cast<size_t>(max - std::max<qint64>(n, 0)));
    return max;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray data_;
  qint64 pos_ = 0;
};

// One audio sink, stopped and started again with each new sound: the sound
// plays whole and a new one cuts it off at once.
class QtSoundPlayer : public SoundPlayer {
 public:
  QtSoundPlayer() {
    stopper_.setSingleShot(true);
    QObject::connect(&stopper_, &QTimer::timeout, [this] {
      if (sink_) sink_->stop();
    });
  }
  void Play(const std::string& path) override {
    stopper_.stop();
    if (sink_) sink_->stop();
    WaveData w = DecodeWave(path);
    if (w.samples.empty()) return;
    if (!deviceChecked_) {
      deviceChecked_ = true;
      device_ = QMediaDevices::defaultAudioOutput();
    }
    if (device_.isNull()) return;
    QAudioFormat fmt;
    fmt.setSampleRate(w.sampleRate);
    fmt.setChannelCount(w.channels);
    fmt.setSampleFormat(QAudioFormat::Int16);
    if (!sink_ || sink_->format() != fmt) {
      sink_.reset();
      sink_ = std::make_unique<QAudioSink>(device_, fmt);
    }
    const double seconds = double(w.samples.size()) / w.channels / w.sampleRate;
    source_.close();
    source_.SetData(QByteArray(reinterpret_cast<const char*>(w.samples.data()),
                               static_cast<qsizetype>(w.samples.size() * sizeof(short))));
    source_.open(QIODevice::ReadOnly);
    sink_->start(&source_);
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
