// The alphabet window with the real player on a private null sink: a child
// pressing letters quickly. Each change of letter starts the change sound,
// which the letter's name cuts off within a millisecond, and the first word
// cuts that; no stream may stay open on the sound server.
#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "reliability/Harness.h"
#include "sections/abc/frmAbc.h"
#include "shell/Media.h"
#include "support/SoundServer.h"
#include "toolkit/App.h"

namespace {

using testsupport::PrivateSoundServer;
using testsupport::ServerKind;

class RealSound : public ::testing::TestWithParam<ServerKind> {};

// ZORVIK_LETTER_PRESSES sets how many letters are pressed.
TEST_P(RealSound, LettersPressedQuicklyLeaveNoStreamOpen) {
  PrivateSoundServer server(GetParam());
  if (!server.Start()) {
    if (server.missing()) GTEST_SKIP() << server.why();
    FAIL() << server.why();
  }
  rel::PrepareProgram();
  SetMediaPaths(rel::LibraryRoot().toStdString());
  bool ok = false;
  const int asked = qEnvironmentVariableIntValue("ZORVIK_LETTER_PRESSES", &ok);
  const int presses = ok && asked > 0 ? asked : 80;
  const int before = server.SinkInputs();
  {
    // Every wait of the window passes at once: the letters come as fast as
    // the sounds can be started.
    rel::VirtualPump pump;
    frmAbc& abc = tk::Get<frmAbc>();
    abc.Show();
    std::mt19937 random(28);
    for (int i = 0; i < presses; ++i) {
      // As a letter key does.
      abc.SetBusy(true);
      abc.PresentLetter(std::string(1, char('A' + (i * 7 + 3) % 26)));
      abc.SetBusy(false);
      std::this_thread::sleep_for(
          std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 20)(random)));
    }
    abc.Unload();
    tk::CollectUnloadedForms();
  }
  for (int i = 0; i < 600 && tk::SoundPlaying(); ++i) QTest::qWait(5);
  int after = server.SinkInputs();
  for (int i = 0; i < 100 && after != 0; ++i) {
    QTest::qWait(50);
    after = server.SinkInputs();
  }
  std::printf("%s: %d letters pressed, sink inputs %d before and %d after\n",
              testsupport::ServerName(GetParam()), presses, before, after);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 0);
}

INSTANTIATE_TEST_SUITE_P(, RealSound,
                         ::testing::Values(ServerKind::PulseAudio, ServerKind::PipeWire),
                         [](const auto& info) {
                           return std::string(testsupport::ServerName(info.param));
                         });

}  // namespace
