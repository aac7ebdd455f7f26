#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "alpha/clsAlpha.h"
#include "shell/SectionFrame.h"

// The counting screen: a hundred number tiles; choosing one speaks it, draws
// that many circles in rows of ten beside the grid and writes the number in
// figures and words along the bottom.
class frmNum : public SectionFrame {
 public:
  frmNum();

  // The number tiles: tile k shows k + 1. Tile 0 is made with the window,
  // the others at load as copies of it.
  std::vector<std::unique_ptr<tk::Label>> Label1;
  // Writes the number in figures and words; released at unload.
  std::unique_ptr<clsAlpha> Writer;

  void Form_Load() override;
  void Form_Resize() override;
  void Form_Activate() override;
  void Form_Paint() override;
  void Form_Click() override;
  void Form_KeyUp(int key, int shift) override;
  void Form_Unload(bool& cancel) override;

  // Selects n (0 clears the selection).
  void ShowNumber(int16_t n);
  // Redraws the title, the circles and the writing for the selected number.
  void DrawCounting();

  int16_t CurNum() const { return curNum_; }
  float CircleStep() const { return circleStep_; }

 protected:
  void NextItem() override;
  void PrevItem() override;
  void JumpItem(int index) override;

 private:
  // Runs ShowNumber holding the busy flag.
  void ShowNumberBusy(int16_t n);
  void SetTileAtRest(tk::Label& tile, int index);

  int16_t curNum_ = 0;    // 0 = none selected, else 1 to 100
  float circleStep_ = 0;  // horizontal pitch of the circles
};

// The writing for count n: its figures, " - ", and its words.
std::string CountingText(int16_t n);
