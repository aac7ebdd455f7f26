#pragma once
#include <string>
#include <vector>

#include "sheets/Layout.h"

namespace sheets {

// What a command line asks for: the items to practise, one after another, and
// where and how to print them.
struct Request {
  std::vector<Item> items;
  const Paper* paper = &kA4;
  int rows = 1;  // writing rows per item at least
  std::string output;
  bool help = false;
};

struct ParsedRequest {
  Request request;
  std::vector<std::string> warnings;  // characters skipped for want of a glyph
  std::string error;                  // empty when the request can be printed
};

ParsedRequest ParseRequest(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace sheets
