/*
 * Pages through a category's words twelve tiles at a time and shows the chosen one as picture,
 * sound and handwriting. LoadType picks the category and LoadWords reads its entries; ShowPage
 * copies one page into pageEntries_ and the tile captions but leaves the selection alone, so
 * callers that turn a page also set it with SelectWord. SelectWord does not write the word itself:
 * it invalidates the window, and Form_Paint writes curWord_, or the prompt when that is empty.
 * Tiles count from 1, with 0 for no selection.
 */
#include "sections/words/frmFtV.h"

#include <algorithm>

#include "alpha/BoardStyle.h"
#include "shell/ButtonArt.h"
#include "shell/Media.h"
#include "shell/MediaFiles.h"
#include "shell/Title.h"
#include "shell/WordCategories.h"
#include "shell/modStd.h"
#include "toolkit/Picture.h"

namespace {

constexpr tk::Color kDesignBack = tk::RGB(128, 128, 0);
constexpr tk::Color kFirstTileText = tk::RGB(255, 255, 192);
constexpr tk::Color kCategoryText = tk::RGB(200, 255, 255);
constexpr double kTileWidth = 2055, kTileHeight = 435;
constexpr double kArrowSize = 480;
constexpr const char* kPrompt = "<= Pick a word";
// Compares case-sensitively, so a letter key, which arrives as a capital, finds entries that start
// with a capital. Empty entries match no letter.
bool BeginsWith(const std::string& entry, const std::string& mChr) {
  return !entry.empty() && entry[0] == mChr[0];
}

FrameOptions Options() {
  FrameOptions o;
  o.autoButton = false;
  o.prevTip = "Click for previous set of words";
  o.nextTip = "Click for next set of words";
  o.prevName = "Previous set of words";
  o.nextName = "Next set of words";
  return o;
}

}  // namespace

frmFtV::frmFtV()
    : SectionFrame(Options()),
      picWord(*this),
      picUp(*this),
      picDown(*this),
      picSpk(*this),
      picEng(*this) {
  SetBackColor(kDesignBack);

  auto& tile = *Label1.emplace_back(std::make_unique<tk::Label>(*this));
  tile.Move(0, 0, kTileWidth, kTileHeight);
  tile.SetCaption("Butterfly");
  tile.SetFont("Arial", 15.75, false);
  tile.SetAlignment(tk::Align::Center);
  tile.SetForeColor(kFirstTileText);
  tile.SetMousePointer(tk::Pointer::Hand);
  tile.SetToolTip("Click ");
  tile.SetRole(tk::Role::Button);
  tile.Click = [this] { Label1_Click(0); };

  auto& title = *lblCat.emplace_back(std::make_unique<tk::Label>(*this));
  title.SetCaption(kWordCategories[0].title);

  picWord.Move(0, 0, 5295, 5655);
  picWord.MouseDown = [this](int, int, double, double) { DrawDownBorder(picWord); };
  picWord.MouseMove = [this](int, int, double, double) { DrawHoverBorder(picWord); };
  picWord.Paint = [this] { picWord_Paint(); };

  StyleButton(picUp, "Click for previous word", "Previous word", kArrowSize);
  StyleButton(picDown, "Click for next word", "Next word", kArrowSize);
  picUp.SetPicture(ArrowPicture(ArrowDir::Up));
  picDown.SetPicture(ArrowPicture(ArrowDir::Down));
  AddPressedLook(picUp);
  AddPressedLook(picDown);
  picUp.Click = [this] { picUp_Click(); };
  picDown.Click = [this] { picDown_Click(); };

  for (tk::PictureBox* button : {&picSpk, &picEng}) {
    tk::PictureBox& b = *button;
    b.Move(0, 0, 975, 375);
    b.SetForeColor(tk::kYellow);
    b.SetFont("MS Sans Serif", 8, false);
    b.SetMousePointer(tk::Pointer::Hand);
    // b names the member picture box itself, not the loop's pointer, so the handlers may hold it
    // by reference after the loop ends.
    b.MouseMove = [&b](int, int, double, double) { DrawHoverBorder(b); };
    b.MouseDown = [&b](int, int, double, double) { DrawDownBorder(b); };
    b.MouseUp = [&b](int, int, double, double) { DrawHoverBorder(b); };
  }
  picSpk.SetRole(tk::Role::Button);
  picEng.SetRole(tk::Role::Button);
  picSpk.SetName("Say it in Hindi");
  picEng.SetName("Say it in English");
  picSpk.Paint = [this] { PronunciationPaint(picSpk, "1. Hindi"); };
  picEng.Paint = [this] { PronunciationPaint(picEng, "2. English"); };
  picSpk.Click = [this] { picSpk_Click(); };
  picEng.Click = [this] { picEng_Click(); };
}

