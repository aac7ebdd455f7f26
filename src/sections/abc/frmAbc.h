#pragma once
#include "shell/SectionFrame.h"

// Placeholder until the section lands: the frame, its colour and its title.
class frmAbc : public SectionFrame {
 public:
  frmAbc();
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Paint() override;
};
