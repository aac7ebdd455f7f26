#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The media library's word files and folder listings, read one way by the windows, the
// media checker and the fuzz targets.

// No file name is longer than 255 bytes.
constexpr size_t kLongestName = 255;
// At most this much of a word file is read, far more than any word list holds: a huge
// file must not keep a window from its next frame. A line the limit cuts is left out.
constexpr size_t kMostWordFileBytes = size_t(1) << 20;
// At most this much of the discussions text is read, far beyond any such text; a stray
// huge file must not stall the viewer.
constexpr size_t kMostEulaBytes = size_t(4) << 20;
// The number pictures are the first twenty of their folder.
constexpr int kNumberPictures = 20;
// The alphabet window shows the first five entries of a letter.
constexpr int kLetterPictures = 5;

// Word files are 8-bit text in the old platform's code page, Windows-1252; the program
// works in UTF-8.
std::string FromCodePage(const std::string& bytes);

// The lines of a word file as its bytes, those from shortest to longest bytes long: a
// line ends at CR LF, at a lone CR or at a lone LF, and the last needs no break. A
// missing or unreadable file has no lines.
std::vector<std::string> ReadWordFileLines(const std::string& path, size_t shortest,
                                           size_t longest);

// The alphabet word file: one entry a line, made of the capital it belongs to, one
// separator character, and the name of the word's picture with its four-character
// extension ("A Apple.jpg"). The word is the name without its extension; it is also the
// base name of the word's sound.
//
// The entries for one capital, in file order and in UTF-8. Lines too short to hold a
// name and its extension, or too long for a file name, are not entries.
std::vector<std::string> ReadLetterEntries(const std::string& path, char capital);
// The picture name of an entry (from its third character on).
std::string PictureNameOf(const std::string& entry);
// The word of an entry: the picture name without its extension; "" for
// anything shorter than an entry.
std::string WordOf(const std::string& entry);

// The words section's word files: one picture name a line, followed at once by the
// digit of its category ("Apple.jpg2"). The entries whose line ends in digit (0: every
// line), without the digit, in file order and in UTF-8; an empty line or a lone digit is
// none, nor is a line too long to name a file.
std::vector<std::string> ReadWordEntries(const std::string& path, char digit);
// The word of a picture name: the name without its extension, "" when there is none.
// The words window writes it and names the word's recordings after it.
std::string WordOfPicture(const std::string& pictureName);

// The names of the files in the number pictures' folder (not hidden ones, nor the
// double-resolution companions "05@2x.jpg"), in natural order: runs of digits compare by
// value, so "2.jpg" comes before "10.jpg".
std::vector<std::string> NumberPictureNames(const std::string& folder);

// True when a name read from a media file stays inside the folder it is
// appended to: no separators, no "..", no drive, no control characters.
bool NameStaysInFolder(const std::string& name);