// ---- load, layout, paint, unload ----

void frmFtV::Form_Load() {
  SetPicture(tk::LoadPicture(DataPath + "ScnWrd.jpg"));
  writer_.SetPictBox(this);
  for (tk::PictureBox* b : {&picWord, &picSpk, &picEng}) b->SetBackColor(BackColor());
  DrawUpBorder(picWord);
  picSpk.Refresh();
  picEng.Refresh();

  for (int i = 1; i < kTiles; ++i) {
    auto& tile = *Label1.emplace_back(std::make_unique<tk::Label>(*this));
    tile.CopyFrom(*Label1[0]);
    tile.SetCaption(std::to_string(i));
    tile.SetVisible(true);
    tile.SetFontBold(false);
    tile.SetForeColor(tk::kWhite);
    tile.Click = [this, i] { Label1_Click(i); };
  }

  lblCat[0]->SetVisible(false);
  // LoadType takes the window title from these labels by category index, so each category needs
  // one, in table order.
  for (int i = 1; i < kWordCategoryCount; ++i) {
    auto& title = *lblCat.emplace_back(std::make_unique<tk::Label>(*this));
    title.CopyFrom(*lblCat[0]);
    title.SetFontBold(false);
    title.SetForeColor(kCategoryText);
    title.SetCaption(kWordCategories[i].title);
  }

  Refresh();
  categoryTitle_ = kWordCategories[0].title;
  SetCaption(categoryTitle_);
  SelectWord(0);
  std::vector<tk::Control*> order;
  for (auto& tile : Label1) order.push_back(tile.get());
  // The arrows' diamond under the list, then the buttons under the picture.
  order.push_back(&picUp);
  SetTabOrder(KeyOrderWith(order, {&picDown, &picSpk, &picEng}));
  CenterForm(*this);
}

void frmFtV::Form_Resize() {
  if (IsMinimized()) return;
  const double sw = ScaleWidth(), sh = ScaleHeight();
  LayoutFrame();

  const double h = Label1[0]->Height();
  Label1[0]->Move(360, (sh - (h + 120) * kTiles) / 2 + h);
  for (int i = 1; i < kTiles; ++i) {
    const tk::Label& above = *Label1[i - 1];
    Label1[i]->Move(above.Left(), above.Top() + above.Height() + 60);
  }

  const tk::Label& first = *Label1[0];
  tk::Image &prev = *picPrev, &next = *picNext;
  // The down arrow is centred between the window's left edge and the list's right edge, and the
  // other three are placed from it, so it must move first. LayoutFrame has already run, so these
  // places for previous and next are the ones that stand.
  picDown.Move((first.Left() + first.Width() - picDown.Width()) / 2, sh - prev.Height() - 120);
  prev.Move(picDown.Left() - picDown.Width() - 120, picDown.Top() - 120);
  next.Move(picDown.Left() + picDown.Width() + 120, prev.Top());
  picUp.Move(prev.Left() + prev.Width() + 120, picDown.Top() - prev.Height() - 120 - 120);

  picWord.Move((sw - picWord.Width()) / 2, (sh - picWord.Height()) / 2 + 720);

  // The band's left reads the box width of the last layout, as it always has;
  // either way the words come out centred on the window.
  writer_.SetLeft((sw - writer_.AWidth()) / 2);
  writer_.SetWidth(sw - 2 * writer_.Left());
  const float line = kWordsLine.height;
  ApplyBoardStyle(writer_, kWordsLine, line, picWord.Top() - line - 240);

  const double underPicture = picWord.Top() + picWord.Height() + 240;
  picEng.Move(picWord.Left() + picWord.Width() - picEng.Width(), underPicture);
  picSpk.Move(picEng.Left() - picSpk.Width() - 120, underPicture);

  DrawCategoryTitle();
}

