#pragma once
#include <string>

#include "toolkit/Canvas.h"
#include "toolkit/Color.h"

// A section's title at the top of its window, in Verdana 24 bold, centred across the
// window's width, `top` twips from its top edge. With `endLine` the print ends its line,
// as Print does.
void PrintTitle(tk::Canvas& window, const std::string& title, tk::Color colour = tk::kWhite,
                double top = 0, bool endLine = true);
