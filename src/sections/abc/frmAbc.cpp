#include "sections/abc/frmAbc.h"

#include <algorithm>
#include <cctype>

#include "alpha/BoardStyle.h"
#include "shell/Media.h"
#include "shell/MediaFiles.h"
#include "shell/Title.h"
#include "shell/modStd.h"
#include "toolkit/Picture.h"

namespace {

constexpr tk::Color kBack = tk::RGB(160, 0, 48);
constexpr tk::Color kCaseText = tk::RGB(255, 255, 0);
constexpr tk::Color kLabelBack = tk::RGB(0, 0, 255);
constexpr tk::Color kFirstLabelText = tk::RGB(255, 255, 192);
// Shown while the big picture's words are being loaded; its word part is empty.
const char* const kLoadingTag = "By    ";

std::unique_ptr<clsAlpha> BoardWriter(tk::PictureBox& board, const BoardStyle& style) {
  auto w = std::make_unique<clsAlpha>();
  w->SetPictBox(&board);
  ApplyBoardStyle(*w, style, board.ScaleHeight());
  return w;
}

void AddBorderLooks(tk::PictureBox& box) {
  box.MouseDown = [&box](int, int, double, double) { DrawDownBorder(box); };
  box.MouseUp = [&box](int, int, double, double) { DrawUpBorder(box); };
}

// The entry's picture, stretched to the box but for a 10-twip margin. A name
// that would leave the word folder shows nothing.
void DrawWordPicture(tk::PictureBox& box, const std::string& entry) {
  const std::string name = PictureNameOf(entry);
  if (!NameStaysInFolder(name)) return;
  box.PaintPicture(tk::LoadPicture(WordPath + name), 10, 10, box.ScaleWidth() - 20,
                   box.ScaleHeight() - 20);
}

// Top of a box of height h centred in the gap between two boxes.
double CentredBetween(const tk::PictureBox& upper, const tk::PictureBox& lower, double h) {
  const double gapTop = upper.Top() + upper.Height();
  return (lower.Top() - gapTop - h) / 2 + gapTop;
}

}  // namespace

frmAbc::frmAbc() : SectionFrame(FrameOptions()), Picture1(*this), Picture2(*this), picMain(*this) {
  SetBackColor(kBack);

  tk::Label& a = *Label1.emplace_back(std::make_unique<tk::Label>(*this));
  a.Move(0, 0, 495, 485);
  a.SetCaption("A");
  a.SetFont("Arial", 20.25, false);
  a.SetAlignment(tk::Align::Center);
  a.SetOpaque(false);
  a.SetBackColor(kLabelBack);
  a.SetForeColor(kFirstLabelText);
  a.SetMousePointer(tk::Pointer::Hand);
  a.SetToolTip("Click");
  a.SetRole(tk::Role::Button);
  a.Click = [this] { Label1_Click(0); };

  Picture1.Move(0, 0, kCapitalBoard.width, kCapitalBoard.height);
  Picture2.Move(0, 0, kSmallBoard.width, kSmallBoard.height);
  picMain.Move(0, 0, 5325, 5700);
  for (tk::PictureBox* board : {&Picture1, &Picture2}) {
    board->SetMousePointer(tk::Pointer::Hand);
    AddBorderLooks(*board);
  }
  Picture1.Click = [this] { Picture1_Click(); };
  Picture2.Click = [this] { Picture2_Click(); };
  picMain.Click = [this] { picMain_Click(); };
  for (int k = 0; k < kLetterPictures; ++k) {
    tk::PictureBox& icon = *picIcon.emplace_back(std::make_unique<tk::PictureBox>(*this));
    AddBorderLooks(icon);
    icon.Click = [this, k] { picIcon_Click(k); };
  }

  for (int i = 0; i < 2; ++i) {
    tk::CheckBox& box = *chkCase.emplace_back(std::make_unique<tk::CheckBox>(*this));
    box.Move(0, 0, 975, 855);
    box.SetFont("MS Sans Serif", 12, true);
    // Both ticked at design time: the load unticks the small one.
    box.SetValue(1);
    box.Click = [this, i] { chkCase_Click(i); };
  }
}

frmAbc::~frmAbc() = default;

