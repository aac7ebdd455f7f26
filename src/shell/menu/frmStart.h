#pragma once
#include <array>
#include <string>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Picture.h"
#include "toolkit/Rect.h"

// The main menu: a scene with twelve picture options, the product and maker
// names, hover help with spoken introductions, and the dispatch to the sections.
class frmStart : public tk::Form {
 public:
  static constexpr int kOptions = 12;

  frmStart();

  void Form_Load() override;
  void Form_Resize() override;
  void Form_Activate() override;
  void Form_Paint() override;
  void Form_Unload(bool& cancel) override;
  void Form_MouseMove(int button, int shift, double x, double y) override;
  void Form_MouseDown(int button, int shift, double x, double y) override;
  void Form_MouseUp(int button, int shift, double x, double y) override;
  void TmrHelp_Timer();

  void DrawTitles();
  void DrawOptions(int pressed);
  int HitTest(double x, double y) const;
  void GrowOption(int k, float stepDelay);

  // Window state, open to tests.
  int HoverIndex = -1;
  bool Growing = false;
  bool ActivatedOnce = false;
  std::array<std::string, kOptions> OptionCode;
  std::array<std::string, kOptions> IntroSound;
  std::array<tk::Rect, kOptions> OptionRect;
  // Index k normal, k + 12 over, k + 24 down.
  std::array<tk::Picture, 3 * kOptions> Pictures;
  tk::Timer TmrHelp;

 private:
  void OpenOption(int k);
  // Set from a release on an option until its window is open: a second
  // release meanwhile is dropped, so no second window opens.
  bool opening_ = false;
};
