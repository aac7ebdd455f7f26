#pragma once
#include <functional>
#include <string>
#include <vector>

// A subcommand of zorvik-tool. Each tool_*.cpp registers its own with a
// static ToolRegistration.
using ToolMain = std::function<int(const std::vector<std::string>& args)>;

struct ToolRegistration {
  ToolRegistration(const char* name, const char* usage, ToolMain run);
};
