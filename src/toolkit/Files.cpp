#include "toolkit/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace tk {

std::string ProgramFolder() {
  return QCoreApplication::applicationDirPath().toStdString();
}

bool IsFile(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).isFile();
}

std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const QString& name :
       QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::NoSort))
    names.push_back(name.toStdString());
  return names;
}

int CharCount(const std::string& utf8) {
  return static_cast<int>(QString::fromStdString(utf8).size());
}

std::string MidChars(const std::string& utf8, int from, int count) {
  return QString::fromStdString(utf8).mid(from, count).toStdString();
}

}  // namespace tk
