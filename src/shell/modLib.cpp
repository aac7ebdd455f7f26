#include "shell/modLib.h"

#include <climits>

namespace {

// Index 0 is unused; every entry ends with one blank.
const char* const kUnits[20] = {"",         "One ",     "Two ",       "Three ",    "Four ",
                                "Five ",    "Six ",     "Seven ",     "Eight ",    "Nine ",
                                "Ten ",     "Eleven ",  "Twelve ",    "Thirteen ", "Fourteen ",
                                "Fifteen ", "Sixteen ", "Seventeen ", "Eighteen ", "Nineteen "};

// By tens digit; 0 and 1 are unused. No trailing blank: a units word or a hyphen may follow.
const char* const kTens[10] = {"",      "",      "Twenty",  "Thirty", "Forty",
                               "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

// One per group, from the right. Group 2 takes one digit (hundreds), the others two.
const char* const kPlaces[9] = {"",       " ",     "Hundred ", "Thousand ", "Lakh ",
                                "Crore ", "Arab ", "Kharab ",  "Neel "};

std::string GroupWords(int v, int group) {
  if (v < 20) return kUnits[v];
  std::string text = kTens[v / 10];
  if (v % 10 != 0) {
    text += "-";
    text += kUnits[v % 10];
  } else if (group >= 3) {
    // A lone tens word before a place word needs its own blank: "Twenty Thousand".
    text += " ";
  }
  return text;
}

}  // namespace

std::string WholeNumberToWords(int64_t whole) {
  if (whole <= 0 || whole > INT32_MAX) return "";
  int32_t rest = static_cast<int32_t>(whole);
  std::string result;
  for (int group = 1; rest != 0 && group <= 8; ++group) {
    const int d = group == 2 ? 10 : 100;
    const int v = rest % d;
    if (v != 0) result = GroupWords(v, group) + kPlaces[group] + result;
    rest /= d;
  }
  return result;
}

std::string NumberToWords(int64_t tenThousandths) {
  // Floor division, so a negative fraction rounds down and stays out of range.
  int64_t whole = tenThousandths / 10000;
  if (tenThousandths % 10000 < 0) --whole;
  return WholeNumberToWords(whole);
}