void frmFtV::DrawCategoryTitle() {
  Cls();
  PrintTitle(*this, categoryTitle_, tk::kCyan, 60);
}

void frmFtV::Form_Paint() {
  DrawCategoryTitle();
  writer_.PrintAlpha(curWord_.empty() ? kPrompt : curWord_);
}

void frmFtV::Form_Click() {
  writer_.ForceStop();
}

void frmFtV::Form_Unload(bool& cancel) {
  // Closing is refused while the busy flag is set, since the code that set it still has work to do
  // on this window.
  if (Busy()) {
    cancel = true;
    return;
  }
  writer_.CancelDraw();
  Hide();
  writer_.ForceStop();
}

// ---- categories and word files ----

void frmFtV::LoadType(int k) {
  if (k < 0 || k >= kWordCategoryCount) k = 0;
  const WordCategory& c = kWordCategories[k];
  wordFile_ = c.wordFile;
  backPicture_ = c.backPicture;
  SetBackColor(c.back);
  for (tk::PictureBox* b : {&picWord, &picSpk, &picEng}) b->SetBackColor(BackColor());
  // The flat border is drawn in the box's colour, which has just changed.
  DrawUpBorder(picWord);
  SetPicture(tk::LoadPicture(DataPath + backPicture_));
  // Read from the labels Form_Load makes, so the window must be loaded before this runs.
  categoryTitle_ = lblCat[k]->Caption();
  SetCaption(categoryTitle_);
  // Clears the old tile's border while curTile_ still points to it; LoadWords then sets curTile_
  // to 0 without touching any tile's look.
  SelectWord(0);
  LoadWords(k);
}

void frmFtV::LoadWords(int k) {
  const char digit = kWordCategories[k].digit;
  entries_ = ReadWordEntries(DataPath + wordFile_, digit);
  // An entry whose picture would leave its folder keeps its tile, empty and unwritten.
  for (std::string& entry : entries_)
    if (!NameStaysInFolder(entry)) entry.clear();
  // Rounds up to whole pages: 25 words give (25 + 11) / 12 = 3, and 24 give 2. An empty list still
  // gets one page, so ShowPage has a page to show.
  pageCount_ = std::max(1, (WordCount() + pageSize_ - 1) / pageSize_);
  curPage_ = 0;
  curTile_ = 0;
  curWord_.clear();
  pageWords_ = 0;
  pageEntries_.fill(std::string());
  ShowPage(1);
}

// ---- pages and selection ----

void frmFtV::ShowPage(int n) {
  PlaySound(DataPath + "tick.wav");
  // Wraps at both ends: with three pages, 4 becomes 1 and 0 becomes 3.
  curPage_ = n > pageCount_ ? 1 : n < 1 ? pageCount_ : n;
  const int first = (curPage_ - 1) * pageSize_;
  pageWords_ = 0;
  for (int j = 0; j < kTiles; ++j) {
    const int i = first + j;
    if (i < WordCount()) {
      pageEntries_[j] = entries_[i];
      // Ends as the number of filled tiles: page 3 of 25 words starts at index 24, fills tile 1
      // and leaves pageWords_ at 1.
      pageWords_ = j + 1;
    } else {
      pageEntries_[j].clear();
    }
    Label1[j]->SetCaption(WordOfPicture(pageEntries_[j]));
  }
  Delay(0.02f);
}

