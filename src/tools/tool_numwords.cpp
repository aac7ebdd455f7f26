// numwords AMOUNT...: prints NumberToWords of each amount, untrimmed, between brackets.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "Tool.h"
#include "shell/modLib.h"

namespace {

// "12.75", "-5", "+3.", ".5" -> ten-thousandths. Digits past the fourth fractional one are
// cut off; amounts too large for 64 bits saturate, which NumberToWords treats as out of range.
std::optional<int64_t> ParseAmount(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t whole = 0;
  bool digits = false;
  bool saturated = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    digits = true;
    // Keeps whole * 10000 + fraction within 64 bits: the largest value let through,
    // 92233720368546, can grow to 922337203685469 at most, which still fits once scaled. After
    // saturation the digits are still read, so that trailing junk is noticed.
    if (whole > (INT64_MAX / 10000 - 9) / 10) saturated = true;
    if (!saturated) whole = whole * 10 + (text[i] - '0');
  }
  int64_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    int places = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++places) {
      digits = true;
      if (places < 4) fraction = fraction * 10 + (text[i] - '0');
    }
    // Pads to four places: ".5" reads 5 and becomes 5000, so "12.75" gives 120000 + 7500 = 127500.
    for (; places < 4; ++places) fraction *= 10;
  }
  // Refuses a lone sign or point, and anything left over, as in "1e5". It precedes the saturated
  // result, so a huge but malformed amount is refused too.
  if (!digits || i != text.size()) return std::nullopt;
  if (saturated) return negative ? INT64_MIN : INT64_MAX;
  const int64_t amount = whole * 10000 + fraction;
  return negative ? -amount : amount;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fprintf(stderr, "numwords: give at least one amount\n");
    return 2;
  }
  // A bad amount sets the exit code to 2 but the remaining ones are still printed.
  int rc = 0;
  for (const std::string& arg : args) {
    const std::optional<int64_t> amount = ParseAmount(arg);
    if (!amount) {
      std::fprintf(stderr, "numwords: not a decimal amount: %s\n", arg.c_str());
      rc = 2;
      continue;
    }
    std::printf("[%s]\n", NumberToWords(*amount).c_str());
  }
  return rc;
}

const ToolRegistration kNumWords("numwords", "AMOUNT...  (decimal, such as 12.75 or -5)", Run);

}  // namespace
