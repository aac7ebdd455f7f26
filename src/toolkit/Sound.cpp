#include "toolkit/Sound.h"

#include <sndfile.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>
#include <memory>

namespace tk {

namespace {

// Longer sounds than this are cut: no media sound is nearly as long.
constexpr sf_count_t kMaxSeconds = 120;
// The silence after each sound; the sink is stopped one more such span later.
constexpr int kTailMs = 250;

// One audio sink, stopped and started again with each new sound: the new
// sound cuts the old one off at once. Its samples are followed by a short
// silence, since a sink that runs dry drops what it still holds, and it is
// stopped once the sound is over, so an idle program runs no stream.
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
    const qint64 frameBytes = w.channels * static_cast<qint64>(sizeof(short));
    data_ = QByteArray(reinterpret_cast<const char*>(w.samples.data()),
                       static_cast<qsizetype>(w.samples.size() * sizeof(short)));
    data_.append(
        QByteArray(static_cast<qsizetype>(w.sampleRate * kTailMs / 1000 * frameBytes), '\0'));
    buffer_.close();
    buffer_.setData(data_);
    buffer_.open(QIODevice::ReadOnly);
    sink_->start(&buffer_);
    const double seconds = double(w.samples.size()) / w.channels / w.sampleRate;
    stopper_.start(static_cast<int>(seconds * 1000 + 2 * kTailMs));
  }

 private:
  bool deviceChecked_ = false;
  QAudioDevice device_;
  std::unique_ptr<QAudioSink> sink_;
  QByteArray data_;
  QBuffer buffer_;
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

void SetSoundPlayer(SoundPlayer* player) {
  g_override = player;
}

}  // namespace tk
