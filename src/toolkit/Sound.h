#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tk {

// Plays one WAV file at a time: Play returns at once, and a new sound cuts off
// the one still playing. A missing or unplayable file is silence.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void Play(const std::string& path) = 0;
};

SoundPlayer& Sound();
// True while the real player still has a sound to send or to finish playing.
bool SoundPlaying();
// Replaces the player (tests); nullptr goes back to the real one.
void SetSoundPlayer(SoundPlayer* player);

// For tests: remembers every path asked for.
class RecordingSoundPlayer : public SoundPlayer {
 public:
  RecordingSoundPlayer() { SetSoundPlayer(this); }
  ~RecordingSoundPlayer() override { SetSoundPlayer(nullptr); }
  void Play(const std::string& path) override { played.push_back(path); }
  std::vector<std::string> played;
};

// Decoded samples of a WAV file: interleaved 16-bit, or empty when the file
// cannot be read.
struct WaveData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<short> samples;
};
WaveData DecodeWave(const std::string& path);

}  // namespace tk