void frmFtV::SelectWord(int k) {
  k = std::clamp(k, 0, kTiles);
  // Choosing the current tile again skips the change sound but still repaints, redraws the picture
  // and speaks the word.
  if (k != curTile_) {
    PlaySound(DataPath + "WrdChng.wav");
    Delay(0.03f);
  }
  if (curTile_ > 0) {
    Label1[curTile_ - 1]->SetBorder(false);
    Label1[curTile_ - 1]->SetForeColor(tk::kWhite);
  }
  if (k != 0) {
    Label1[k - 1]->SetBorder(true);
    Label1[k - 1]->SetForeColor(tk::kYellow);
  }
  curTile_ = k;
  curWord_.clear();
  // The repaint writes the word, or the prompt.
  Invalidate();
  if (k < 1) return;

  curWord_ = Label1[k - 1]->Caption();
  picWord.SetName(curWord_);
  DrawWordPicture();
  const std::string sound = curWord_ + ".wav";
  if (!curWord_.empty() && NameStaysInFolder(sound) && FileExists(SoundPath + sound))
    PlaySound(SoundPath + sound);
  ShowIfRecorded(picSpk, Recording('H'));
  ShowIfRecorded(picEng, Recording('E'));
  // Drawn last, because DrawWordPicture clears the box and its border with it.
  DrawHoverBorder(picWord);
}

void frmFtV::DrawWordPicture() {
  picWord.Cls();
  // Needs curTile_ to be at least 1; SelectWord and picWord_Paint both see to that.
  const std::string& entry = pageEntries_[curTile_ - 1];
  if (curWord_.empty() || !NameStaysInFolder(entry) || !FileExists(WordPath + entry)) return;
  picWord.PaintPicture(tk::LoadPicture(WordPath + entry), 10, 10, picWord.Width() - 20,
                       picWord.Height() - 20);
}

void frmFtV::picWord_Paint() {
  if (curTile_ > 0) DrawWordPicture();
}

void frmFtV::JumpItem(int index) {
  SelectWord(index + 1);
}

void frmFtV::picDown_Click() {
  if (Busy()) return;
  SetBusy(true);
  // Without a selection this picks tile 1 of a page that has words. On the last filled tile it
  // turns the page, so with 25 words the single word on page 3 leads back to page 1, tile 1.
  if (curTile_ < pageWords_) {
    SelectWord(curTile_ + 1);
  } else {
    ShowPage(curPage_ + 1);
    SelectWord(1);
  }
  SetBusy(false);
}

void frmFtV::picUp_Click() {
  if (Busy()) return;
  SetBusy(true);
  if (curTile_ > 1) {
    SelectWord(curTile_ - 1);
  } else {
    ShowPage(curPage_ - 1);
    // ShowPage must come first: pageWords_ is then the new page's count, so going up from page 1,
    // tile 1, of 25 words lands on page 3, tile 1.
    SelectWord(pageWords_);
  }
  SetBusy(false);
}

void frmFtV::NextItem() {
  SetBusy(true);
  ShowPage(curPage_ + 1);
  SetBusy(false);
  SelectWord(0);
}

void frmFtV::PrevItem() {
  SetBusy(true);
  ShowPage(curPage_ - 1);
  SetBusy(false);
  SelectWord(0);
}

// ---- pronunciation ----

std::string frmFtV::Recording(char language) const {
  // The language letter goes in front of the word: 'H' and "Butterfly" give "HButterfly.wav". An
  // empty result means there is nothing to play: there is no current word, or the name would leave
  // the folder.
  const std::string name = language + curWord_ + ".wav";
  if (curWord_.empty() || !NameStaysInFolder(name)) return std::string();
  return CommentPath + name;
}

