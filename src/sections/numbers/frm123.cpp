/*
 * Presents the numbers 1 to 20 one at a time: PresentNumber lights the jump label, fills the
 * counting boxes, plays the number's sound and writes its figures on the board. Next, previous and
 * jump all end there, and curNum_ is the state they share. The constructor makes the controls and
 * their handlers, Form_Load adds the copied labels, the two writers and the trace pad, and
 * Form_Resize uses all of these, so they must exist by then. The window can close while a number
 * is being written, so code that follows a print checks Loaded() before it goes on.
 */
#include "sections/numbers/frm123.h"

#include <algorithm>
#include <cstdio>

#include "alpha/BoardStyle.h"
#include "shell/Media.h"
#include "shell/MediaFiles.h"
#include "shell/Title.h"
#include "shell/modLib.h"
#include "shell/modStd.h"
#include "toolkit/Picture.h"

namespace {

constexpr tk::Color kBack{119, 38, 22};
constexpr tk::Color kLightYellow{255, 255, 192};

constexpr int kNumbers = 20;
// Counting box columns and rows inside Frame1.
constexpr double kIconLefts[5] = {2760, 3840, 4920, 6000, 7080};
constexpr double kIconTops[4] = {960, 2040, 3120, 4200};

FrameOptions Options() {
  FrameOptions o;
  o.stopAutoOnClose = false;  // the timer runs on until the window unloads
  return o;
}

// Strips spaces at both ends; tabs and line ends stay. In " twenty " the first letter is at 1 and
// the last at 6, so substr(1, 6) gives "twenty". Empty or all-space input gives an empty string.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void ReleaseLabel(tk::Label& label) {
  label.SetFontBold(false);
  label.SetForeColor(tk::kWhite);
  label.SetBorder(false);
}

void HighlightLabel(tk::Label& label) {
  label.SetFontBold(true);
  label.SetForeColor(tk::kYellow);
  label.SetBorder(true);
}

// Four one-pixel lines 10 twips inside the box: top, left, right, bottom.
void DrawBoxBorder(tk::PictureBox& box, tk::Color topLeft, tk::Color bottomRight) {
  const float sw = box.ScaleWidth(), sh = box.ScaleHeight();
  // The pen width is the box's own state, so it is saved here and put back after the four lines.
  const int pen = box.DrawWidth();
  box.SetDrawWidth(1);
  box.Line(10, 10, sw - 10, 10, topLeft);
  box.Line(10, 10, 10, sh - 10, topLeft);
  box.Line(sw - 10, 10, sw - 10, sh - 10, bottomRight);
  box.Line(10, sh - 10, sw - 10, sh - 10, bottomRight);
  box.SetDrawWidth(pen);
}

}  // namespace

frm123::frm123() : SectionFrame(Options()), Frame1(*this), Picture1(Frame1) {
  Frame1.Move(0, 0, 8175, 6255);
  Picture1.Move(120, 120, kDigitBoard.width, kDigitBoard.height);
  Picture1.SetMousePointer(tk::Pointer::Hand);
  Picture1.Click = [this] { Picture1_Click(); };
  Picture1.MouseDown = [this](int, int, double, double) { PressBorder(Picture1); };
  Picture1.MouseUp = [this](int, int, double, double) { RestBorder(Picture1); };
  for (int k = 0; k < kNumbers; ++k) {
    picIcon[k] = std::make_unique<tk::PictureBox>(Frame1);
    tk::PictureBox& box = *picIcon[k];
    // The column is k % 5 and the row k / 5: box 7 goes to column 2, row 1, at 4920, 2040.
    box.Move(kIconLefts[k % 5], kIconTops[k / 5], 990, 990);
    box.Click = [this, k] { picIcon_Click(k); };
    box.MouseDown = [this, &box](int, int, double, double) { PressBorder(box); };
    box.MouseUp = [this, &box](int, int, double, double) { RestBorder(box); };
  }
  Label1[0] = std::make_unique<tk::Label>(*this);
  tk::Label& first = *Label1[0];
  first.Move(0, 0, 615, 480);
  first.SetCaption("1");
  first.SetFont("Arial", 20.25, false);
  first.SetAlignment(tk::Align::Center);
  first.SetOpaque(false);
  first.SetForeColor(kLightYellow);
  first.SetMousePointer(tk::Pointer::Hand);
  first.SetToolTip("Click");
  first.SetRole(tk::Role::Button);
  first.Click = [this] { Label1_Click(0); };
}

frm123::~frm123() = default;

