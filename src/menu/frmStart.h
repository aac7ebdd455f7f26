#pragma once
#include <array>
#include <memory>
#include <string>

#include "tables/Menu.h"
#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Picture.h"
#include "toolkit/Rect.h"

// The main menu: a scene with twelve picture options, the product and maker
// names, hover help with spoken introductions, and the dispatch to the sections.
class frmStart : public tk::Form {
 public:
  // One an option row of the section.tsv files that src/sections.tsv names.
  static constexpr int kOptions = tables::kMenuRows;
  // An option's place and what a release on it does.
  struct Option {
    using Opens = tables::MenuOpens;
    const char* code;
    const char* name;  // what it opens, for assistive technology
    double left, top, size;
    bool grows;  // the press first grows its picture to the whole window
    Opens opens;
    // The window it opens, given the category; nullptr when it ends the run.
    tk::Form& (*window)(int category);
    int category;  // the word category it opens, or -1
  };
  static const Option& Options(int k);

  frmStart();

  void Form_Load() override;
  void Form_Resize() override;
  void Form_Activate() override;
  void Form_Paint() override;
  void Form_Unload(bool& cancel) override;
  void Form_MouseMove(int button, int shift, double x, double y) override;
  void Form_MouseDown(int button, int shift, double x, double y) override;
  void Form_MouseUp(int button, int shift, double x, double y) override;
  void Form_KeyDown(int key, int shift) override;
  void Form_KeyUp(int key, int shift) override;
  void TmrHelp_Timer();

  void DrawTitles();
  void DrawOptions(int pressed);
  int HitTest(double x, double y) const;
  void GrowOption(int k, float stepDelay);
  // The option an arrow key lights from option k: the nearest whose centre
  // lies that way (dx, dy), -1 at the scene's edge.
  int OptionToward(int k, double dx, double dy) const;

  // Window state, open to tests.
  int HoverIndex = -1;
  bool Growing = false;
  bool ActivatedOnce = false;
  std::array<std::string, kOptions> OptionCode;
  std::array<std::string, kOptions> IntroSound;
  std::array<tk::Rect, kOptions> OptionRect;
  // Index k normal, k + kOptions over, k + 2 * kOptions down.
  std::array<tk::Picture, 3 * kOptions> Pictures;
  tk::Timer TmrHelp;
  // The options as assistive technology sees them: push buttons over the pictures.
  std::array<std::unique_ptr<tk::Area>, kOptions> OptionArea;
  // The order the keyboard steps through the options in.
  static const std::array<int, kOptions>& KeyOrder();

 private:
  void HoverOption(int k);
  void StepOption(int step);
  void MoveToward(double dx, double dy);
  void LightByKeys(int k);
  void PressOption();
  void ReleaseOption(bool byKeys);
  void OpenOption(int k, bool byKeys);
  void HoldToExit(int k);
  // Set from a release on an option until its window is open: a second
  // release meanwhile is dropped, so no second window opens.
  bool opening_ = false;
  // The kiosk's exit option is held down.
  bool exitHeld_ = false;
  // Return or space is down, pressed on this window.
  bool keyHeld_ = false;
  // When the key holding the exit was let go, or -1.
  double keyLetGoAt_ = -1;
};