void frmFtV::PlayIfRecorded(char language) {
  const std::string path = Recording(language);
  if (!path.empty() && FileExists(path)) PlaySound(path);
}

void frmFtV::ShowIfRecorded(tk::PictureBox& button, const std::string& recording) {
  const bool show = !recording.empty() && FileExists(recording);
  // No change means no repaint, which would wipe a hover border.
  if (show == button.Visible()) return;
  button.SetVisible(show);
  // A box that comes back into view paints afresh, losing any hover border.
  if (show) button.Refresh();
}

void frmFtV::PronunciationPaint(tk::PictureBox& button, const char* caption) {
  PrintCorner(button, caption);
  button.PaintPicture(SpeakerPicture(), 0, 0, 240, 240);
}

// A click asks for the recording whether or not it exists: the button is only
// shown for words that have it.
void frmFtV::PlayRecording(char language) {
  // A button can still be showing after the selection is cleared; the path is then empty and
  // nothing is played.
  const std::string path = Recording(language);
  if (!path.empty()) PlaySound(path);
}

void frmFtV::picSpk_Click() {
  PlayRecording('H');
}
void frmFtV::picEng_Click() {
  PlayRecording('E');
}

// ---- keys and letter seek ----

void frmFtV::Form_KeyPress(int ascii) {
  if (ascii == '1') PlayIfRecorded('H');
  if (ascii == '2') PlayIfRecorded('E');
}

void frmFtV::SectionKeyUp(int key, int /*shift*/) {
  switch (key) {
    case tk::kKeyDown: picDown_Click(); break;
    case tk::kKeyUp: picUp_Click(); break;
    case tk::kKeyLeft: picPrev_Click(); break;
    case tk::kKeyRight: picNext_Click(); break;
    case '1':
    case tk::kKeyNumpad0 + 1: PlayIfRecorded('H'); break;
    case '2':
    case tk::kKeyNumpad0 + 2: PlayIfRecorded('E'); break;
    default:
      // Letter keys arrive as their capital whether or not Shift is held.
      if (key >= 'A' && key <= 'Z') SeekAlpha(std::string(1, static_cast<char>(key)));
  }
}

bool frmFtV::SelectedEntryBegins(const std::string& mChr) const {
  return curTile_ != 0 && BeginsWith(pageEntries_[curTile_ - 1], mChr);
}

// Pressing a letter again steps through its words. With B on tiles 3 to 5, B pressed on 3 goes to
// 4, then 5, then to 6, which does not match, so the inner call searches from the start and
// returns to 3. That call finds a selection that does not begin with the letter, so it does not
// recurse again.
void frmFtV::SeekAlpha(const std::string& mChr) {
  if (mChr.size() != 1) return;
  if (SelectedEntryBegins(mChr)) {
    picDown_Click();
    // Past the last word of the letter: back to its first.
    if (!SelectedEntryBegins(mChr)) SeekAlpha(mChr);
    return;
  }
  if (Busy()) return;
  const int page = FindLetterPage(mChr);
  if (page <= 0) return;
  SetBusy(true);
  ShowPage(page);
  // FindLetterSlot searches the page now on the tiles, so ShowPage must have run first.
  SelectWord(FindLetterSlot(mChr));
  SetBusy(false);
}

int frmFtV::FindLetterPage(const std::string& mChr) const {
  // The first match in list order decides: index 25 is on page 25 / 12 + 1 = 3. A result of -1
  // means no entry begins with the letter.
  for (int i = 0; i < WordCount(); ++i)
    if (BeginsWith(entries_[i], mChr)) return std::min(i / pageSize_ + 1, pageCount_);
  return -1;
}

int frmFtV::FindLetterSlot(const std::string& mChr) const {
  for (int j = 0; j < kTiles; ++j)
    if (BeginsWith(pageEntries_[j], mChr)) return j + 1;
  return 0;
}
