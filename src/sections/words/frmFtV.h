#pragma once
#include "shell/SectionFrame.h"

// Placeholder until the section lands: the frame, its colour and its title.
class frmFtV : public SectionFrame {
 public:
  frmFtV();
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Paint() override;
  void LoadType(int category);
  void SeekAlpha(int letter);
};
