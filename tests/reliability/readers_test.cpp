#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "reliability/Harness.h"
#include "sections/words/frmFtV.h"
#include "shell/Media.h"
#include "shell/MediaFiles.h"
#include "toolkit/App.h"

// Word files from a damaged or hostile library: what the readers make of them.
namespace {

class WordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rel::PrepareProgram();
    ASSERT_TRUE(QDir(dir.path()).mkpath("Data"));
    SetMediaPaths(dir.path().toStdString());
  }
  void TearDown() override {
    for (tk::Form* f : tk::LoadedForms()) f->Unload();
    tk::CollectUnloadedForms();
  }
  void Write(const char* name, const QByteArray& bytes) {
    ASSERT_TRUE(rel::ReplaceFile(QString::fromStdString(DataPath) + name, bytes));
  }
  QTemporaryDir dir;
  rel::VirtualPump pump;
  rel::DecodingSound sound;
};

// No file name is longer than 255 bytes, so a longer line names no picture;
// written out under the picture it would keep the window busy for minutes.
TEST_F(WordFileTest, LinesTooLongForAFileNameAreNoEntries) {
  const QByteArray longest = QByteArray(251, 'L');
  Write("Alpha.Txt", "A " + QByteArray(100000, 'W') + ".jpg\r\nA Apple.jpg\r\nA " + longest +
                         ".jpg\r\nA " + longest + "x.jpg\r\n");
  EXPECT_EQ(ReadLetterEntries(DataPath + "Alpha.Txt", 'A'),
            (std::vector<std::string>{"A Apple.jpg", "A " + longest.toStdString() + ".jpg"}));

  Write("Words.txt", QByteArray(100000, 'W') + ".jpg1\r\nAnt.jpg1\r\n" + longest + ".jpg1\r\n" +
                         longest + "x.jpg1\r\n");
  frmFtV& words = tk::Get<frmFtV>();
  words.LoadType(1);
  EXPECT_EQ(words.Entries(), (std::vector<std::string>{"Ant.jpg", longest.toStdString() + ".jpg"}));
}

// However a copy has turned the line breaks, both readers see the same lines.
TEST_F(WordFileTest, LinesEndAtCrLfCrOrLfAndTheLastNeedsNoBreak) {
  const char* breaks[] = {"\r\n", "\r", "\n"};
  for (const char* br : breaks)
    for (bool finalBreak : {true, false}) {
      SCOPED_TRACE(testing::Message() << "break " << QByteArray(br).toHex().constData()
                                      << (finalBreak ? " at the end too" : " not at the end"));
      const QByteArray end = finalBreak ? br : "";
      Write("Alpha.Txt", "A Ant.jpg" + QByteArray(br) + "B Ball.jpg" + br + "A Apple.jpg" + end);
      EXPECT_EQ(ReadLetterEntries(DataPath + "Alpha.Txt", 'A'),
                (std::vector<std::string>{"A Ant.jpg", "A Apple.jpg"}));
      Write("Words.txt", "Ant.jpg1" + QByteArray(br) + "Apple.jpg2" + br + "Bee.jpg1" + end);
      frmFtV& words = tk::Get<frmFtV>();
      words.LoadType(1);
      EXPECT_EQ(words.Entries(), (std::vector<std::string>{"Ant.jpg", "Bee.jpg"}));
      words.Unload();
      tk::CollectUnloadedForms();
    }
}

}  // namespace
