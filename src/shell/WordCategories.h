#pragma once
#include "toolkit/Color.h"

// The words section's categories, numbered as the words window and the menu's options
// number them: the title, the word file listed and which of its lines (those ending in
// the digit; 0 takes every line), the scene behind the words and the window's colour.
// The media checker asks for what each category lists.
struct WordCategory {
  const char* title;
  const char* wordFile;
  char digit;
  const char* backPicture;
  tk::Color back;
};

// The category rows of src/sections/words/section.tsv, in their order.
inline constexpr WordCategory kWordCategories[] = {
#include "tables/WordCategories.inc"
};
inline constexpr int kWordCategoryCount = sizeof(kWordCategories) / sizeof(kWordCategories[0]);
