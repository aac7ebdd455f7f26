#include "toolkit/Sound.h"

#include <fcntl.h>
#include <pulse/pulseaudio.h>
#include <sndfile.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "toolkit/Files.h"

namespace tk {

namespace {

// Longer sounds than this are cut: no media sound is nearly as long.
constexpr sf_count_t kMaxSeconds = 120;
// What the server holds ahead of the speaker. A sound starts as soon as it is
// sent whatever this is, and a cut takes back what is held, so it can be
// generous: a busy machine then does not starve the speaker.
constexpr pa_usec_t kTargetLatencyUs = 250000;
// How soon to look again at what the speaker has played, when it is not told.
constexpr pa_usec_t kLookAgainUs = 10000;
// Played to the end when this close to it, or when stopped for kStallUs this
// close to it.
constexpr pa_usec_t kEndSlackUs = 5000, kStallSlackUs = 40000, kStallUs = 150000;
// A stream whose end is never reported is closed this long after its length.
constexpr pa_usec_t kGiveUpAfterDrainUs = 3000000;
// A connection that is not ready by then is given up and made again.
constexpr auto kConnectPatience = std::chrono::seconds(5);

using Clock = std::chrono::steady_clock;

// Where a sound server listens: the one the environment names (nullptr then,
// for the client library to take), else the user's socket and the system's.
// Named here, the client library does not make the folders it would look in.
std::string ServerList() {
  const char* named = std::getenv("PULSE_SERVER");
  if (named && *named) return {};
  std::string list;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    list = std::string("unix:") + runtime + "/pulse/native ";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    // Without a runtime folder a server puts its socket below the user's configuration.
    std::string id;
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
      if (ReadPlainFile(file, 64, id) && !id.empty()) break;
    id = id.substr(0, id.find_first_of("\r\n"));
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string base =
        config && *config ? std::string(config) : std::string(home) + "/.config";
    if (!id.empty()) list = "unix:" + base + "/pulse/" + id + "-runtime/native ";
  }
  return list + "unix:/var/run/pulse/native";
}

// The cookie a server may ask for, as a file that is only in memory: the
// user's own when there is one, else none at all (a local server knows its
// clients without). Given this, the client library neither reads nor writes
// a cookie file of its own, nor makes a folder for one.
std::string CookiePath() {
  static const std::string path = [] {
    std::string cookie;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::vector<std::string> places;
    if (config && *config) places.push_back(std::string(config) + "/pulse/cookie");
    if (home && *home) {
      places.push_back(std::string(home) + "/.config/pulse/cookie");
      places.push_back(std::string(home) + "/.pulse-cookie");
    }
    for (const std::string& place : places)
      if (ReadPlainFile(place, 256, cookie) && cookie.size() == 256) break;
    cookie.resize(256, '\0');
    const int fd = ::memfd_create("cookie", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return std::string();
    if (::write(fd, cookie.data(), cookie.size()) != ssize_t(cookie.size())) {
      ::close(fd);
      return std::string();
    }
    ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return "/proc/self/fd/" + std::to_string(fd);
  }();
  return path;
}

// One sound on its way to the server: the samples and how far they are sent.
struct Clip {
  WaveData wave;
  size_t sentBytes = 0;
  size_t Bytes() const { return wave.samples.size() * sizeof(short); }
};

// Each sound is a stream of its own on one connection to the sound server.
// Samples are sent as the server asks for them; once all are sent the stream
// is drained, and it is closed when the server says the speaker has played
// the last sample (closing it sooner takes back what is still buffered, so
// no timer from the start could know when). A new sound closes the old
// stream at once, which cuts it. With no sound there
// is no stream. A connection that fails (the server went away) is made again
// at the next sound. The server's own thread runs every callback; this thread
// only takes its lock for the few calls that start or cut a sound.
class PulseSoundPlayer : public SoundPlayer {
 public:
  void Play(const std::string& path) override {
    WaveData wave = DecodeWave(path);
    if (!loop_ && (wave.samples.empty() || !StartLoop())) return;
    pa_threaded_mainloop_lock(loop_);
    Cut();
    if (!wave.samples.empty()) {
      pending_ = std::make_unique<Clip>();
      pending_->wave = std::move(wave);
      if (EnsureContext() && pa_context_get_state(context_) == PA_CONTEXT_READY) StartPending();
    }
    pa_threaded_mainloop_unlock(loop_);
  }

  bool Playing() {
    if (!loop_) return false;
    pa_threaded_mainloop_lock(loop_);
    const bool busy = stream_ || pending_;
    pa_threaded_mainloop_unlock(loop_);
    return busy;
  }

 private:
  bool StartLoop() {
    loop_ = pa_threaded_mainloop_new();
    if (loop_ && pa_threaded_mainloop_start(loop_) == 0) return true;
    if (loop_) pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    return false;
  }

  // A connection that is ready or on its way; false when none can be begun.
  bool EnsureContext() {
    if (context_) {
      const pa_context_state_t state = pa_context_get_state(context_);
      const bool stuck =
          !PA_CONTEXT_IS_GOOD(state) ||
          (state != PA_CONTEXT_READY && Clock::now() - connectStarted_ > kConnectPatience);
      if (!stuck) return true;
      DropContext();
    }
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Zorvik");
    if (!context_) return false;
    pa_context_set_state_callback(context_, &PulseSoundPlayer::OnContextState, this);
    connectStarted_ = Clock::now();
    const std::string cookie = CookiePath();
    if (!cookie.empty()) pa_context_load_cookie_from_file(context_, cookie.c_str());
    const std::string servers = ServerList();
    if (pa_context_connect(context_, servers.empty() ? nullptr : servers.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      SayNoServer();
      DropContext();
      return false;
    }
    return true;
  }

  // Once for each time the server is not there, not once for each sound.
  void SayNoServer() {
    if (saidNoServer_) return;
    saidNoServer_ = true;
    std::fprintf(stderr, "zorvik: no sound server; playing silently until there is one\n");
  }

  void DropContext() {
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }

  static void OnContextState(pa_context* c, void* self) {
    auto* p = static_cast<PulseSoundPlayer*>(self);
    const pa_context_state_t state = pa_context_get_state(c);
    if (state == PA_CONTEXT_READY) {
      p->saidNoServer_ = false;
      if (p->pending_) p->StartPending();
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
      p->SayNoServer();
      // The server is gone: what was playing is lost with it; the next sound
      // connects again.
      p->Cut();
    }
  }

  void StartPending() {
    const WaveData& w = pending_->wave;
    pa_sample_spec spec{PA_SAMPLE_S16NE, static_cast<uint32_t>(w.sampleRate),
                        static_cast<uint8_t>(w.channels)};
    pa_stream* s = pa_stream_new(context_, "sound", &spec, nullptr);
    if (!s) {
      pending_.reset();
      return;
    }
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kTargetLatencyUs, &spec));
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    stream_ = s;
    clip_ = std::move(pending_);
    pa_stream_set_write_callback(s, &PulseSoundPlayer::OnWritable, this);
    pa_stream_set_state_callback(s, &PulseSoundPlayer::OnStreamState, this);
    if (pa_stream_connect_playback(s, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) <
        0)
      Cut();
  }

  static void OnWritable(pa_stream* s, size_t wanted, void* self) {
    auto* p = static_cast<PulseSoundPlayer*>(self);
    if (s != p->stream_ || !p->clip_) return;
    Clip& clip = *p->clip_;
    const size_t n = std::min(wanted, clip.Bytes() - clip.sentBytes);
    if (n > 0) {
      const auto* bytes = reinterpret_cast<const char*>(clip.wave.samples.data());
      pa_stream_write(s, bytes + clip.sentBytes, n, nullptr, 0, PA_SEEK_RELATIVE);
      clip.sentBytes += n;
    }
    if (clip.sentBytes == clip.Bytes() && !p->drain_) {
      pa_stream_set_write_callback(s, nullptr, nullptr);
      p->drain_ = pa_stream_drain(s, &PulseSoundPlayer::OnDrained, p);
    }
  }

  // The server has all the samples; the speaker may not have played them yet.
  static void OnDrained(pa_stream* s, int /*success*/, void* self) {
    auto* p = static_cast<PulseSoundPlayer*>(self);
    if (s != p->stream_) return;
    pa_operation_unref(p->drain_);
    p->drain_ = nullptr;
    p->drainedAt_ = p->lastPlayedAt_ = pa_rtclock_now();
    p->lastPlayed_ = 0;
    p->AskPlayed();
  }

  void AskPlayed() {
    if (timing_) pa_operation_unref(timing_);
    timing_ = pa_stream_update_timing_info(stream_, &PulseSoundPlayer::OnTiming, this);
    if (!timing_) Cut();
  }

  // Closes the stream once the speaker has played the last sample, or looks
  // again when it should have.
  static void OnTiming(pa_stream* s, int success, void* self) {
    auto* p = static_cast<PulseSoundPlayer*>(self);
    if (s != p->stream_) return;
    const pa_usec_t length = pa_bytes_to_usec(p->clip_->Bytes(), pa_stream_get_sample_spec(s));
    pa_usec_t played = 0;
    const bool known = success && pa_stream_get_time(s, &played) == 0;
    const pa_usec_t now = pa_rtclock_now();
    if (known && played != p->lastPlayed_) {
      p->lastPlayed_ = played;
      p->lastPlayedAt_ = now;
    }
    // The server's position can stop a few samples short of the end.
    const bool atEnd = known && played + kEndSlackUs >= length;
    const bool stoppedNearEnd =
        known && played + kStallSlackUs >= length && now - p->lastPlayedAt_ > kStallUs;
    if (atEnd || stoppedNearEnd || now - p->drainedAt_ > kGiveUpAfterDrainUs + length) {
      p->Cut();
      return;
    }
    const pa_usec_t wait =
        std::clamp<pa_usec_t>(known ? length - played : kLookAgainUs, kLookAgainUs, 500000);
    if (p->endTimer_) {
      pa_context_rttime_restart(p->context_, p->endTimer_, now + wait);
    } else {
      p->endTimer_ =
          pa_context_rttime_new(p->context_, now + wait, &PulseSoundPlayer::OnEndTimer, p);
    }
  }

  static void OnEndTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    auto* p = static_cast<PulseSoundPlayer*>(self);
    if (p->stream_) p->AskPlayed();
  }

