/*
 * Runs one subcommand, looked up by name in a map that static ToolRegistration objects fill before
 * main starts, and returns its exit code, or 2 after a usage list when the name is absent or
 * unknown.
 */
#include <QApplication>
#include <cstdio>
#include <map>

#include "Tool.h"
#include "toolkit/App.h"

namespace {
struct Entry {
  std::string usage;
  ToolMain run;
};
// The map is built on the first call, so registrations in other source files may run in any order.
std::map<std::string, Entry>& Registry() {
  static std::map<std::string, Entry> registry;
  return registry;
}
}  // namespace

ToolRegistration::ToolRegistration(const char* name, const char* usage, ToolMain run) {
  Registry()[name] = Entry{usage, std::move(run)};
}

int main(int argc, char** argv) {
  if (argc < 2 || !Registry().count(argv[1])) {
    std::fprintf(stderr, "usage: zorvik-tool COMMAND ARGS...\n");
    for (auto& [name, e] : Registry())
      std::fprintf(stderr, "  %s %s\n", name.c_str(), e.usage.c_str());
    return 2;
  }
  // The tools draw offscreen unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  tk::PrepareEnvironment();
  QApplication app(argc, argv);
  tk::InitApplication();
  std::vector<std::string> args(argv + 2, argv + argc);
  const int rc = Registry()[argv[1]].run(args);
  // Forms are destroyed here, while app still exists.
  tk::DestroyAllForms();
  return rc;
}
