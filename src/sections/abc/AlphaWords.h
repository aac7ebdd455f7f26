#pragma once
#include <string>
#include <vector>

#include "shell/Media.h"  // NameStaysInFolder

// The alphabet word file: one entry a line, made of the capital it belongs
// to, one separator character, and the name of the word's picture with its
// four-character extension ("A Apple.jpg"). The word is the name without
// its extension; it is also the base name of the word's sound.

// The entries for one capital, in file order. The file is read in the 8-bit
// code page and given back as UTF-8; lines end at CR, CR LF or LF. A missing
// or unreadable file has no entries, and lines too short to hold a name and
// its extension, or too long for a file name, are not entries.
std::vector<std::string> ReadLetterEntries(const std::string& path, char capital);

// The picture name of an entry (from its third character on).
std::string PictureNameOf(const std::string& entry);
// The word of an entry: the picture name without its extension; "" for
// anything shorter than an entry.
std::string WordOf(const std::string& entry);
