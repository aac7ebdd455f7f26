// The alphabet section's word file: every letter's entries, their picture
// names and words, and the check that keeps a name inside its folder.
// Seed corpus: the library's Data/Alpha.Txt (make fuzz).

#include "fuzz/readers/FuzzMedia.h"
#include "shell/MediaFiles.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzmedia::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzmedia::WriteData("Alpha.Txt", data, size);
  for (char capital = 'A'; capital <= 'Z'; ++capital)
    for (const std::string& entry : ReadLetterEntries(DataPath + "Alpha.Txt", capital)) {
      const std::string picture = PictureNameOf(entry);
      const std::string sound = WordOf(entry) + ".wav";
      for (const std::string* name : {&picture, &sound})
        if (NameStaysInFolder(*name) &&
            (name->find('/') != std::string::npos || name->find("..") != std::string::npos))
          std::abort();  // a name that would leave its folder passed the check
    }
  return 0;
}
