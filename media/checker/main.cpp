// zorvik-media check [DIR]: lists the files of a media library that the program can ask for
// and that are missing or cannot be decoded, and the letter sounds that the alphabet section
// cuts off. Exits 1 when there is any, 0 when none.
// zorvik-media letters: how long each letter sound may last, in seconds, one "A 0.580" a line.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "Decode.h"
#include "LetterTiming.h"
#include "Library.h"

namespace {

int Check(const QString& root) {
  int missing = 0;
  int broken = 0;
  int checked = 0;
  auto report = [&](const QString& path, media::Kind kind) {
    ++checked;
    const QString full = root + "/" + path;
    if (!QFileInfo(full).isFile()) {
      ++missing;
      std::printf("missing: %s\n", qPrintable(path));
      return;
    }
    const QString problem = media::DecodeProblem(full, kind);
    if (!problem.isEmpty()) {
      ++broken;
      std::printf("undecodable: %s (%s)\n", qPrintable(path), qPrintable(problem));
    }
  };
  for (const media::Expected& e : media::ExpectedFiles(root)) report(e.path, e.kind);

  // The numbers section shows the n-th name of the folder, sorted, as the picture of n.
  const QStringList numbers =
      QDir(root + "/Images/Number").entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (int n = 0; n < media::kNumberPictures && n < numbers.size(); ++n)
    report("Images/Number/" + numbers[n], media::Kind::Picture);
  for (int n = int(numbers.size()); n < media::kNumberPictures; ++n) {
    ++checked;
    ++missing;
    std::printf("missing: Images/Number/ picture %d of %d\n", n + 1, media::kNumberPictures);
  }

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

  std::printf("%d files checked in %s: %d missing, %d undecodable, %d cut off\n", checked,
              qPrintable(QDir::toNativeSeparators(root)), missing, broken, cutOff);
  return missing || broken || cutOff ? 1 : 0;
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
