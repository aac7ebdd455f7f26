/*
 * Checks how amounts, held as 64-bit counts of ten-thousandths, are put into words. The table test
 * compares NumberToWords character for character, trailing blanks included, while the second test
 * strips the outer blanks from WholeNumberToWords and looks at the words alone. Neither test
 * touches forms, files or the clock.
 */
#include "shell/modLib.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int64_t kUnit = 10000;  // ten-thousandths per whole

// The amount is scaled: 21 * kUnit is 210000 and means 21, while 127500 means 12.75. Rows below
// one whole, and rows above 2147483647 wholes, expect empty text.
struct Case {
  int64_t amount;  // ten-thousandths
  const char* words;
};

// Untrimmed: the trailing blanks are part of the result.
const Case kCases[] = {
    {1 * kUnit, "One  "},
    {10 * kUnit, "Ten  "},
    {15 * kUnit, "Fifteen  "},
    {19 * kUnit, "Nineteen  "},
    {20 * kUnit, "Twenty "},
    {21 * kUnit, "Twenty-One  "},
    {25 * kUnit, "Twenty-Five  "},
    {99 * kUnit, "Ninety-Nine  "},
    {100 * kUnit, "One Hundred "},
    {101 * kUnit, "One Hundred One  "},
    {110 * kUnit, "One Hundred Ten  "},
    {120 * kUnit, "One Hundred Twenty "},
    {200 * kUnit, "Two Hundred "},
    {1000 * kUnit, "One Thousand "},
    {1010 * kUnit, "One Thousand Ten  "},
    {1234 * kUnit, "One Thousand Two Hundred Thirty-Four  "},
    {20000 * kUnit, "Twenty Thousand "},
    {21000 * kUnit, "Twenty-One Thousand "},
    {150000 * kUnit, "One Lakh Fifty Thousand "},
    {2000000 * kUnit, "Twenty Lakh "},
    {1234567 * kUnit, "Twelve Lakh Thirty-Four Thousand Five Hundred Sixty-Seven  "},
    {123456789 * kUnit,
     "Twelve Crore Thirty-Four Lakh Fifty-Six Thousand Seven Hundred Eighty-Nine  "},
    {1000000000 * kUnit, "One Arab "},
    {2147483647 * kUnit,
     "Two Arab Fourteen Crore Seventy-Four Lakh Eighty-Three Thousand Six Hundred Forty-Seven  "},
    {127500, "Twelve  "},  // 12.75: the fraction is dropped
    {19900, "One  "},      // 1.99
    {9999, ""},            // 0.9999
    {0, ""},
    {-5 * kUnit, ""},
    {-1, ""},  // -0.0001 is below zero, not zero
    {2147483648LL * kUnit, ""},
    {INT64_MAX, ""},
    {INT64_MIN, ""},
};

TEST(NumberToWords, ExamplesTable) {
  for (const Case& c : kCases) EXPECT_EQ(NumberToWords(c.amount), c.words) << c.amount;
}

// What the counting and numbers sections show: 1 to 100, trimmed, never an "And".
TEST(NumberToWords, OneToHundredTrimmed) {
  // For "One  " first is 0 and last is 2, so three characters are kept. Text without a non-blank
  // gives npos and is made empty here, as substr from npos would throw.
  auto trimmed = [](int64_t n) {
    std::string s = WholeNumberToWords(n);
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
  };
  EXPECT_EQ(trimmed(1), "One");
  EXPECT_EQ(trimmed(40), "Forty");
  EXPECT_EQ(trimmed(45), "Forty-Five");
  EXPECT_EQ(trimmed(100), "One Hundred");
  for (int n = 1; n <= 100; ++n) {
    const std::string t = trimmed(n);
    EXPECT_FALSE(t.empty()) << n;
    // The words carry trailing blanks as padding, so a double blank left inside the trimmed text
    // would mean that a padded part was joined to another.
    EXPECT_EQ(t.find("  "), std::string::npos) << n;
    EXPECT_EQ(t.find("And"), std::string::npos) << n;
  }
}

}  // namespace
