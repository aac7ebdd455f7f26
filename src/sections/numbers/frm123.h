#pragma once
#include <array>
#include <memory>
#include <string>

#include "alpha/clsAlpha.h"
#include "shell/SectionFrame.h"
#include "shell/TracePad.h"
#include "toolkit/Controls.h"

// The numbers section: the numbers 1 to 20 written stroke by stroke on a board, spoken,
// shown as that many pictures to count, and written in words below the frame.
class frm123 : public SectionFrame {
 public:
  frm123();
  ~frm123() override;

  tk::Frame Frame1;
  // The number board.
  tk::PictureBox Picture1;
  // The counting boxes: four rows of five, numbered row by row from the top left.
  std::array<std::unique_ptr<tk::PictureBox>, 20> picIcon;
  // Jump labels "1" to "20"; element 0 is the design-time one, the rest copies of it.
  std::array<std::unique_ptr<tk::Label>, 20> Label1;

  void Form_Load() override;
  void Form_Resize() override;
  void Form_Paint() override;
  void Form_Click() override;
  void Form_Unload(bool& cancel) override;
  void Picture1_Click();
  void picIcon_Click(int index);

  // The number shown, 1 to 20; 0 before the first choice.
  int CurNum() const { return curNum_; }
  // Picture file names in the number folder; entry n - 1 is number n's.
  const std::array<std::string, 20>& CountPictures() const { return countPictures_; }
  // Null once the window has unloaded (unless a print of it was still running).
  const clsAlpha* DigitWriter() const { return digitWriter_.get(); }
  const clsAlpha* WordWriter() const { return wordWriter_.get(); }

 protected:
  void NextItem() override;
  void PrevItem() override;
  void JumpItem(int index) override;
  void SectionKeyUp(int key, int shift) override;
  TracePad* Trace() const override { return TraceMode.get(); }
  bool Presented() const override { return curNum_ != 0; }
  void StartTrace(bool keep) override;
  void ShowTraceSurface() override { Picture1_Click(); }

 private:
  void PresentNumber(int n);
  void ShowCountPictures(int n);
  void DrawNumbersTitle();
  void WriteWords();
  void PressBorder(tk::PictureBox& box);
  void RestBorder(tk::PictureBox& box);
  void FillCountPictures();

  int curNum_ = 0;
  std::array<std::string, 20> countPictures_;
  // Declared after the surfaces they write on, so they go first.
  std::unique_ptr<clsAlpha> digitWriter_;
  std::unique_ptr<clsAlpha> wordWriter_;

 public:
  // Trace mode: the pencil button, and the child's turn on the number board.
  // Last, so that it goes before the board it draws on.
  std::unique_ptr<TracePad> TraceMode;
};
