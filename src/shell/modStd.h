#pragma once
#include <string>

#include "toolkit/Color.h"

namespace tk {
class Form;
class PictureBox;
}  // namespace tk

// The window size every placed window gets: 800 x 600 pixels.
constexpr int kWindowPixelsWide = 800;
constexpr int kWindowPixelsHigh = 600;

// Waits the given time while letting pending events run; 0 or less returns at
// once and runs nothing.
void Delay(float seconds);
// Shows the window owned by owner and slides it in 14 steps from one window
// size left of and below its centred place up to the centre.
void ZoomOpen(tk::Form& form, tk::Form& owner);
// Slides the window from the centre by one window size right and up, in 14
// steps; it stays shown.
void ZoomClose(tk::Form& form);
// Gives the window its fixed size and centres it on the screen.
void CenterForm(tk::Form& form);

// Border looks of picture buttons, drawn with the box's pen in its units.
void DrawDownBorder(tk::PictureBox& box);
void DrawUpBorder(tk::PictureBox& box);
void DrawHoverBorder(tk::PictureBox& box);
// Clears the box and prints the caption at its lower right corner.
void PrintCorner(tk::PictureBox& box, const std::string& caption);

constexpr tk::Color kBorderDark{0, 0, 0};
constexpr tk::Color kBorderLight{200, 200, 210};
