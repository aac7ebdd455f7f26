#pragma once
#include <cstdint>
#include <string>

// A whole number in English words with the Indian grouping of digits (thousand, lakh, crore,
// arab). The amount is fixed point with four fractional digits: a count of ten-thousandths.
// Only the whole part is spelled. The result keeps the blanks the word tables leave (one or
// two at the end); callers trim it. Zero, negative amounts and amounts above 2,147,483,647
// give "". Never throws.
std::string NumberToWords(int64_t tenThousandths);

// The same for a whole number.
std::string WholeNumberToWords(int64_t whole);