void frmAbc::Form_Load() {
  chkCase[0]->SetValue(1);
  chkCase[1]->SetValue(0);
  CapWriter = BoardWriter(Picture1, kCapitalBoard);
  SmallWriter = BoardWriter(Picture2, kSmallBoard);
  WordWriter = std::make_unique<clsAlpha>();
  WordWriter->SetPictBox(this);
  TraceMode = MakeTracePad(picMain, kCapitalBoard);
  for (tk::PictureBox* box : {&Picture1, &Picture2, &picMain}) {
    box->SetBackColor(BackColor());
    DrawUpBorder(*box);
  }
  for (auto& icon : picIcon) {
    icon->SetBackColor(BackColor());
    DrawUpBorder(*icon);
  }
  CurLetter_ = "Z";
  for (auto& box : chkCase) {
    box->SetBackColor(BackColor());
    box->SetForeColor(kCaseText);
  }
  SetPicture(tk::LoadPicture(DataPath + "ScrABC.jpg"));
  for (int i = 1; i <= 25; ++i) {
    tk::Label& l = *Label1.emplace_back(std::make_unique<tk::Label>(*this));
    l.CopyFrom(*Label1[0]);
    l.SetCaption(std::string(1, static_cast<char>('A' + i)));
    l.SetVisible(true);
    l.SetFontBold(false);
    l.SetForeColor(tk::kWhite);
    l.Click = [this, i] { Label1_Click(i); };
  }
  SetCaption("Alphabet");
  std::vector<tk::Control*> order;
  for (auto& l : Label1) order.push_back(l.get());
  order.insert(order.end(), {&Picture1, &Picture2, &picMain});
  for (auto& icon : picIcon) order.push_back(icon.get());
  // The small board's switch stands above the capital's.
  order.insert(order.end(), {chkCase[1].get(), chkCase[0].get()});
  SetTabOrder(KeyOrderWith(order));
  CenterForm(*this);
}

void frmAbc::Form_Resize() {
  if (IsMinimized()) return;
  Layout();
  LayoutFrame();
}

// Rows in order: each may use what an earlier one has just placed.
void frmAbc::Layout() {
  const double sw = ScaleWidth(), sh = ScaleHeight();
  tk::CheckBox& capCase = *chkCase[0];
  tk::CheckBox& smallCase = *chkCase[1];
  capCase.Move(sw - capCase.Width() - 120, sh - capCase.Height() - 120);
  smallCase.Move(sw - smallCase.Width() - 120, capCase.Top() - smallCase.Height() - 120);

  // A to M in a column, N to Z in a second one beside it.
  Label1[0]->Move(120, 360);
  for (size_t i = 1; i < Label1.size(); ++i) {
    const tk::Label& first = *Label1[0];
    const tk::Label& above = *Label1[i - 1];
    if (i == 13)
      Label1[i]->Move(first.Left() + first.Width() + 90, first.Top());
    else
      Label1[i]->Move(above.Left(), above.Top() + above.Height() + 120);
  }

  picMain.Move((sw - picMain.Width()) / 2 + 720, (sh - picMain.Height()) / 2 - 360);
  if (TraceMode) TraceMode->Layout(sw);
  Picture1.Move(picMain.Left() - Picture1.Width() - 240, picMain.Top());
  Picture2.Move(picMain.Left() - Picture1.Width() - 240,
                picMain.Top() + picMain.Height() - Picture2.Height());

  // Five boxes of the big picture's proportions over its height, four equal gaps.
  const double h = picMain.Height() / 5 * 0.95;
  const double w = h * (picMain.Width() / picMain.Height());
  const double left = picMain.Left() + picMain.Width() + 240;
  for (auto& icon : picIcon) {
    icon->Move(left, icon->Top(), w, h);
    icon->SetBackColor(BackColor());
  }
  tk::PictureBox &i0 = *picIcon[0], &i1 = *picIcon[1], &i2 = *picIcon[2], &i3 = *picIcon[3],
                 &i4 = *picIcon[4];
  i0.SetTop(picMain.Top());
  i4.SetTop(picMain.Top() + picMain.Height() - i4.Height());
  i2.SetTop(CentredBetween(i0, i4, i2.Height()));
  i1.SetTop(CentredBetween(i0, i2, i1.Height()));
  i3.SetTop(CentredBetween(i2, i4, i3.Height()));

  if (WordWriter) {
    clsAlpha& word = *WordWriter;
    const double below = picMain.Top() + picMain.Height();
    ApplyBoardStyle(word, kAlphabetWordLine, sh - below - 600 - 120, below + 360);
    word.SetLeft(1950);
    word.SetWidth(sw - 2 * word.Left());
  }
}

void frmAbc::Form_Paint() {
  DrawAlphabetTitle();
}

// A child who clicks to skip means the whole letter: the board still to be
// written comes at once too.
void frmAbc::Form_Click() {
  for (clsAlpha* w : {CapWriter.get(), SmallWriter.get(), WordWriter.get()})
    if (w) w->ForceStop();
  if (writingBoards_) finishBoards_ = true;
}

