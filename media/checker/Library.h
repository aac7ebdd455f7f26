// What a media library must hold: every file the program can ask for, with its kind, found
// by the program's own readers of the word files and folders.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace media {

enum class Kind { Sound, Jpeg, Picture, Metafile, Text };

struct Expected {
  QString path;  // relative to the library's folder, with "/"
  Kind kind;
  bool optional = false;  // the program does without it
};

struct Library {
  std::vector<Expected> files;
  // Names from the word files that would leave their folder: the program never opens
  // them, and neither does the checker. Shown clipped, without control characters.
  QStringList refused;
  // Words the pen writes with characters it has no glyph for, which it leaves blank.
  QStringList blanks;
  // How many of the number pictures the folder holds.
  int numberPictures = 0;
};

// The fixed names, and the names that the library's own word files and folders lead to.
Library ExpectedFiles(const QString& root);

}  // namespace media