void frm123::Form_Load() {
  digitWriter_ = std::make_unique<clsAlpha>();
  digitWriter_->SetPictBox(&Picture1);
  SetPicture(tk::LoadPicture(DataPath + "scr123.jpg"));
  FillCountPictures();
  wordWriter_ = std::make_unique<clsAlpha>();
  wordWriter_->SetPictBox(this);
  TraceMode = MakeTracePad(Picture1, kDigitBoard);
  // The board's glyph starts near its top edge: a stroke begun just above it
  // lands on the frame around the board.
  TraceMode->TakeStrokesAround(Frame1, Picture1.Left(), Picture1.Top());
  SetBackColor(kBack);
  Picture1.SetBackColor(kBack);
  Frame1.SetBackColor(kBack);
  RestBorder(Picture1);
  for (auto& box : picIcon) {
    box->SetBackColor(kBack);
    RestBorder(*box);
  }
  curNum_ = 0;
  for (int k = 1; k < kNumbers; ++k) {
    Label1[k] = std::make_unique<tk::Label>(*this);
    tk::Label& label = *Label1[k];
    label.CopyFrom(*Label1[0]);
    label.SetCaption(std::to_string(k + 1));
    label.SetVisible(true);
    label.SetFontBold(false);
    label.SetForeColor(tk::kWhite);
    // Each copy needs its own index here, and its caption must stay a plain number because
    // JumpItem parses it.
    label.Click = [this, k] { Label1_Click(k); };
  }
  SetCaption("Numbers");
  std::vector<tk::Control*> order;
  for (auto& label : Label1) order.push_back(label.get());
  order.push_back(&Picture1);
  for (auto& box : picIcon) order.push_back(box.get());
  SetTabOrder(KeyOrderWith(order));
  CenterForm(*this);
}

// A list shorter than twenty leaves empty names, which ShowCountPictures turns into an empty
// picture instead of loading a file; surplus names are dropped.
void frm123::FillCountPictures() {
  static_assert(std::tuple_size_v<decltype(countPictures_)> == kNumberPictures);
  const std::vector<std::string> names = NumberPictureNames(NumberPath);
  for (size_t i = 0; i < countPictures_.size(); ++i)
    countPictures_[i] = i < names.size() ? names[i] : std::string();
}

void frm123::Form_Resize() {
  if (IsMinimized()) return;
  const double sw = ScaleWidth(), sh = ScaleHeight();
  Frame1.Move((sw - Frame1.Width()) / 2, (sh - Frame1.Height()) / 2 - 480);
  Label1[0]->Move(180, Frame1.Top());
  for (int i = 1; i < kNumbers; ++i) {
    // 1 to 10 down the first column, 11 to 20 down the second.
    if (i == 10) {
      Label1[i]->Move(Label1[0]->Left() + Label1[0]->Width() + 120, Label1[0]->Top());
    } else {
      // Each label hangs from the one before it, so the loop must run upwards: 480 high plus a gap
      // of 180 gives a pitch of 660.
      const tk::Label& above = *Label1[i - 1];
      Label1[i]->Move(above.Left(), above.Top() + above.Height() + 180);
    }
  }

  ApplyBoardStyle(*digitWriter_, kDigitBoard, Picture1.ScaleHeight());
  clsAlpha& words = *wordWriter_;
  const float wordHeight = kNumberWordLine.height;
  ApplyBoardStyle(words, kNumberWordLine, wordHeight, sh - wordHeight - 360);
  words.SetLeft(1950);
  words.SetWidth(sw - 2 * words.Left());

  TraceMode->Layout(sw);
  LayoutFrame();
}

void frm123::Form_Paint() {
  DrawNumbersTitle();
}

void frm123::DrawNumbersTitle() {
  Cls();
  PrintTitle(*this, "Numbers");
  if (curNum_ != 0 && wordWriter_) wordWriter_->PrintAlpha(Trim(WholeNumberToWords(curNum_)));
}

void frm123::Form_Click() {
  if (digitWriter_) digitWriter_->ForceStop();
  if (wordWriter_) wordWriter_->ForceStop();
}

// The close goes ahead even in the middle of a print: prints are cancelled first, the trace turn
// ends while its writer still exists, and the writers are released last. Afterwards either writer
// may be null, which is why Form_Click and DrawNumbersTitle test them.
void frm123::Form_Unload(bool& /*cancel*/) {
  if (Busy()) {
    digitWriter_->CancelDraw();
    wordWriter_->CancelDraw();
  }
  if (TraceMode) TraceMode->End();
  Hide();
  digitWriter_->ForceStop();
  wordWriter_->ForceStop();
  // A writer whose print is still on the stack stays until the window itself goes.
  if (!digitWriter_->Printing()) digitWriter_.reset();
  if (!wordWriter_->Printing()) wordWriter_.reset();
}

