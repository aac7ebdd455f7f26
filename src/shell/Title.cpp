/*
 * Sets the font before measuring, because centring halves the space the title's width leaves:
 * 12000 less 4000 starts it at 4000.
 */
#include "shell/Title.h"

void PrintTitle(tk::Canvas& window, const std::string& title, tk::Color colour, double top,
                bool endLine) {
  window.SetFont("Verdana", 24, true);
  window.SetForeColor(colour);
  window.SetCurrentX((window.ScaleWidth() - window.TextWidth(title)) / 2);
  window.SetCurrentY(top);
  window.Print(title, endLine);
}
