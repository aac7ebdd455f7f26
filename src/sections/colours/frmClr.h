#pragma once
#include <array>
#include <memory>
#include <string>

#include "shell/SectionFrame.h"
#include "toolkit/Color.h"
#include "toolkit/Controls.h"
#include "toolkit/Rect.h"

// The colours section: sixteen named swatches on a black window. The swatch
// under the mouse is raised and its name printed large at the bottom; a press
// sinks it and says the name.
class frmClr : public SectionFrame {
 public:
  static constexpr int kSwatches = 16;

  frmClr();

  tk::PictureBox Pic;  // holds the swatches
  // The swatches as the keyboard and assistive technology reach them.
  std::array<std::unique_ptr<tk::Area>, kSwatches> Swatch;

  short HoverSwatch = -1;                         // the swatch under the mouse, -1 for none
  std::array<std::string, kSwatches> ColourName;  // by swatch index
  std::array<tk::Color, kSwatches> ColourValue;   // by swatch index
  std::array<tk::Rect, kSwatches> SwatchRect;     // in Pic's twips

  // The swatch strictly inside whose edges (x, y) lies, or -1.
  short CurrLocation(double x, double y);
  void DrawSwatches();
  void DrawColourTitle();

  void Form_Load() override;
  void Form_Resize() override;
  void Form_Paint() override;
  void Form_MouseMove(int button, int shift, double x, double y) override;
  void Pic_Resize();
  void Pic_Paint();
  void Pic_MouseMove(int button, int shift, double x, double y);
  void Pic_MouseDown(int button, int shift, double x, double y);
  void Pic_MouseUp(int button, int shift, double x, double y);

 private:
  void HoverOn(short k);
  void DrawRaisedFrame(int k);
  void DrawSunkenFrame(int k);
  void DrawFrame(int k, tk::Color topLeft, tk::Color bottomRight);
  void RemoveFrame(int k);
  bool nameShown_ = false;  // a colour's name is printed at the bottom
};
