// Every stream the player opens is closed again, wherever a new sound cuts
// it: before the server has acknowledged it, while it is sent, while it
// drains. On both sound servers a desktop runs.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

#include "support/SoundServer.h"
#include "toolkit/Sound.h"

namespace {

using testsupport::PrivateSoundServer;
using testsupport::ServerKind;

void WriteTone(const QString& path, double seconds, double hz) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  std::vector<short> s(static_cast<size_t>(seconds * info.samplerate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<short>(8000 * std::sin(2 * M_PI * hz * i / info.samplerate));
  sf_writef_short(f, s.data(), static_cast<sf_count_t>(s.size()));
  sf_close(f);
}

void WaitIdle(int ms) {
  for (int i = 0; i < ms / 5 && tk::SoundPlaying(); ++i) QTest::qWait(5);
}

// Polls until the server has let every stream go, for up to five seconds.
int SinkInputsOnceSettled(const PrivateSoundServer& server) {
  int n = server.SinkInputs();
  for (int i = 0; i < 100 && n != 0; ++i) {
    QTest::qWait(50);
    n = server.SinkInputs();
  }
  return n;
}

class Streams : public ::testing::TestWithParam<ServerKind> {};

// ZORVIK_SOUND_CUTS sets how many sounds are cut (thousands for a long run).
TEST_P(Streams, SoundsCutAtRandomPointsLeaveNoStreamOpen) {
  PrivateSoundServer server(GetParam());
  if (!server.Start()) {
    if (server.missing()) GTEST_SKIP() << server.why();
    FAIL() << server.why();
  }
  QTemporaryDir dir;
  const QString tap = dir.filePath("tap.wav"), tone = dir.filePath("tone.wav");
  WriteTone(tap, 0.012, 2000);
  WriteTone(tone, 0.4, 400);
  // The first sound after a change of server may go to the old connection.
  tk::Sound().Play(tone.toStdString());
  WaitIdle(3000);

  bool ok = false;
  const int cuts = qEnvironmentVariableIntValue("ZORVIK_SOUND_CUTS", &ok);
  const int count = ok && cuts > 0 ? cuts : 400;
  std::mt19937 random(28);
  auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  int most = 0;
  for (int i = 0; i < count; ++i) {
    tk::Sound().Play((roll(0, 2) ? tap : tone).toStdString());
    // Most cuts come within the first milliseconds, before the server has
    // answered; the rest while the sound is sent, drains or plays.
    const int kind = roll(0, 9);
    const int us = kind < 6 ? roll(0, 3000) : kind < 9 ? roll(3000, 30000) : roll(30000, 300000);
    std::this_thread::sleep_for(std::chrono::microseconds(us));
    if (i % 100 == 99) most = std::max(most, server.SinkInputs());
  }
  // While sounds come quickly, cut streams may wait for the server's answer
  // (PipeWire's service on a loaded machine answers slowest), but they do not
  // pile up: left open, one cut in two or three would stay.
  EXPECT_LT(most, count / 4) << "sink inputs while sounds were cut";
  WaitIdle(3000);
  EXPECT_FALSE(tk::SoundPlaying());
  EXPECT_EQ(SinkInputsOnceSettled(server), 0) << "streams left open after " << count << " cuts";
  // And the player still plays.
  tk::Sound().Play(tone.toStdString());
  QTest::qWait(100);
  EXPECT_EQ(server.SinkInputs(), 1);
  WaitIdle(3000);
  EXPECT_EQ(SinkInputsOnceSettled(server), 0);
}

INSTANTIATE_TEST_SUITE_P(, Streams, ::testing::Values(ServerKind::PulseAudio, ServerKind::PipeWire),
                         [](const auto& info) {
                           return std::string(testsupport::ServerName(info.param));
                         });

}  // namespace
