// The player connects to the sound server without the client library making
// or writing files (a home folder, its configuration folder, a cookie), and
// says once, not once a sound, that there is no server.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <vector>

#include "support/SoundServer.h"

namespace {

// A mono 16-bit sine with a peak of 8000; i / 7.0 radians per sample at 22050 Hz makes about 501
// Hz.
QString Tone(const QTemporaryDir& dir, double seconds) {
  const QString path = dir.filePath("tone.wav");
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
  std::vector<short> s(static_cast<size_t>(seconds * info.samplerate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = short(8000 * std::sin(i / 7.0));
  sf_writef_short(f, s.data(), sf_count_t(s.size()));
  // Closing completes the WAV header, so it has to come before the path is handed to a player.
  sf_close(f);
  return path;
}

// Hidden is needed to see names with a leading dot, such as a .config folder, and System to see
// sockets and broken links; without them something written could go unnoticed.
QStringList Everything(const QString& root) {
  QStringList all;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) all << it.next();
  return all;
}

// The player in a process of its own, with an environment of its own.
QProcess* Play(const QStringList& files, const QProcessEnvironment& env) {
  // The caller owns the process. Both tests hold it in a unique_ptr, and deleting a QProcess that
  // still runs kills it, so a failed assertion leaves no player behind.
  auto* p = new QProcess;
  p->setProcessEnvironment(env);
  p->start(ZORVIK_BUILD_DIR "/zorvik-play", files);
  return p;
}

QProcessEnvironment Without(std::initializer_list<const char*> names) {
  // A copy: the test program's own environment stays as it is.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* n : names) env.remove(n);
  return env;
}

TEST(Connect, WithoutAServerNothingIsMadeAndItIsSaidOnce) {
  QTemporaryDir dir, nowhere;
  const QString tone = Tone(dir, 0.1);
  // The folders on this path do not exist, so making any of them would show up as an entry below
  // `nowhere`.
  const QString home = nowhere.filePath("no/such/home");
  QProcessEnvironment env =
      Without({"PULSE_SERVER", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "PULSE_COOKIE"});
  env.insert("HOME", home);
  // Five sounds in one process: a message for each sound would give five lines instead of one.
  std::unique_ptr<QProcess> p(Play(QStringList(5, tone), env));
  ASSERT_TRUE(p->waitForFinished(20000));
  EXPECT_EQ(p->exitCode(), 0);
  const QString said = QString::fromLocal8Bit(p->readAllStandardError());
  EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
  EXPECT_TRUE(said.contains("no sound server")) << said.toStdString();
  EXPECT_EQ(Everything(nowhere.path()), QStringList()) << "made below a home that is not there";
}

TEST(Connect, ToTheUsersServerWithAFreshHomeNothingIsWritten) {
  testsupport::PrivateSoundServer server(testsupport::ServerKind::PulseAudio);
  if (!server.Start()) {
    if (server.missing()) GTEST_SKIP() << server.why();
    FAIL() << server.why();
  }
  QTemporaryDir dir, home;
  const QString tone = Tone(dir, 1.0);
  // Found where a desktop's server listens, as the user's runtime folder says.
  QProcessEnvironment env = Without({"PULSE_SERVER", "XDG_CONFIG_HOME", "PULSE_COOKIE"});
  env.insert("HOME", home.path());
  env.insert("XDG_RUNTIME_DIR", qEnvironmentVariable("XDG_RUNTIME_DIR"));
  std::unique_ptr<QProcess> p(Play({tone}, env));
  // The stream lasts only about as long as the tone, so the highest of up to 40 readings, taken
  // after waits of 50 ms, is kept. qWait also runs the event loop, which updates the process state
  // the loop tests.
  int most = 0;
  for (int i = 0; i < 40 && p->state() != QProcess::NotRunning; ++i) {
    QTest::qWait(50);
    most = std::max(most, server.SinkInputs());
  }
  ASSERT_TRUE(p->waitForFinished(20000));
  EXPECT_EQ(most, 1) << "the sound was not played";
  EXPECT_EQ(QString::fromLocal8Bit(p->readAllStandardError()), "");
  EXPECT_EQ(Everything(home.path()), QStringList());
}

}  // namespace
