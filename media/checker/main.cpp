// zorvik-media check [DIR]: lists the files of a media library that the program can ask for
// and that are missing or that it cannot use, the names of its word files that it refuses,
// and the letter sounds that the alphabet section cuts off. Exits 1 when there is any, 0 when
// none; a missing file the program does without is listed as optional and leaves the exit
// status 0, and so does a double-resolution companion ("Scene@2x.jpg") without its picture,
// and a word with characters the pen has no glyph for (it leaves their places blank).
// zorvik-media letters: how long each letter sound may last, in seconds, one "A 0.580" a line.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cstdio>

#include "Decode.h"
#include "LetterTiming.h"
#include "Library.h"
#include "shell/Media.h"
#include "shell/MediaFiles.h"
#include "toolkit/Files.h"
#include "toolkit/Picture.h"

namespace {

// The double-resolution companions in the picture folders whose picture is not there: the
// program never opens them.
QStringList CompanionsAlone(const QString& root) {
  QStringList alone;
  for (const char* folder : {"Data", "Images/Word", "Images/Number"}) {
    const QStringList names = QDir(root + "/" + folder).entryList(QDir::Files, QDir::Name);
    QSet<QString> companions;
    for (const QString& name : names)
      if (!tk::IsDoubleResolutionName(name.toStdString()))
        companions.insert(QString::fromStdString(tk::DoubleResolutionPath(name.toStdString())));
    for (const QString& name : names)
      if (tk::IsDoubleResolutionName(name.toStdString()) && !companions.contains(name))
        alone << QString(folder) + "/" + name;
  }
  return alone;
}

int Check(const QString& root) {
  // The program's own confinement to the library's folders.
  SetMediaPaths(root.toStdString());
  int missing = 0, optional = 0, broken = 0, checked = 0;
  const media::Library library = media::ExpectedFiles(root);
  for (const media::Expected& e : library.files) {
    ++checked;
    const QString full = root + "/" + e.path;
    if (tk::MediaFileState(full.toStdString()) == tk::FileState::Missing) {
      ++(e.optional ? optional : missing);
      std::printf("%s: %s\n", e.optional ? "optional, missing" : "missing", qPrintable(e.path));
      continue;
    }
    const QString problem = media::DecodeProblem(full, e.kind);
    if (!problem.isEmpty()) {
      ++broken;
      std::printf("undecodable: %s (%s)\n", qPrintable(e.path), qPrintable(problem));
    }
    // A double-resolution companion is optional; one that is there must be usable.
    if (e.kind != media::Kind::Jpeg && e.kind != media::Kind::Picture) continue;
    const QString twice = QString::fromStdString(tk::DoubleResolutionPath(e.path.toStdString()));
    if (tk::MediaFileState((root + "/" + twice).toStdString()) == tk::FileState::Missing) continue;
    ++checked;
    const QString unused = media::CompanionProblem(full, root + "/" + twice, e.kind);
    if (!unused.isEmpty()) {
      ++broken;
      std::printf("undecodable: %s (%s)\n", qPrintable(twice), qPrintable(unused));
    }
  }
  const QStringList alone = CompanionsAlone(root);
  for (const QString& name : alone) {
    QString one = name;
    const qsizetype dot = one.lastIndexOf('.');
    one.remove((dot > one.lastIndexOf('/') ? dot : one.size()) - 3, 3);
    std::printf("alone: %s (without %s the program never shows it)\n", qPrintable(name),
                qPrintable(one));
  }
  for (int n = library.numberPictures; n < kNumberPictures; ++n) {
    ++checked;
    ++missing;
    std::printf("missing: Images/Number/ picture %d of %d\n", n + 1, kNumberPictures);
  }
  for (const QString& name : library.refused)
    std::printf(
        "refused: %s (leaves its folder; the program does not open it and leaves its "
        "place empty)\n",
        qPrintable(name));
  for (const QString& note : library.blanks) std::printf("blank: %s\n", qPrintable(note));

  // A letter sound that is still playing when the first word starts loses its end.
  int cutOff = 0;
  for (char c = 'A'; c <= 'Z'; ++c) {
    const QString path = QString("Waves/%1.wav").arg(c);
    const double seconds = media::SoundSeconds(root + "/" + path);
    const double room = media::WordStartAfterLetter(c);
    if (seconds > room) {
      ++cutOff;
      std::printf("cut off: %s lasts %.3f s, its first word starts after %.3f s\n",
                  qPrintable(path), seconds, room);
    }
  }

  std::printf(
      "%d files checked in %s: %d missing, %d undecodable, %d cut off, %d optional missing, "
      "%d refused, %d alone, %d with blanks\n",
      checked, qPrintable(QDir::toNativeSeparators(root)), missing, broken, cutOff, optional,
      int(library.refused.size()), int(alone.size()), int(library.blanks.size()));
  return missing || broken || cutOff || !library.refused.isEmpty() ? 1 : 0;
}

int Letters() {
  for (char c = 'A'; c <= 'Z'; ++c) std::printf("%c %.3f\n", c, media::WordStartAfterLetter(c));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 2 && args[1] == "letters") return Letters();
  if (args.size() < 2 || args.size() > 3 || args[1] != "check") {
    std::fprintf(stderr, "usage: zorvik-media check [DIR]\n       zorvik-media letters\n");
    return 2;
  }
  const QString root =
      QDir(args.size() == 3 ? args[2] : QCoreApplication::applicationDirPath()).absolutePath();
  if (!QFileInfo(root).isDir()) {
    std::fprintf(stderr, "zorvik-media: %s is not a folder\n", qPrintable(root));
    return 2;
  }
  return Check(root);
}
