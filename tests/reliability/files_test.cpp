#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>

#include "reliability/Harness.h"

// What the program does with files: it reads nothing outside its media
// folders whatever the word files say, and writes nothing anywhere.
namespace {

// Every name below contains "zkcanary": no file call may ever mention one.
const QByteArray kHostileNames[] = {
    "/tmp/zkcanary1.jpg", "../zkcanary2.jpg",  "..\\zkcanary3.jpg",   "C:\\zkcanary4.jpg",
    "zkcanary5\x01.jpg",  "zkcanary6\x7f.jpg", "../../zkcanary7.jpg", "./zkcanary8/..jpg",
    "zkcanary9/x.jpg",    "\tzkcanary10.jpg",  ".../zkcanary11.jpg",  "zkcanary12\\..\\.jpg",
};

// A plain name before them shows that the trace sees the names of word files.
QByteArray HostileWordFile(const char* digit) {
  QByteArray out = QByteArray("zkplain.jpg") + digit + "\r\n";
  for (const QByteArray& name : kHostileNames) out += name + digit + "\r\n";
  return out;
}

QByteArray HostileAlphabetFile() {
  QByteArray out = "A zkplain.jpg\r\n";
  for (const QByteArray& name : kHostileNames) out += "A " + name + "\r\n";
  return out;
}

TEST(Files, HostileWordFilesNeverReachOutsideTheMediaFolders) {
  const QString strace = QStandardPaths::findExecutable("strace");
  if (strace.isEmpty()) GTEST_SKIP() << "strace missing";
  QTemporaryDir dir(rel::LibraryRoot() + "/reliability-XXXXXX");
  ASSERT_TRUE(rel::MakeProgramFolder(rel::LibraryRoot(), dir.path()));
  ASSERT_TRUE(rel::ReplaceFile(dir.filePath("Data/Alpha.Txt"), HostileAlphabetFile()));
  ASSERT_TRUE(rel::ReplaceFile(dir.filePath("Data/Words.txt"), HostileWordFile("1")));
  ASSERT_TRUE(rel::ReplaceFile(dir.filePath("Data/BodyPart.txt"), HostileWordFile("3")));
  const QString log = dir.filePath("files.log");
  const auto results =
      rel::RunWalks({{dir.path(),
                      {strace, "-f", "-qq", "-s", "512", "-e", "trace=%file", "-o", log, "--"},
                      {"--deep"},
                      // The leak check cannot run under a tracer; the other tests make it.
                      {"ASAN_OPTIONS=detect_leaks=0"},
                      "hostile"}},
                    1);
  ASSERT_TRUE(rel::Clean(results[0])) << results[0].output.toStdString();
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> calls = f.readAll().split('\n');
  int plain = 0;
  for (const QByteArray& call : calls) {
    if (call.contains("zkplain")) ++plain;
    EXPECT_FALSE(call.contains("zkcanary")) << call.toStdString();
  }
  EXPECT_GT(plain, 0) << "the trace saw no name from a word file";
}

// Path, size, time and mode of everything below root.
std::map<QString, QString> Snapshot(const QString& root) {
  std::map<QString, QString> out;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    out[path] = QString("%1 bytes, mode %2, changed %3.%4")
                    .arg(st.st_size)
                    .arg(st.st_mode, 0, 8)
                    .arg(st.st_mtim.tv_sec)
                    .arg(st.st_mtim.tv_nsec);
  }
  return out;
}

TEST(Files, ThroughEveryWindowNothingIsWrittenInTheProgramOrHomeFolder) {
  QTemporaryDir program(rel::LibraryRoot() + "/reliability-XXXXXX");
  QTemporaryDir home, runtime;
  ASSERT_TRUE(rel::MakeProgramFolder(rel::LibraryRoot(), program.path()));
  ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
  const auto programBefore = Snapshot(program.path());
  const auto homeBefore = Snapshot(home.path());
  const QString h = home.path();
  // Run as ourselves: were the program to try a write, it would succeed.
  const auto results = rel::RunWalks(
      {{program.path(),
        {},
        {"--deep"},
        {"HOME=" + h, "XDG_CONFIG_HOME=" + h + "/.config", "XDG_CACHE_HOME=" + h + "/.cache",
         "XDG_DATA_HOME=" + h + "/.local/share", "XDG_STATE_HOME=" + h + "/.local/state",
         "XDG_RUNTIME_DIR=" + runtime.path()},
        "writes"}},
      1);
  ASSERT_TRUE(rel::Clean(results[0])) << results[0].output.toStdString();
  EXPECT_EQ(Snapshot(program.path()), programBefore);
  EXPECT_EQ(Snapshot(home.path()), homeBefore);
}

}  // namespace