void frm123::NextItem() {
  SetBusy(true);
  // 20 wraps to 1, and 0, before the first choice, also goes to 1. While the busy flag is set,
  // clicks on the board and border changes are ignored.
  PresentNumber(curNum_ == kNumbers ? 1 : curNum_ + 1);
  SetBusy(false);
}

void frm123::PrevItem() {
  SetBusy(true);
  PresentNumber(curNum_ <= 1 ? kNumbers : curNum_ - 1);
  SetBusy(false);
}

void frm123::JumpItem(int index) {
  PresentNumber(std::stoi(Label1[index]->Caption()));
}

void frm123::SectionKeyUp(int key, int /*shift*/) {
  if (key == tk::kKeyDown) picNext_Click();
  if (key == tk::kKeyUp) picPrev_Click();
}

// Needs n from 1 to 20, since it indexes Label1 and countPictures_ with n - 1. The old label is
// released before the new one is lit, so choosing the same number again leaves it lit.
void frm123::PresentNumber(int n) {
  TraceMode->End();
  if (n != curNum_) ShowCountPictures(n);
  if (curNum_ != 0) {
    TmrAuto->SetEnabled(false);
    ReleaseLabel(*Label1[curNum_ - 1]);
  }
  curNum_ = n;
  HighlightLabel(*Label1[n - 1]);
  // The words below the frame follow the number at the next repaint.
  Invalidate();

  Picture1.SetMousePointer(tk::Pointer::NoDrop);
  Picture1.Cls();
  Picture1.SetName(std::to_string(n));
  digitWriter_->DrawBaseLines(kDigitBoard.guides);
  // Sound files are numbered with three digits: 7 plays "007.wav". The buffer has room for those
  // digits and the terminator.
  char sound[8];
  std::snprintf(sound, sizeof sound, "%03d", n);
  PlaySound(WavesPath + sound + ".wav");
  digitWriter_->PrintAlpha(std::to_string(n));
  if (!Loaded()) return;  // closed while writing
  Picture1.SetMousePointer(tk::Pointer::Hand);
  // In trace mode auto play waits for the child's turn, the first one too:
  // the first number leaves the timer running.
  if (TraceMode->On()) {
    TmrAuto->SetEnabled(false);
    StartTrace(false);
  } else
    TmrAuto->SetEnabled(AutoOn());
}

void frm123::StartTrace(bool keep) {
  TraceMode->Begin(*digitWriter_, std::to_string(curNum_), keep);
}

// Shows the first n boxes with the same picture, loaded once: for 3, boxes 0 to 2 become visible
// and are named "1 of 3" to "3 of 3".
void frm123::ShowCountPictures(int n) {
  const std::string& name = countPictures_[n - 1];
  const tk::Picture picture = name.empty() ? tk::Picture() : tk::LoadPicture(NumberPath + name);
  for (int i = 0; i < kNumbers; ++i) {
    tk::PictureBox& box = *picIcon[i];
    box.Cls();
    box.SetVisible(i < n);
    // Each box says its place in the count.
    box.SetName(i < n ? std::to_string(i + 1) + " of " + std::to_string(n) : std::string());
    box.Refresh();
    box.PaintPicture(picture, 0, 0, box.ScaleWidth(), box.ScaleHeight());
  }
}

void frm123::Picture1_Click() {
  if (Busy()) return;
  // Set before the print, so that another click on the board meanwhile returns at the check above.
  SetBusy(true);
  Picture1.SetMousePointer(tk::Pointer::NoDrop);
  Picture1.Cls();
  digitWriter_->DrawBaseLines(kDigitBoard.writingGuides);
  digitWriter_->PrintAlpha(std::to_string(curNum_));
  SetBusy(false);
  if (!Loaded()) return;
  Picture1.SetMousePointer(tk::Pointer::Hand);
}

// The whole number's words are written whichever box is clicked, so the index is unused.
void frm123::picIcon_Click(int /*index*/) {
  WriteWords();
}

void frm123::WriteWords() {
  if (!wordWriter_) return;
  wordWriter_->DrawBaseLines(kNumberWordLine.guides);
  wordWriter_->PrintAlpha(Trim(WholeNumberToWords(curNum_)));
}

void frm123::PressBorder(tk::PictureBox& box) {
  if (Busy()) return;
  DrawBoxBorder(box, kBorderDark, kBorderLight);
}

// Drawing in the background colour hides the lines rather than removing them, so they must fall
// exactly where PressBorder put them; both use DrawBoxBorder for that.
void frm123::RestBorder(tk::PictureBox& box) {
  if (Busy()) return;
  DrawBoxBorder(box, kBack, kBack);
}
