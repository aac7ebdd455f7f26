#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <random>

#include "reliability/Harness.h"

// A damaged media library: for one file (or folder) and one kind of damage,
// the walk program opens the menu and every window, shows an item in each and
// closes, in a process of its own beside the damaged copy.
namespace {

enum class Scope { AnyFile, WordFile, Folder };

struct Damage {
  const char* name;
  Scope scope;
  // The damaged bytes from the original ones; unused for missing, folder and
  // unreadable, which change the file itself.
  QByteArray (*bytes)(const QByteArray& original, std::mt19937& rng);
};

QByteArray Same(const QByteArray& b, std::mt19937&) {
  return b;
}
QByteArray Empty(const QByteArray&, std::mt19937&) {
  return {};
}
QByteArray Half(const QByteArray& b, std::mt19937&) {
  return b.left(b.size() / 2);
}
QByteArray Noise(const QByteArray& b, std::mt19937& rng) {
  QByteArray out(std::max<qsizetype>(b.size(), 64), '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}
QByteArray CrOnly(const QByteArray& b, std::mt19937&) {
  return QByteArray(b).replace("\r\n", "\r").replace('\n', '\r');
}
QByteArray LfOnly(const QByteArray& b, std::mt19937&) {
  return QByteArray(b).replace("\r\n", "\n").replace('\r', '\n');
}
QByteArray NoFinalBreak(const QByteArray& b, std::mt19937&) {
  QByteArray out = b;
  while (out.endsWith('\n') || out.endsWith('\r')) out.chop(1);
  return out;
}
// An entry of every file kind a hundred thousand characters long, and a line
// of a million without a blank.
QByteArray LongLines(const QByteArray& b, std::mt19937&) {
  return "A " + QByteArray(100000, 'W') + ".jpg1\r\n" + QByteArray(1000000, 'Z') + "\r\n" + b;
}
// Latin-1 letters and bytes that are no valid UTF-8, in entries and all over.
QByteArray HighBytes(const QByteArray& b, std::mt19937& rng) {
  QByteArray out = "A \xC4pfel\xFF\x80.jpg1\r\nA \xE9\xE8\xFE\xFF\xFF.jpg2\r\n" + b;
  for (qsizetype i = 2; i < out.size(); i += 3)
    if (out[i] != '\r' && out[i] != '\n') out[i] = static_cast<char>(0x80 | (rng() & 0x7F));
  return out;
}

const Damage kDamages[] = {
    {"missing", Scope::AnyFile, nullptr},
    {"empty", Scope::AnyFile, Empty},
    {"truncated", Scope::AnyFile, Half},
    {"random bytes", Scope::AnyFile, Noise},
    {"a folder in its place", Scope::AnyFile, nullptr},
    {"unreadable", Scope::AnyFile, Same},
    {"CR only", Scope::WordFile, CrOnly},
    {"LF only", Scope::WordFile, LfOnly},
    {"no final line break", Scope::WordFile, NoFinalBreak},
    {"very long lines", Scope::WordFile, LongLines},
    {"bytes above 127", Scope::WordFile, HighBytes},
    {"folder missing", Scope::Folder, nullptr},
};

bool IsWordFile(const QString& rel) {
  return rel.endsWith(".txt") || rel.endsWith(".Txt");
}

struct Case {
  QString target;  // relative to the program folder
  const Damage* damage;
};

const QString kFolders[] = {"Data",        "Images/Word",   "Images/Number",
                            "Waves/Sound", "Waves/Comment", "Waves"};

bool Apply(const QString& folder, const Case& c, unsigned seed) {
  const QString path = folder + "/" + c.target;
  const QString name = c.damage->name;
  if (c.damage->scope == Scope::Folder) return QDir(path).removeRecursively();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray original = f.readAll();
  f.close();
  if (name == "missing") return QFile::remove(path);
  if (name == "a folder in its place") return QFile::remove(path) && QDir().mkpath(path + "/x");
  std::mt19937 rng(seed);
  if (!rel::ReplaceFile(path, c.damage->bytes(original, rng))) return false;
  return name != "unreadable" || ::chmod(QFile::encodeName(path).constData(), 0) == 0;
}

// Runs every case, a batch at a time; returns the failures, one line each.
std::vector<std::string> RunMatrix(const std::vector<Case>& cases, int parallel) {
  const QString library = rel::LibraryRoot();
  const QStringList nobody = rel::AsNobody();
  const bool unreadableWorks = !nobody.isEmpty() || ::geteuid() != 0;
  // ZORVIK_MATRIX_ONLY=text runs only the cases whose label holds it.
  const QString only = qEnvironmentVariable("ZORVIK_MATRIX_ONLY");
  std::vector<std::string> failures;
  size_t ran = 0;
  for (size_t first = 0; first < cases.size(); first += 8 * parallel) {
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    std::vector<rel::WalkJob> jobs;
    for (size_t i = first; i < std::min(cases.size(), first + 8 * parallel); ++i) {
      const Case& c = cases[i];
      const std::string label = c.target.toStdString() + ": " + c.damage->name;
      if (!only.isEmpty() && !QString::fromStdString(label).contains(only)) continue;
      if (std::string(c.damage->name) == "unreadable" && !unreadableWorks) {
        std::printf("skipped (root without setpriv): %s\n", label.c_str());
        continue;
      }
      // Beside the build's library, so that hard links work.
      auto dir = std::make_unique<QTemporaryDir>(library + "/reliability-XXXXXX");
      if (!dir->isValid() || !rel::MakeProgramFolder(library, dir->path()) ||
          !Apply(dir->path(), c, static_cast<unsigned>(i))) {
        failures.push_back(label + ": cannot prepare the damaged library");
        continue;
      }
      ::chmod(QFile::encodeName(dir->path()).constData(), 0755);
      jobs.push_back({dir->path(), nobody, {"--deep"}, {}, QString::fromStdString(label)});
      dirs.push_back(std::move(dir));
    }
    const auto results = rel::RunWalks(jobs, parallel);
    for (size_t i = 0; i < jobs.size(); ++i)
      if (!rel::Clean(results[i]))
        failures.push_back(
            jobs[i].label.toStdString() + ": exit " + std::to_string(results[i].exitCode) +
            (results[i].crashed ? ", crashed" : "") + (results[i].timedOut ? ", timed out" : "") +
            "\n" + results[i].output.toStdString());
    ran += jobs.size();
  }
  std::printf("fault matrix: %zu cases run, %zu failed\n", ran, failures.size());
  return failures;
}

// At most this many walks at once, or ZORVIK_MATRIX_JOBS.
int Parallel(int most) {
  bool ok = false;
  const int asked = qEnvironmentVariableIntValue("ZORVIK_MATRIX_JOBS", &ok);
  if (ok && asked > 0) return asked;
  return std::max(1, std::min(most, QThread::idealThreadCount()));
}

// Every kind of damage on every kind of file, a few files of each kind in
// turn: pictures (scene, option metafile, word and number pictures), sounds
// and the four text files.
TEST(FaultMatrix, EveryDamageOnEveryKindOfFile) {
  const QString anyFile[] = {
      "Data/Scene.jpg",  "Data/ABCn.emf",         "Data/Start.wav",
      "Data/Alpha.Txt",  "Images/Word/Apple.jpg", "Images/Number/01.jpg",
      "Data/ScrABC.jpg", "Waves/A.wav",           "Data/Words.txt",
      "Data/COLo.emf",   "Data/Eula.txt",         "Waves/Comment/EABCIntro.wav"};
  const QString wordFiles[] = {"Data/Alpha.Txt", "Data/Words.txt", "Data/BodyPart.txt",
                               "Data/Eula.txt"};
  std::vector<Case> cases;
  int turn = 0;
  for (const Damage& d : kDamages) {
    if (d.scope == Scope::AnyFile)
      for (int k = 0; k < 4; ++k) cases.push_back({anyFile[(turn++) % 12], &d});
    else if (d.scope == Scope::WordFile)
      for (const QString& f : wordFiles) cases.push_back({f, &d});
    else
      for (const QString& f : kFolders) cases.push_back({f, &d});
  }
  const auto failures = RunMatrix(cases, Parallel(4));
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

// The whole matrix: every file of the library with every damage that fits it.
// Run by hand: test_reliability --gtest_also_run_disabled_tests
// --gtest_filter=FaultMatrix.DISABLED_EveryFile
TEST(FaultMatrix, DISABLED_EveryFile) {
  std::vector<Case> cases;
  for (const QString& file : rel::LibraryFiles(rel::LibraryRoot()))
    for (const Damage& d : kDamages)
      if (d.scope == Scope::AnyFile || (d.scope == Scope::WordFile && IsWordFile(file)))
        cases.push_back({file, &d});
  for (const Damage& d : kDamages)
    if (d.scope == Scope::Folder)
      for (const QString& f : kFolders) cases.push_back({f, &d});
  const auto failures = RunMatrix(cases, Parallel(64));
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

}  // namespace
