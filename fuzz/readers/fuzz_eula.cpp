// The discussions viewer's text file: read all but its last byte and shown in
// the viewer's text box. Seed corpus: the library's Data/Eula.txt (make fuzz).
#include <cstring>

#include "fuzz/readers/FuzzMedia.h"
#include "info/frmBegin.h"
#include "shell/MediaFiles.h"

namespace {
frmBegin* g_viewer = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzmedia::Start(argc, argv);
  g_viewer = &tk::Get<frmBegin>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzmedia::WriteData("Eula.txt", data, size);
  const std::string text = ReadAllButLastByte(DataPath + "Eula.txt");
  if (text.size() != (size > 1 ? size - 1 : 0) ||
      (size > 1 && std::memcmp(text.data(), data, size - 1) != 0))
    std::abort();  // not the file's bytes without its last one
  g_viewer->txtLic.SetText(FromCodePage(text));
  return 0;
}
