#pragma once
#include <memory>
#include <string>
#include <vector>

#include "alpha/clsAlpha.h"
#include "shell/SectionFrame.h"
#include "shell/TracePad.h"
#include "toolkit/Controls.h"

// The alphabet section: the 26 capitals as jump labels. For the letter the
// child picks, the capital and the small letter are written stroke by stroke
// on two boards, up to five word pictures are shown, the first of them large
// with its word written below it, and the letter and the word are spoken.
struct BoardStyle;

class frmAbc : public SectionFrame {
 public:
  frmAbc();
  ~frmAbc() override;

  std::vector<std::unique_ptr<tk::Label>> Label1;        // jump labels "A" to "Z"
  tk::PictureBox Picture1;                               // the capital's board
  tk::PictureBox Picture2;                               // the small letter's board
  tk::PictureBox picMain;                                // the big picture
  std::vector<std::unique_ptr<tk::PictureBox>> picIcon;  // the five word pictures
  std::vector<std::unique_ptr<tk::CheckBox>> chkCase;    // show or hide each board

  // Writers of the capital board, the small board and the word below picMain;
  // they live from load to unload.
  std::unique_ptr<clsAlpha> CapWriter, SmallWriter, WordWriter;
  // Trace mode: the pencil button, and the child's turn on the big picture.
  std::unique_ptr<TracePad> TraceMode;

  void Form_Load() override;
  void Form_Resize() override;
  void Form_Paint() override;
  void Form_Click() override;
  void Form_Unload(bool& cancel) override;
  void picIcon_Click(int index);
  void chkCase_Click(int index);
  void Picture1_Click();
  void Picture2_Click();
  void picMain_Click();

  void PresentLetter(const std::string& letter);
  void LoadLetterWords(const std::string& letter);
  void DrawAlphabetTitle();
  void WriteCapital();
  void WriteSmall();

  // The letter shown; "Z" until the first presentation, so that next gives "A".
  const std::string& CurLetter() const { return CurLetter_; }
  // The word file's entries for the letter shown, in file order.
  const std::vector<std::string>& LetterWords() const { return LetterWords_; }

 protected:
  void NextItem() override;
  void PrevItem() override;
  void JumpItem(int index) override;
  void SectionKeyUp(int key, int shift) override;
  TracePad* Trace() const override { return TraceMode.get(); }
  bool Presented() const override { return presented_; }
  // keep: the strokes accepted so far stay, for a case shown or hidden mid-turn.
  void StartTrace(bool keep) override;
  void ShowTraceSurface() override;

 private:
  void Layout();
  void ClearBoard(tk::PictureBox& board, clsAlpha* writer, const BoardStyle& style);
  void WriteBoard(tk::PictureBox& board, clsAlpha* writer, const BoardStyle& style,
                  const std::string& letter);
  void PresentNeighbour(int step);
  tk::Label& LabelOf(const std::string& letter);

  std::string CurLetter_ = "Z";
  bool presented_ = false;
  std::vector<std::string> LetterWords_;
  // The boards of a presentation are being written; a click on the free
  // window asked for the rest of that writing at once.
  bool writingBoards_ = false;
  bool finishBoards_ = false;
};
