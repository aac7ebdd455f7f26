#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "alpha/clsAlpha.h"
#include "shell/SectionFrame.h"

// The words section: one window for every word category. A column of
// twelve word tiles, paged; the selected word's picture, its spoken word, its
// handwriting under the title and two pronunciation buttons.
class frmFtV : public SectionFrame {
 public:
  static constexpr int kTiles = 12;

  frmFtV();

  // Opens category k of kWordCategories; the menu calls it before it shows the window.
  void LoadType(int k);
  // Moves the selection to a word whose entry begins with the letter mChr.
  void SeekAlpha(const std::string& mChr);

  // The word tiles: tile j (1 to 12) is Label1[j - 1].
  std::vector<std::unique_ptr<tk::Label>> Label1;
  // The category titles, never shown.
  std::vector<std::unique_ptr<tk::Label>> lblCat;
  tk::PictureBox picWord;
  tk::Image picUp, picDown;
  tk::PictureBox picSpk, picEng;

  void Form_Load() override;
  void Form_Resize() override;
  void Form_Paint() override;
  void Form_Click() override;
  void Form_KeyPress(int ascii) override;
  void Form_Unload(bool& cancel) override;
  void picUp_Click();
  void picDown_Click();
  void picWord_Paint();
  void picSpk_Click();
  void picEng_Click();

  // What the screen shows, for the tests and the menu.
  const std::string& CategoryTitle() const { return categoryTitle_; }
  const std::string& WordFile() const { return wordFile_; }
  const std::string& BackPicture() const { return backPicture_; }
  const std::vector<std::string>& Entries() const { return entries_; }
  int WordCount() const { return static_cast<int>(entries_.size()); }
  int PageCount() const { return pageCount_; }
  int CurPage() const { return curPage_; }
  int PageWords() const { return pageWords_; }
  int CurTile() const { return curTile_; }
  const std::string& CurWord() const { return curWord_; }
  const std::string& PageEntry(int tile) const { return pageEntries_[tile - 1]; }
  const clsAlpha& Writer() const { return writer_; }

 protected:
  void NextItem() override;
  void PrevItem() override;
  void JumpItem(int index) override;
  void SectionKeyUp(int key, int shift) override;

 private:
  void LoadWords(int k);
  void ShowPage(int n);
  void SelectWord(int k);
  void DrawCategoryTitle();
  void DrawWordPicture();
  void PronunciationPaint(tk::PictureBox& button, const char* caption);
  void ShowIfRecorded(tk::PictureBox& button, const std::string& recording);
  // The Hindi ("H") or English ("E") recording of CurWord.
  std::string Recording(char language) const;
  void PlayIfRecorded(char language);
  void PlayRecording(char language);
  int FindLetterPage(const std::string& mChr) const;
  int FindLetterSlot(const std::string& mChr) const;
  bool SelectedEntryBegins(const std::string& mChr) const;

  const int pageSize_ = kTiles;
  std::string wordFile_ = "Words.txt";
  std::string backPicture_;
  std::string categoryTitle_;
  std::vector<std::string> entries_;
  int pageCount_ = 1;
  int curPage_ = 0;
  std::array<std::string, kTiles> pageEntries_;
  int pageWords_ = 0;
  int curTile_ = 0;
  std::string curWord_;
  // Writes CurWord under the title; bound to the window.
  clsAlpha writer_;
};