  static void OnStreamState(pa_stream* s, void* self) {
    auto* p = static_cast<PulseSoundPlayer*>(self);
    if (s == p->stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(s))) p->Cut();
  }

  // Ends the sound now, wherever it is; called with the loop's lock held.
  void Cut() {
    pending_.reset();
    for (pa_operation** op : {&drain_, &timing_}) {
      if (!*op) continue;
      pa_operation_cancel(*op);
      pa_operation_unref(*op);
      *op = nullptr;
    }
    if (endTimer_) {
      pa_threaded_mainloop_get_api(loop_)->time_free(endTimer_);
      endTimer_ = nullptr;
    }
    if (stream_) {
      pa_stream_set_write_callback(stream_, nullptr, nullptr);
      Close(stream_);
      stream_ = nullptr;
    }
    clip_.reset();
  }

  // The client library refuses to disconnect a stream the server has not
  // acknowledged yet, and the server would then keep it open on the sink for
  // the rest of the run: such a stream is kept until the answer comes, and
  // closed then.
  void Close(pa_stream* s) {
    const pa_stream_state_t state = pa_stream_get_state(s);
    if (state == PA_STREAM_CREATING) {
      pa_stream_set_state_callback(s, &PulseSoundPlayer::OnClosingState, this);
      closing_.push_back(s);
      return;
    }
    pa_stream_set_state_callback(s, nullptr, nullptr);
    if (state == PA_STREAM_READY) pa_stream_disconnect(s);
    pa_stream_unref(s);
  }

  static void OnClosingState(pa_stream* s, void* self) {
    auto* p = static_cast<PulseSoundPlayer*>(self);
    if (pa_stream_get_state(s) == PA_STREAM_CREATING) return;
    const auto it = std::find(p->closing_.begin(), p->closing_.end(), s);
    if (it == p->closing_.end()) return;
    p->closing_.erase(it);
    p->Close(s);
  }

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  Clock::time_point connectStarted_;
  bool saidNoServer_ = false;
  // The sound being sent and played, and its stream.
  std::unique_ptr<Clip> clip_;
  pa_stream* stream_ = nullptr;
  pa_operation* drain_ = nullptr;
  // After the drain: when it came, the question of how much is played, and
  // the timer that asks it again.
  pa_usec_t drainedAt_ = 0, lastPlayed_ = 0, lastPlayedAt_ = 0;
  pa_operation* timing_ = nullptr;
  pa_time_event* endTimer_ = nullptr;
  // A sound waiting for the connection to become ready.
  std::unique_ptr<Clip> pending_;
  // Cut streams waiting for the server's answer before they can be closed.
  std::vector<pa_stream*> closing_;
};

