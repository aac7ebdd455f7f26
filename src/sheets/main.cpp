// zorvik-sheets: printable handwriting practice sheets, written by the same
// letter-drawing engine and on the same writing guides as the program's boards.
#include <QGuiApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "sheets/Layout.h"
#include "sheets/Request.h"
#include "sheets/SheetWriter.h"

// Exit status is 0 when the sheets were written or help was shown, 1 when the file could not be
// written, and 2 when the request gives nothing to print.
int main(int argc, char** argv) {
  // A printing tool needs no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Copied before the application object exists, because Qt removes the options it recognises from
  // argc and argv.
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Qt picks its platform here, so the environment variable has to be set by now. The fonts used
  // while writing need this object alive.
  QGuiApplication app(argc, argv);

  const sheets::ParsedRequest parsed = sheets::ParseRequest(args);
  if (parsed.request.help) {
    std::fputs(sheets::kUsage, stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "zorvik-sheets: %s\n%s", parsed.error.c_str(), sheets::kUsage);
    return 2;
  }
  for (const std::string& w : parsed.warnings)
    std::fprintf(stderr, "zorvik-sheets: %s\n", w.c_str());

  const sheets::Request& request = parsed.request;
  const sheets::Plan plan = sheets::LayOut(request.items, *request.paper, request.rows);
  for (const std::string& w : plan.warnings) std::fprintf(stderr, "zorvik-sheets: %s\n", w.c_str());
  // Leaves before WritePdf touches the output path.
  if (plan.pages.empty()) {
    std::fprintf(stderr, "zorvik-sheets: nothing to print: no item fits on a row\n");
    return 2;
  }
  const std::string error = sheets::WritePdf(plan, request.items, *request.paper, request.output);
  if (!error.empty()) {
    std::fprintf(stderr, "zorvik-sheets: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
