// What a media library must hold: every file the program can ask for, with its kind.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace media {

enum class Kind { Sound, Jpeg, Picture, Metafile, Text };

struct Expected {
  QString path;  // relative to the library's folder, with "/"
  Kind kind;
};

// The fixed names, and the names that the library's own word files lead to.
std::vector<Expected> ExpectedFiles(const QString& root);

// Lines of a text file of the library, split at CR LF or CR; empty when it cannot be read.
QStringList ReadLines(const QString& path);

// Number pictures: the program takes the first twenty names of the folder's listing.
constexpr int kNumberPictures = 20;

}  // namespace media