PulseSoundPlayer& RealPlayer() {
  // Never destroyed: the sound server's thread may still run at exit.
  static PulseSoundPlayer* player = new PulseSoundPlayer;
  return *player;
}

SoundPlayer* g_override = nullptr;

}  // namespace

// Read as floats, whatever the file holds: a file of floats read straight as
// integers would come out at a 32767th of its loudness.
WaveData DecodeWave(const std::string& path) {
  WaveData w;
  const int fd = OpenMediaFile(path);
  if (fd < 0) return w;
  SF_INFO info{};
  // The library closes the descriptor itself when it cannot open the file, so
  // it owns it either way: closed again here, the number might already be
  // another thread's file.
  SNDFILE* f = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
  if (!f) return w;
  if (info.channels >= 1 && info.channels <= 2 && info.samplerate >= 4000 &&
      info.samplerate <= 192000 && info.frames > 0) {
    const sf_count_t frames = std::min<sf_count_t>(info.frames, kMaxSeconds * info.samplerate);
    w.samples.reserve(static_cast<size_t>(frames * info.channels));
    std::vector<float> chunk(4096 * static_cast<size_t>(info.channels));
    for (sf_count_t left = frames; left > 0;) {
      const sf_count_t got = sf_readf_float(f, chunk.data(), std::min<sf_count_t>(left, 4096));
      if (got <= 0) break;
      for (sf_count_t i = 0; i < got * info.channels; ++i)
        w.samples.push_back(static_cast<short>(
            std::lrint(std::clamp(chunk[static_cast<size_t>(i)] * 32768.0f, -32768.0f, 32767.0f))));
      left -= got;
    }
    w.sampleRate = info.samplerate;
    w.channels = info.channels;
  }
  sf_close(f);
  return w;
}

SoundPlayer& Sound() {
  if (g_override) return *g_override;
  return RealPlayer();
}

bool SoundPlaying() {
  return RealPlayer().Playing();
}

void SetSoundPlayer(SoundPlayer* player) {
  g_override = player;
}

}  // namespace tk
