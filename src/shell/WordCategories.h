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

// The picture names are as stored: the fruits use "BdyBack.jpg" and the body
// "VegBack.jpg".
inline constexpr WordCategory kWordCategories[] = {
    {"All Words", "Words.txt", 0, "ScnWrd.jpg", tk::RGB(52, 103, 177)},
    {"Animals, Birds & Insects", "Words.txt", '1', "AniBack.jpg", tk::RGB(50, 145, 40)},
    {"Fruits & Vegetables", "Words.txt", '2', "BdyBack.jpg", tk::RGB(150, 75, 0)},
    {"Parts of the body", "BodyPart.txt", '3', "VegBack.jpg", tk::RGB(25, 155, 75)},
    {"Some More Words", "Words.txt", '4', "AniBack.jpg", tk::RGB(0, 125, 145)},
};
inline constexpr int kWordCategoryCount = sizeof(kWordCategories) / sizeof(kWordCategories[0]);