void frmAbc::Form_Unload(bool& cancel) {
  // A writer still printing is on the stack below us: it must outlive this.
  const bool printing = (CapWriter && CapWriter->Printing()) ||
                        (SmallWriter && SmallWriter->Printing()) ||
                        (WordWriter && WordWriter->Printing());
  if (Busy() || printing) {
    cancel = true;
    return;
  }
  for (clsAlpha* w : {CapWriter.get(), SmallWriter.get(), WordWriter.get()})
    if (w) w->CancelDraw();
  if (TraceMode) TraceMode->End();
  Hide();
  for (clsAlpha* w : {CapWriter.get(), SmallWriter.get(), WordWriter.get()})
    if (w) w->ForceStop();
  CapWriter.reset();
  SmallWriter.reset();
  WordWriter.reset();
}

// ---- presentation ----

void frmAbc::PresentLetter(const std::string& letter) {
  if (TraceMode) TraceMode->End();
  presented_ = true;
  if (letter != CurLetter_) {
    if (!TmrAuto->Enabled()) PlaySound(DataPath + "AbcChng.wav");
    LoadLetterWords(letter);
  }
  TmrAuto->SetEnabled(false);

  tk::Label& old = LabelOf(CurLetter_);
  old.SetFontBold(false);
  old.SetForeColor(tk::kWhite);
  old.SetBorder(false);
  old.SetOpaque(false);
  CurLetter_ = letter;
  tk::Label& now = LabelOf(CurLetter_);
  now.SetFontBold(true);
  now.SetForeColor(tk::kCyan);
  now.SetBorder(true);
  now.SetOpaque(true);

  PlaySound(WavesPath + letter + ".wav");
  ClearBoard(Picture1, CapWriter.get(), kCapitalBoard);
  ClearBoard(Picture2, SmallWriter.get(), kSmallBoard);
  writingBoards_ = true;
  finishBoards_ = false;
  WriteCapital();
  WriteSmall();
  writingBoards_ = finishBoards_ = false;
  Picture1.SetMousePointer(tk::Pointer::Hand);
  Picture2.SetMousePointer(tk::Pointer::Hand);
  // The busy flag is clear from here on: a close may unload the window
  // during this wait, and then nothing more is shown.
  Delay(0.1f);
  if (!Loaded()) return;
  picIcon_Click(0);
  // In trace mode auto play waits for the child's turn.
  if (TraceMode && TraceMode->On())
    StartTrace(false);
  else
    TmrAuto->SetEnabled(AutoOn());
}

void frmAbc::LoadLetterWords(const std::string& letter) {
  LetterWords_ =
      ReadLetterEntries(DataPath + "Alpha.Txt",
                        static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0]))));
  // An entry whose picture would leave its folder keeps its place, empty and unwritten.
  for (std::string& entry : LetterWords_)
    if (!NameStaysInFolder(PictureNameOf(entry))) entry.clear();
  picMain.Cls();
  picMain.Tag = kLoadingTag;
  picMain.SetName(WordOf(picMain.Tag));
  for (auto& icon : picIcon) {
    icon->Cls();
    icon->Tag.clear();
    icon->SetName("");
  }
  // Last to first: the first word is shown large next, from the picture
  // loaded last, which is kept.
  for (size_t k = std::min(LetterWords_.size(), picIcon.size()); k-- > 0;) {
    DrawWordPicture(*picIcon[k], LetterWords_[k]);
    picIcon[k]->Tag = LetterWords_[k];
    picIcon[k]->SetName(WordOf(LetterWords_[k]));
  }
}

// Not guarded: a word picture can be shown while a letter is written.
void frmAbc::picIcon_Click(int index) {
  // The picture has the big box for a moment; a turn at tracing steps aside
  // and comes back after it.
  if (TraceMode) TraceMode->SetAside();
  picMain.Cls();
  const std::string& tag = picIcon[index]->Tag;
  if (!tag.empty()) {
    DrawWordPicture(picMain, tag);
    // A name that leaves its folder gives no sound name to look up either.
    const std::string sound = WavesPath + WordOf(tag) + ".wav";
    if (NameStaysInFolder(PictureNameOf(tag)) && FileExists(sound)) PlaySound(sound);
  }
  picMain.Tag = tag;
  picMain.SetName(WordOf(tag));
  Refresh();
}

void frmAbc::DrawAlphabetTitle() {
  Cls();
  PrintTitle(*this, "Alphabet");
  if (WordWriter) WordWriter->PrintAlpha(WordOf(picMain.Tag));
}

