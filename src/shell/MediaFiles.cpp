#include "shell/MediaFiles.h"

#include <algorithm>
#include <cctype>

#include "toolkit/Files.h"
#include "toolkit/Picture.h"

namespace {

// What Windows-1252 puts at 0x80 to 0x9F; the five codes it leaves free keep their own
// value, as the old platform converted them. Everywhere else it agrees with Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char16_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

// Natural order; letters compare without case, and names equal that way fall back to
// plain byte order.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      size_t ei = i, ej = j;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      if (ei - i != ej - j) return ei - i < ej - j;
      const int c = a.compare(i, ei - i, b, j, ej - j);
      if (c != 0) return c < 0;
      i = ei;
      j = ej;
      continue;
    }
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[j]));
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return j < b.size();
  return a < b;
}

}  // namespace

std::string FromCodePage(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    AppendUtf8(out, u >= 0x80 && u < 0xA0 ? kHighControls[u - 0x80] : char16_t(u));
  }
  return out;
}

std::vector<std::string> ReadWordFileLines(const std::string& path, size_t shortest,
                                           size_t longest) {
  std::vector<std::string> lines;
  std::string all;
  if (!tk::ReadMediaFile(path, kMostWordFileBytes + 1, all)) return lines;
  if (all.size() > kMostWordFileBytes) {
    const size_t lastBreak = all.find_last_of("\r\n", kMostWordFileBytes - 1);
    all.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
  }
  for (size_t at = 0; at < all.size();) {
    const size_t end = std::min(all.find_first_of("\r\n", at), all.size());
    const size_t length = end - at;
    if (length >= shortest && length <= longest) lines.push_back(all.substr(at, length));
    at = end + (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// The letter, the separator and a name of at least one character before its
// four-character extension; no longer than a file name after the separator.
std::vector<std::string> ReadLetterEntries(const std::string& path, char capital) {
  std::vector<std::string> entries;
  for (const std::string& line : ReadWordFileLines(path, 7, 2 + kLongestName))
    if (line[0] == capital) entries.push_back(FromCodePage(line));
  return entries;
}

// Picture names are counted in characters, as the file has them, not in UTF-8 bytes.
std::string PictureNameOf(const std::string& entry) {
  return tk::MidChars(entry, 2);
}

std::string WordOf(const std::string& entry) {
  const int n = tk::CharCount(entry);
  return n > 6 ? tk::MidChars(entry, 2, n - 6) : std::string();
}

// A name of at least one character and the digit; a name no longer than a file name.
std::vector<std::string> ReadWordEntries(const std::string& path, char digit) {
  std::vector<std::string> entries;
  for (const std::string& line : ReadWordFileLines(path, 2, kLongestName + 1))
    if (digit == 0 || line.back() == digit)
      entries.push_back(FromCodePage(line.substr(0, line.size() - 1)));
  return entries;
}

std::string WordOfPicture(const std::string& pictureName) {
  const int n = tk::CharCount(pictureName);
  return n > 4 ? tk::MidChars(pictureName, 0, n - 4) : std::string();
}

std::vector<std::string> NumberPictureNames(const std::string& folder) {
  std::vector<std::string> names = tk::FileNames(folder);
  names.erase(std::remove_if(names.begin(), names.end(), tk::IsDoubleResolutionName), names.end());
  std::sort(names.begin(), names.end(), NaturalLess);
  return names;
}

bool NameStaysInFolder(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}
