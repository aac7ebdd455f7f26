// The media files the program's code names are the ones the library is made with.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <map>

#include "checker/Library.h"

namespace {

// The folder each media path of the shell stands for.
const std::map<QString, QString> kFolderOf = {
    {"DataPath", "Data/"},
    {"WordPath", "Images/Word/"},
    {"NumberPath", "Images/Number/"},
    {"SoundPath", "Waves/Sound/"},
    {"CommentPath", "Waves/Comment/"},
    {"WavesPath", "Waves/"},
};

// Where a file named in a source is to be listed: its folder's section.tsv, or for the
// shell's shared sounds the table of media/.
QString WhereToList(const QString& source) {
  const QString folder = QFileInfo(source).dir().path();
  if (QFileInfo::exists(QString(ZORVIK_SOURCE_DIR) + "/" + folder + "/section.tsv"))
    return folder + "/section.tsv";
  return "media/effects.tsv";
}

// A scene or sound the code opens by its name but no section.tsv lists is made by no one,
// and the window shows only its colour: the checker, which asks for what the section.tsv
// files list, has to know every such name.
TEST(MediaSources, EveryFileTheCodeNamesIsOneTheCheckerAsksFor) {
  QSet<QString> asked;
  for (const media::Expected& e :
       media::ExpectedFiles(qEnvironmentVariable("ZORVIK_MEDIA_LIBRARY")).files)
    asked.insert(e.path);
  const QRegularExpression named(
      R"re(\b(DataPath|WordPath|NumberPath|SoundPath|CommentPath|WavesPath)\s*\+\s*"([^"]+)")re");
  const QDir root(ZORVIK_SOURCE_DIR);
  int seen = 0;
  QDirIterator it(root.filePath("src"), {"*.cpp", "*.h"}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString source = root.relativeFilePath(it.next());
    QFile f(root.filePath(source));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << source.toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    for (const QRegularExpressionMatch& m : named.globalMatch(text)) {
      ++seen;
      const QString path = kFolderOf.at(m.captured(1)) + m.captured(2);
      EXPECT_TRUE(asked.contains(path)) << source.toStdString() << " opens " << path.toStdString()
                                        << ", which the media checker does not ask for: list it in "
                                        << WhereToList(source).toStdString();
    }
  }
  EXPECT_GT(seen, 10) << "the scan no longer finds the names the windows open";
}

}  // namespace