void frmAbc::WriteCapital() {
  if (Picture1.Visible()) Picture1.SetName("Capital " + CurLetter_);
  WriteBoard(Picture1, CapWriter.get(), kCapitalBoard, CurLetter_);
}

void frmAbc::WriteSmall() {
  const std::string small(
      1, static_cast<char>(std::tolower(static_cast<unsigned char>(CurLetter_[0]))));
  if (Picture2.Visible()) Picture2.SetName("Small " + small);
  WriteBoard(Picture2, SmallWriter.get(), kSmallBoard, small);
}

// The board waits with its guides under the no-drop pointer.
void frmAbc::ClearBoard(tk::PictureBox& board, clsAlpha* writer, const BoardStyle& style) {
  if (!board.Visible() || !writer) return;
  board.Cls();
  board.SetMousePointer(tk::Pointer::NoDrop);
  writer->DrawBaseLines(style.guides);
}

// Holds the busy flag for the length of the writing, even when the caller
// had set it already.
void frmAbc::WriteBoard(tk::PictureBox& board, clsAlpha* writer, const BoardStyle& style,
                        const std::string& letter) {
  if (!board.Visible() || !writer) return;
  SetBusy(true);
  board.SetMousePointer(tk::Pointer::NoDrop);
  board.Cls();
  DrawHoverBorder(board);
  writer->DrawBaseLines(style.writingGuides);
  const auto speed = writer->Speed();
  if (finishBoards_) writer->SetSpeed(0);
  writer->PrintAlpha(letter);
  writer->SetSpeed(speed);
  board.SetMousePointer(tk::Pointer::Hand);
  SetBusy(false);
}

// ---- navigation ----

void frmAbc::NextItem() {
  PresentNeighbour(+1);
}
void frmAbc::PrevItem() {
  PresentNeighbour(-1);
}

// The letters are a ring: after "Z" comes "A".
void frmAbc::PresentNeighbour(int step) {
  SetBusy(true);
  const int next = ((CurLetter_[0] - 'A') + step + 26) % 26;
  PresentLetter(std::string(1, static_cast<char>('A' + next)));
  SetBusy(false);
}

void frmAbc::JumpItem(int index) {
  PresentLetter(Label1[index]->Caption());
}

void frmAbc::SectionKeyUp(int key, int) {
  if (key == tk::kKeyDown) {
    picNext_Click();
  } else if (key == tk::kKeyUp) {
    picPrev_Click();
  } else if (key >= tk::kKeyA && key < tk::kKeyA + 26 && !Busy()) {
    // The key code is the capital whatever Shift and Caps Lock say.
    SetBusy(true);
    PresentLetter(std::string(1, static_cast<char>(key)));
    SetBusy(false);
  }
}

void frmAbc::chkCase_Click(int index) {
  Picture1.SetVisible(chkCase[0]->Value() == 1);
  Picture2.SetVisible(chkCase[1]->Value() == 1);
  chkCase[0]->SetCaption(std::string(chkCase[0]->Value() ? "Hide" : "Show") + " CAP");
  chkCase[1]->SetCaption(std::string(chkCase[1]->Value() ? "Hide" : "Show") + " small");
  if (Busy()) return;
  if (index == 1)
    WriteSmall();
  else
    WriteCapital();
  // The turn, back at once if set aside, asks for the letters the boards show.
  if (TraceMode && (TraceMode->Tracing() || TraceMode->Aside()) && Loaded()) StartTrace(true);
}

void frmAbc::Picture1_Click() {
  if (Busy()) return;
  WriteCapital();
}

void frmAbc::Picture2_Click() {
  if (Busy()) return;
  WriteSmall();
}

void frmAbc::picMain_Click() {
  if (!picMain.Tag.empty() && WordWriter) WordWriter->DrawBaseLines(kAlphabetWordLine.guides);
}

// ---- trace mode ----

void frmAbc::StartTrace(bool keep) {
  clsAlpha row;
  trace::SetTraceRow(row, picMain.ScaleWidth(), picMain.ScaleHeight());
  const std::string text = trace::AlphabetTraceText(CurLetter_[0], Picture2.Visible());
  TraceMode->Begin(row, text, keep);
}

void frmAbc::ShowTraceSurface() {
  picMain.Cls();
  if (!picMain.Tag.empty()) DrawWordPicture(picMain, picMain.Tag);
}

tk::Label& frmAbc::LabelOf(const std::string& letter) {
  return *Label1[letter[0] - 'A'];
}
