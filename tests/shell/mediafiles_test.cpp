// The media files as every reader takes them: line ends, the code page, the size limit.
#include "shell/MediaFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "toolkit/Files.h"

namespace {

class MediaFilesTest : public ::testing::Test {
 protected:
  // Files of any folder: another test may have set the media folders.
  void SetUp() override { tk::SetMediaFolders({}); }
  std::string Write(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path.toStdString();
  }
  QTemporaryDir dir;
};

TEST_F(MediaFilesTest, TheAlphabetFileIsReadLineByLineWhateverItsLineEnds) {
  const std::string path = dir.filePath("Alpha.Txt").toStdString();
  EXPECT_TRUE(ReadLetterEntries(path, 'A').empty());  // no file: no entries
  Write("Alpha.Txt", "A Ant.jpg\rA Axe.jpg\r\nB Bee.jpg\nA Arm.jpg\n\nA A.jp\r\nA \xC4pfel.jpg");
  EXPECT_EQ(
      ReadLetterEntries(path, 'A'),
      (std::vector<std::string>{"A Ant.jpg", "A Axe.jpg", "A Arm.jpg", "A \xC3\x84pfel.jpg"}));
  EXPECT_EQ(WordOf("A \xC3\x84pfel.jpg"), "\xC3\x84pfel");
  EXPECT_EQ(WordOf("By    "), "");
  EXPECT_EQ(PictureNameOf("A Ant.jpg"), "Ant.jpg");
}

// Text saved on the old platform: its code page has printable characters where
// Latin-1 has controls, and agrees with Latin-1 everywhere else.
TEST_F(MediaFilesTest, EightBitTextIsTheOldPlatformsCodePage) {
  struct Case {
    const char* bytes;
    const char* utf8;
  } cases[] = {
      {"\x80", "\xE2\x82\xAC"},                  // euro sign
      {"\x85", "\xE2\x80\xA6"},                  // ellipsis
      {"\x91\x92", "\xE2\x80\x98\xE2\x80\x99"},  // single quotes
      {"\x93\x94", "\xE2\x80\x9C\xE2\x80\x9D"},  // double quotes
      {"\x96\x97", "\xE2\x80\x93\xE2\x80\x94"},  // dashes
      {"\x8A\x9A\x9F", "\xC5\xA0\xC5\xA1\xC5\xB8"},
      {"\x99", "\xE2\x84\xA2"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // unassigned
      {"\xA0\xE9\xFF", "\xC2\xA0\xC3\xA9\xC3\xBF"},
      {"Ant", "Ant"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(FromCodePage(c.bytes), c.utf8);
    const std::string alpha = Write("Alpha.Txt", QByteArray("A ") + c.bytes + "x.jpg\r\n");
    EXPECT_EQ(ReadLetterEntries(alpha, 'A'),
              (std::vector<std::string>{std::string("A ") + c.utf8 + "x.jpg"}));
    const std::string words = Write("Words.txt", QByteArray(c.bytes) + ".jpg1\r\n");
    EXPECT_EQ(ReadWordEntries(words, '1'),
              (std::vector<std::string>{c.utf8 + std::string(".jpg")}));
  }
}

// A word file larger than any word list is read up to the limit; the line the
// limit cuts is none, so no shortened name is looked up.
TEST_F(MediaFilesTest, OnlyTheFirstMegabyteOfAWordFileIsRead) {
  const QByteArray head = "Ant.jpg1\r\n";
  const QByteArray filler(int(kMostWordFileBytes) - head.size() - 4, '\r');
  const std::string path = Write("Words.txt", head + filler + "Bee.jpg1\r\nCow.jpg1\r\n");
  EXPECT_EQ(ReadWordEntries(path, '1'), (std::vector<std::string>{"Ant.jpg"}));
  Write("Words.txt", head + filler + "\nBee.jpg1");
  EXPECT_EQ(ReadWordEntries(path, '1'), (std::vector<std::string>{"Ant.jpg"}));
  Write("Words.txt", head + filler + "Bee\r");
  EXPECT_EQ(ReadWordEntries(path, 0), (std::vector<std::string>{"Ant.jpg", "Be"}));
}

TEST_F(MediaFilesTest, NamesThatLeaveTheirFolderAreRefused) {
  for (const char* name : {"Ant.jpg", "A b.jpg", "\xC3\x84pfel.wav", "a.b"})
    EXPECT_TRUE(NameStaysInFolder(name)) << name;
  for (const char* name :
       {"", "../Ant.jpg", "a/b.jpg", "a\\b.jpg", "C:Ant.jpg", "..", "a..b", "Ant\t.jpg", "\x7F"})
    EXPECT_FALSE(NameStaysInFolder(name)) << name;
}

}  // namespace
