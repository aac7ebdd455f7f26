#pragma once
#include <string>
#include <vector>

namespace tk {

// The folder the program was started from, without a trailing separator.
std::string ProgramFolder();

// The folders media files are read from. A file whose real path, links
// followed, lies outside every one of them is never opened; with none set,
// any folder will do.
void SetMediaFolders(const std::vector<std::string>& folders);

// Whether a media file can be read, and if not, why.
enum class FileState { Usable, Missing, NotAFile, Outside };
FileState MediaFileState(const std::string& path);

// Opens a media file for reading, or returns -1 (with why set): only a
// regular file inside the media folders, and never in a way that waits, so
// that a FIFO or a device named like a media file cannot hold the program.
int OpenMediaFile(const std::string& path, FileState* why = nullptr);

// The first `most` bytes of a media file (all of a shorter one); false when
// it cannot be opened.
bool ReadMediaFile(const std::string& path, size_t most, std::string& bytes);
// The same of a regular file anywhere, not only in the media folders.
bool ReadPlainFile(const std::string& path, size_t most, std::string& bytes);

// The names of the files in a folder (not its subfolders), in no particular
// order; none when the folder cannot be read.
std::vector<std::string> FileNames(const std::string& folder);

// Parts of UTF-8 text counted in characters as the platform's text counts them
// (UTF-16 code units), not in bytes.
int CharCount(const std::string& utf8);
// count < 0: to the end.
std::string MidChars(const std::string& utf8, int from, int count = -1);

}  // namespace tk
