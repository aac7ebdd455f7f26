// zorvik-media check [DIR]: lists the files of a media library that the program can ask for
// and that are missing or that it cannot use, the names of its word files that it refuses,
// and the letter sounds that the alphabet section cuts off. Exits 1 when there is any, 0 when
// none; a missing file the program does without is listed as optional and leaves the exit
// status 0, and so does a double-resolution companion ("Scene@2x.jpg") without its picture,
// and a word with characters the pen has no glyph for (it leaves their places blank).
// zorvik-media letters: how long each letter sound may last, in seconds, one "A 0.580" a line.
#include <dirent.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// Whether the library holds a file, answered for most names from its folder's listing,
// read once: a word file may name a hundred thousand files that are not there. A name the
// listing has, or may have on a filesystem that ignores case, is looked at as the program
// looks at it.
class Presence {
 public:
  tk::FileState State(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash + 1);
    const std::optional<std::unordered_set<std::string>>& listed =
        Listing(path.substr(0, slash + 1));
    if (listed && Folded(name) && !listed->count(*Folded(name))) return tk::FileState::Missing;
    return tk::MediaFileState(path);
  }

 private:
  // ASCII letters in one case; nothing for a name whose other characters a filesystem
  // may fold or normalise in its own way.
  static std::optional<std::string> Folded(std::string name) {
    for (char& c : name) {
      if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return name;
  }
  const std::optional<std::unordered_set<std::string>>& Listing(const std::string& folder) {
    auto it = folders_.find(folder);
    if (it != folders_.end()) return it->second;
    std::optional<std::unordered_set<std::string>> names;
    if (DIR* d = ::opendir(folder.c_str())) {
      names.emplace();
      while (const dirent* entry = ::readdir(d))
        if (const auto folded = Folded(entry->d_name)) names->insert(*folded);
      ::closedir(d);
    }
    return folders_.emplace(folder, std::move(names)).first->second;
  }
  std::unordered_map<std::string, std::optional<std::unordered_set<std::string>>> folders_;
};

// What the check says of a file that is there, and of its double-resolution companion.
struct Outcome {
  std::string lines;
  int checked = 0, broken = 0;
};

void Say(std::string& lines, const char* what, const QString& path, const QString& why = {}) {
  lines += what;
  lines += ": ";
  lines += path.toStdString();
  if (!why.isEmpty()) lines += " (" + why.toStdString() + ")";
  lines += '\n';
}

// Decodes a file that is there, and its companion when that is there, as the program would.
Outcome Decode(const QString& root, const media::Expected& e, bool companionThere) {
  Outcome out;
  const QString full = root + "/" + e.path;
  const QString problem = media::DecodeProblem(full, e.kind);
  if (!problem.isEmpty()) {
    ++out.broken;
    Say(out.lines, "undecodable", e.path, problem);
  }
  if (!companionThere) return out;
  ++out.checked;
  const QString twice = QString::fromStdString(tk::DoubleResolutionPath(e.path.toStdString()));
  const QString unused = media::CompanionProblem(full, root + "/" + twice, e.kind);
  if (!unused.isEmpty()) {
    ++out.broken;
    Say(out.lines, "undecodable", twice, unused);
  }
  return out;
}

// Decoding is most of the check's time: the files are shared out among a few cores. More
// would each hold pictures of their own for little gain.
constexpr unsigned kMostDecoders = 4;

int Check(const QString& root) {
  // The program's own confinement to the library's folders.
  SetMediaPaths(root.toStdString());
  int missing = 0, optional = 0, broken = 0, checked = 0;
  const media::Library library = media::ExpectedFiles(root);
  const std::string base = root.toStdString() + "/";
  // Which files are there, and of those whose companion is.
  Presence presence;
  std::vector<size_t> there;
  std::vector<char> companionThere;
  for (size_t i = 0; i < library.files.size(); ++i) {
    const media::Expected& e = library.files[i];
    const std::string path = e.path.toStdString();
    if (presence.State(base + path) == tk::FileState::Missing) continue;
    there.push_back(i);
    // A double-resolution companion is optional; one that is there must be usable.
    const bool raster = e.kind == media::Kind::Jpeg || e.kind == media::Kind::Picture;
    companionThere.push_back(raster && presence.State(base + tk::DoubleResolutionPath(path)) !=
                                           tk::FileState::Missing);
  }
  std::vector<Outcome> outcomes(there.size());
  std::atomic<size_t> next{0};
  auto decode = [&] {
    for (size_t k; (k = next++) < there.size();)
      outcomes[k] = Decode(root, library.files[there[k]], companionThere[k]);
  };
  const unsigned decoders =
      std::min(std::max(1u, std::thread::hardware_concurrency()), kMostDecoders);
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < decoders && t < there.size(); ++t) helpers.emplace_back(decode);
  decode();
  for (std::thread& t : helpers) t.join();
  // In the library's order.
  for (size_t i = 0, k = 0; i < library.files.size(); ++i) {
    const media::Expected& e = library.files[i];
    ++checked;
    if (k < there.size() && there[k] == i) {
      const Outcome& o = outcomes[k++];
      std::fputs(o.lines.c_str(), stdout);
      checked += o.checked;
      broken += o.broken;
    } else {
      ++(e.optional ? optional : missing);
      std::printf("%s: %s\n", e.optional ? "optional, missing" : "missing", qPrintable(e.path));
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
