#pragma once
#include <string>
#include <vector>

#include "shell/SectionFrame.h"
#include "toolkit/Color.h"

// The about screen: the makers' credits printed over a background picture,
// with the frame's close button and Escape.
class frmOz : public SectionFrame {
 public:
  // One printed line of the credits.
  struct CreditLine {
    const char* text;
    double points;
    bool bold;
    tk::Color colour;
    double offset;   // twips right of centred
    double advance;  // the next line starts this many of this line's heights lower
  };
  struct TextSize {
    double width, height;
  };
  struct TextPlace {
    double x, y;
  };
  static const std::vector<CreditLine>& Credits();
  // Where each line starts: centred across innerWidth and moved right by its
  // offset; the first at 1040, each next one lower by the line before's
  // height times that line's advance factor.
  static std::vector<TextPlace> PlaceCredits(double innerWidth, const std::vector<TextSize>& sizes);

  frmOz();
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Paint() override;

 private:
  void UseLineFont(const CreditLine& line);
};
