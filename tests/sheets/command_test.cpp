/*
 * Runs the built zorvik-sheets program as a separate process and judges it from outside, by its
 * exit code, its error text and the files it leaves. Most runs go through RunSheets, which works
 * in a temporary folder, so relative output names land there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

struct Outcome {
  // Stays -1 when the program does not start, does not finish in time or crashes, so such a run
  // matches no expected code.
  int code = -1;
  std::string err;
  QStringList files;  // what the run left in its folder
};

Outcome RunSheets(const QTemporaryDir& dir, const std::vector<std::string>& args) {
  QProcess p;
  p.setWorkingDirectory(dir.path());
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  p.start(QStringLiteral(ZORVIK_BUILD_DIR "/zorvik-sheets"), list);
  Outcome r;
  if (!p.waitForFinished(60000)) return r;
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.err = p.readAllStandardError().toStdString();
  // Folders are listed too, so a directory created by a failed run would also be noticed.
  r.files = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  return r;
}

struct ErrorCase {
  std::vector<std::string> args;
  const char* message;
  int code;
};

TEST(SheetsCommand, BadRequestsFailClearlyAndWriteNothing) {
  // Code 2 is for a request that is refused as it stands, code 1 for a valid request whose file
  // cannot be written. The messages are fragments to be found anywhere in the error text.
  const ErrorCase cases[] = {
      {{}, "nothing to print", 2},
      {{"-o", "x.pdf"}, "nothing to print", 2},
      {{"lettres", "A-Z", "-o", "x.pdf"}, "unknown request \"lettres\"", 2},
      {{"letters", "-o", "x.pdf"}, "letters needs a range", 2},
      {{"letters", "Z-A", "-o", "x.pdf"}, "bad range \"Z-A\"", 2},
      {{"letters", "A-z", "-o", "x.pdf"}, "bad range \"A-z\"", 2},
      {{"words", "-o", "x.pdf"}, "words needs at least one word", 2},
      {{"words", "\xC3\xA9\xE2\x82\xAC", "-o", "x.pdf"}, "none of the characters", 2},
      {{"digits", "--paper", "A5", "-o", "x.pdf"}, "unknown paper \"A5\"", 2},
      {{"digits", "--rows", "0", "-o", "x.pdf"}, "--rows wants a whole number", 2},
      {{"digits", "--rows", "2x", "-o", "x.pdf"}, "--rows wants a whole number", 2},
      {{"digits", "--rows"}, "--rows needs a number", 2},
      {{"digits", "--colour", "red", "-o", "x.pdf"}, "unknown option --colour", 2},
      {{"digits"}, "no output file", 2},
      {{"digits", "-o"}, "-o needs a file name", 2},
      {{"words", "Caterpillarsandmore", "-o", "x.pdf"}, "too long for one row", 2},
      {{"digits", "-o", "no/such/folder/x.pdf"}, "cannot write no/such/folder/x.pdf", 1},
  };
  for (const ErrorCase& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    // A new folder for each case keeps one run's leftovers from being blamed on the next.
    QTemporaryDir dir;
    const Outcome r = RunSheets(dir, c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.files.isEmpty()) << r.files.join(' ').toStdString();
  }
}

TEST(SheetsCommand, SkipsCharactersWithoutGlyphAndWritesOnlyTheFile) {
  QTemporaryDir dir;
  // The literal is split before "b" because a hex escape takes in as many hex digits as follow,
  // and b is one of them. An unknown character is only a warning here, as A and b can still be
  // printed.
  const Outcome r = RunSheets(dir, {"letters",
                                    "A\xC3\xA9"
                                    "b",
                                    "--paper", "Letter", "-o", "out.pdf"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("no glyph for '\xC3\xA9' (U+00E9), skipped"), std::string::npos) << r.err;
  EXPECT_EQ(r.files, QStringList{"out.pdf"});
  QFile pdf(dir.filePath("out.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
}

TEST(SheetsCommand, HelpNamesEveryRequest) {
  QTemporaryDir dir;
  QProcess p;
  p.start(QStringLiteral(ZORVIK_BUILD_DIR "/zorvik-sheets"), {"--help"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0);
  const QString out = p.readAllStandardOutput();
  for (const char* word : {"letters", "digits", "words", "--text", "-o", "--paper", "--rows"})
    EXPECT_TRUE(out.contains(word)) << word;
}

}  // namespace
