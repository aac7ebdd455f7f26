#pragma once
#include <string>
#include <vector>

namespace tk {

// The folder the program was started from, without a trailing separator.
std::string ProgramFolder();

// True when a regular file exists at path.
bool IsFile(const std::string& path);

// The names of the files in a folder (not its subfolders), in no particular
// order; none when the folder cannot be read.
std::vector<std::string> FileNames(const std::string& folder);

// Parts of UTF-8 text counted in characters as the platform's text counts them
// (UTF-16 code units), not in bytes.
int CharCount(const std::string& utf8);
// count < 0: to the end.
std::string MidChars(const std::string& utf8, int from, int count = -1);

}  // namespace tk
