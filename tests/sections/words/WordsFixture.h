#pragma once
#include <string>
#include <vector>

#include "sections/words/frmFtV.h"
#include "shell/Media.h"
#include "support/WindowTest.h"

// The display word of an entry: without its extension.
inline std::string DisplayOf(const std::string& entry) {
  return entry.substr(0, entry.size() - 4);
}

class WordsTest : public WindowTest {
 protected:
  // Entries "Word01.jpg" ... with the digit of "Some More Words".
  void WriteNumberedWords(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("Word" + Two(i) + ".jpg4");
    WriteLines(DataPath + "Words.txt", lines);
  }
  static std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

  // As the menu does it: the window is made and loaded, given its category, shown.
  frmFtV& Open(int category) {
    frmFtV& f = tk::Get<frmFtV>();
    f.LoadType(category);
    f.Show();
    sound.played.clear();
    return f;
  }

  void ClickTile(frmFtV& f, int tile) { Click(*f.Label1[tile - 1]); }
  // The sounds played since the last call, as paths below the media folder.
  std::vector<std::string> Played() { return TakePlayed(); }
};
