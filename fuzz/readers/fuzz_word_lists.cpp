// The words section's word files through the window itself: every category
// read from the fuzzer's bytes, then paged, stepped and searched by letter.
// Seed corpus: the library's Data/Words.txt and Data/BodyPart.txt (make fuzz).
#include "fuzz/readers/FuzzMedia.h"
#include "sections/words/frmFtV.h"
#include "shell/WordCategories.h"

namespace {
frmFtV* g_window = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzmedia::Start(argc, argv);
  g_window = &tk::Get<frmFtV>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzmedia::WriteData("Words.txt", data, size);
  fuzzmedia::WriteData("BodyPart.txt", data, size);
  frmFtV& w = *g_window;
  for (int category = 0; category < kWordCategoryCount; ++category) {
    w.LoadType(category);
    if (w.PageCount() < 1 || w.PageCount() > w.WordCount() / frmFtV::kTiles + 1) std::abort();
    w.picDown_Click();
    w.picUp_Click();
    w.picUp_Click();
    w.picPrev_Click();
    w.Form_KeyPress('1');
    w.Form_KeyPress('2');
    const int first = w.WordCount() > 0 ? static_cast<unsigned char>(w.Entries()[0][0]) : 'A';
    w.SeekAlpha(std::string(1, static_cast<char>(first)));
    w.SeekAlpha(std::string(1, static_cast<char>(first)));
    if (w.CurTile() < 0 || w.CurTile() > frmFtV::kTiles) std::abort();
  }
  return 0;
}
