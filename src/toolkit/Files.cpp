/*
 * Opens and reads regular files, holding media files to a set of folders. A media path is judged
 * by its resolved form, so a symbolic link cannot lead out of the folders unnoticed. OpenRegular
 * checks the path, opens it and checks again through the descriptor; ReadOpened then reads from
 * that descriptor and closes it, while OpenMediaFile leaves closing to its caller. The folder
 * lists are shared under one lock. The last functions list a folder and measure or cut UTF-8 text.
 */
#include "toolkit/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

namespace tk {

namespace {

// The media folders as given and as resolved, once each can be.
struct MediaFolders {
  std::mutex lock;
  std::vector<std::string> given, real;
};
// Never deleted, so it stays valid for code that still runs while the program exits.
MediaFolders& Folders() {
  static MediaFolders* folders = new MediaFolders;
  return *folders;
}

std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

bool InsideMediaFolders(const std::string& real) {
  MediaFolders& f = Folders();
  std::lock_guard<std::mutex> lock(f.lock);
  // With no folders set, every path counts as inside.
  if (f.given.empty()) return true;
  for (size_t i = 0; i < f.given.size(); ++i) {
    // A folder that does not resolve yet stays empty, matches nothing and is tried again at the
    // next check.
    if (f.real[i].empty()) f.real[i] = RealPath(f.given[i]);
    const std::string& root = f.real[i];
    // The character after the root must be a slash: with root /a/media, /a/media/x is inside but
    // /a/media2/x is not, nor is the root itself. A root of "/" already ends in its slash.
    if (!root.empty() && real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
        (real[root.size()] == '/' || root == "/"))
      return true;
  }
  return false;
}

FileState StateOf(const struct stat& st, const std::string& real) {
  if (!S_ISREG(st.st_mode)) return FileState::NotAFile;
  return InsideMediaFolders(real) ? FileState::Usable : FileState::Outside;
}

}  // namespace

void SetMediaFolders(const std::vector<std::string>& folders) {
  MediaFolders& f = Folders();
  std::lock_guard<std::mutex> lock(f.lock);
  f.given = folders;
  f.real.assign(folders.size(), std::string());
}

FileState MediaFileState(const std::string& path) {
  struct stat st {};
  // Any failure of stat, a denied folder included, reports Missing.
  if (::stat(path.c_str(), &st) != 0) return FileState::Missing;
  return StateOf(st, RealPath(path));
}

namespace {

int OpenRegular(const std::string& path, bool confined, FileState* why) {
  struct stat st {};
  FileState state = ::stat(path.c_str(), &st) != 0 ? FileState::Missing
                    : confined                     ? StateOf(st, RealPath(path))
                    : S_ISREG(st.st_mode)          ? FileState::Usable
                                                   : FileState::NotAFile;
  int fd = -1;
  // O_NONBLOCK keeps the open from waiting for a writer should the name now be a pipe; it is
  // cleared again once the file proves usable.
  if (state == FileState::Usable) {
    // Looked at again through what was opened: the name may have changed meanwhile.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      state = FileState::Missing;
    } else if (!confined) {
      state = S_ISREG(st.st_mode) ? FileState::Usable : FileState::NotAFile;
    } else {
      char real[PATH_MAX];
      // This link names the file actually open, whatever the path leads to by now. readlink adds
      // no end mark, so the length comes from n; if it fails, the path is resolved again.
      const std::string link = "/proc/self/fd/" + std::to_string(fd);
      const ssize_t n = ::readlink(link.c_str(), real, sizeof real - 1);
      state = StateOf(st, n > 0 ? std::string(real, static_cast<size_t>(n)) : RealPath(path));
    }
    if (state == FileState::Usable) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    } else if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
  }
  if (why) *why = state;
  return fd;
}

bool ReadOpened(int fd, size_t most, std::string& bytes) {
  bytes.clear();
  if (fd < 0) return false;
  struct stat st {};
  const size_t size = ::fstat(fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  // The size at opening and the limit both bound the read: 10 bytes with a limit of 4 gives the
  // first 4, and the result is still true.
  bytes.resize(std::min(most, size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    // An error or an early end keeps what has come so far, and the resize below trims the rest.
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  ::close(fd);
  return true;
}

}  // namespace

int OpenMediaFile(const std::string& path, FileState* why) {
  return OpenRegular(path, true, why);
}

bool ReadMediaFile(const std::string& path, size_t most, std::string& bytes) {
  return ReadOpened(OpenRegular(path, true, nullptr), most, bytes);
}

bool ReadPlainFile(const std::string& path, size_t most, std::string& bytes) {
  return ReadOpened(OpenRegular(path, false, nullptr), most, bytes);
}

std::string ProgramFolder() {
  return QCoreApplication::applicationDirPath().toStdString();
}

std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  // Bare names without the folder, in no set order; a folder that does not exist gives an empty
  // list.
  for (const QString& name :
       QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::NoSort))
    names.push_back(name.toStdString());
  return names;
}

int CharCount(const std::string& utf8) {
  // Counts UTF-16 units, not bytes: "é" is 1, an emoji beyond the basic plane 2. MidChars counts
  // the same way, from 0.
  return static_cast<int>(QString::fromStdString(utf8).size());
}

std::string MidChars(const std::string& utf8, int from, int count) {
  // A start past the end gives an empty string, a negative count everything from the start
  // position on.
  return QString::fromStdString(utf8).mid(from, count).toStdString();
}

}  // namespace tk
