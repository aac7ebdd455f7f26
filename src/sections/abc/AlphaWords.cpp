#include "sections/abc/AlphaWords.h"

#include <QFile>
#include <QString>

namespace {

// The letter, the separator and a name of at least one character before its
// four-character extension.
constexpr size_t kShortestEntry = 7;
// No file name is longer than 255 bytes: a longer line names no picture, and
// its word written out would hold the window for minutes.
constexpr size_t kLongestEntry = 2 + 255;

std::string FromCodePage(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

}  // namespace

std::vector<std::string> ReadLetterEntries(const std::string& path, char capital) {
  std::vector<std::string> entries;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return entries;
  const QByteArray all = file.readAll();
  std::string line;
  auto take = [&] {
    if (line.size() >= kShortestEntry && line.size() <= kLongestEntry && line[0] == capital)
      entries.push_back(FromCodePage(line));
    line.clear();
  };
  for (qsizetype i = 0; i < all.size(); ++i) {
    const char c = all[i];
    if (c == '\r' || c == '\n') {
      take();
      if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) take();
  return entries;
}

// Entries are counted in characters, as the file has them, not in UTF-8 bytes.
std::string PictureNameOf(const std::string& entry) {
  return QString::fromStdString(entry).mid(2).toStdString();
}

std::string WordOf(const std::string& entry) {
  const QString e = QString::fromStdString(entry);
  return e.size() > 6 ? e.mid(2, e.size() - 6).toStdString() : std::string();
}
