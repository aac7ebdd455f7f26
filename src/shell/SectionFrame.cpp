/*
 * Builds a section window's shared buttons from its FrameOptions and routes clicks, timer ticks
 * and label jumps to the section's virtual actions. Busy() joins busy_ and closing_ and turns
 * those handlers away while an item is presented or the window slides out. auto_ keeps the user's
 * choice, while TmrAuto may be paused for a tracing turn and is later restarted from auto_.
 */
#include "shell/SectionFrame.h"

#include "shell/ButtonArt.h"
#include "shell/Media.h"
#include "shell/TracePad.h"
#include "shell/modStd.h"

namespace {
constexpr int kAutoInterval = 1500;
}

SectionFrame::SectionFrame(const FrameOptions& options) : picClose(*this), options_(options) {
  StyleButton(picClose, "Lets exit this section.", "Close", 480);
  picClose.SetPicture(ClosePicture());
  picClose.SetStretch(true);
  picClose.Click = [this] { picClose_Click(); };
  if (options_.closePressedLook) AddPressedLook(picClose);
  if (options_.stepButtons) {
    picPrev = std::make_unique<tk::Image>(*this);
    picNext = std::make_unique<tk::Image>(*this);
    StyleButton(*picPrev, options_.prevTip, options_.prevName, 480);
    StyleButton(*picNext, options_.nextTip, options_.nextName, 480);
    picPrev->SetPicture(ArrowPicture(ArrowDir::Left));
    picNext->SetPicture(ArrowPicture(ArrowDir::Right));
    AddPressedLook(*picPrev);
    AddPressedLook(*picNext);
    picPrev->Click = [this] { picPrev_Click(); };
    picNext->Click = [this] { picNext_Click(); };
  }
  // picAuto and TmrAuto exist only when both options are set; otherwise they stay null, which the
  // layout and click handlers test for.
  if (options_.stepButtons && options_.autoButton) {
    picAuto = std::make_unique<tk::Image>(*this);
    StyleButton(*picAuto, "Auto On/Off", "Auto play", 600);
    picAuto->SetPicture(ComputerPicture());
    picAuto->SetStretch(true);
    picAuto->Click = [this] { picAuto_Click(); };
    TmrAuto = std::make_unique<tk::Timer>(*this);
    TmrAuto->SetInterval(kAutoInterval);
    TmrAuto->SetEnabled(false);
    TmrAuto->Tick = [this] { TmrAuto_Timer(); };
  }
}

void SectionFrame::StyleButton(tk::Image& button, const char* tip, const char* name, double size) {
  button.Move(button.Left(), button.Top(), size, size);
  button.SetToolTip(tip);
  button.SetName(name);
  button.SetMousePointer(tk::Pointer::Hand);
}

void SectionFrame::AddPressedLook(tk::Image& button) {
  // The handlers keep a reference to the button that owns them, so a button must not change
  // address after this call.
  button.MouseDown = [&button](int, int, double, double) { button.SetBorder(true); };
  button.MouseUp = [&button](int, int, double, double) { button.SetBorder(false); };
}

std::vector<tk::Control*> SectionFrame::KeyOrderWith(std::vector<tk::Control*> controls,
                                                     std::vector<tk::Control*> beforeClose) {
  // Buttons that the options left out are null and are skipped.
  for (tk::Image* b : {picPrev.get(), picAuto.get(), picNext.get()})
    if (b) controls.push_back(b);
  controls.insert(controls.end(), beforeClose.begin(), beforeClose.end());
  if (TracePad* pad = Trace()) controls.push_back(&pad->picTrace);
  controls.push_back(&picClose);
  return controls;
}

bool SectionFrame::AutoWaits() const {
  const TracePad* pad = Trace();
  return pad && pad->Waiting();
}

std::unique_ptr<TracePad> SectionFrame::MakeTracePad(tk::PictureBox& surface,
                                                     const BoardStyle& style) {
  auto pad = std::make_unique<TracePad>(*this, surface, style);
  pad->Toggled = [this] { TraceToggled(); };
  // TmrAuto is used without a null test, so a window that makes a pad needs both stepButtons and
  // autoButton.
  pad->Finished = [this] { TmrAuto->SetEnabled(AutoOn()); };
  return pad;
}

void SectionFrame::TraceToggled() {
  if (Busy()) return;
  TracePad& pad = *Trace();
  // Before any item is chosen the pencil asks for the first.
  if (!Presented()) {
    // NextItem is called directly because Busy() was already ruled out above; switching the pencil
    // off at this point needs no action.
    if (pad.On()) NextItem();
    return;
  }
  if (pad.On()) {
    // Auto play must not move on during the child's turn; auto_ is left alone so that the timer
    // can resume afterwards.
    TmrAuto->SetEnabled(false);
    StartTrace(false);
    return;
  }
  ShowTraceSurface();
  if (Loaded()) TmrAuto->SetEnabled(AutoOn());
}

void SectionFrame::LayoutFrame() {
  const double sw = ScaleWidth(), sh = ScaleHeight();
  picClose.Move(sw - picClose.Width() - 120, 120);
  // Without picAuto the arrows are left where they are. With widths of 480, 600 and 480, the three
  // buttons start at 120, 720 and 1440.
  if (!picAuto) return;
  picPrev->Move(120, sh - picPrev->Height() - 120);
  picAuto->Move(picPrev->Left() + picPrev->Width() + 120, sh - picAuto->Height() - 120);
  picNext->Move(picAuto->Left() + picAuto->Width() + 120, sh - picPrev->Height() - 120);
}

void SectionFrame::picClose_Click() {
  if (options_.busyFlag && Busy()) return;
  // Where busyFlag is off, this test alone stops a second close during the slide.
  if (closing_) return;
  if (TmrAuto && options_.stopAutoOnClose) TmrAuto->SetEnabled(false);
  PlaySound(DataPath + "NumOut.wav");
  closing_ = true;
  ZoomClose(*this);
  // Cleared before Unload, so a window whose unload is refused answers its buttons again.
  closing_ = false;
  // A window that stays (its unload refused) must not be left off-centre.
  if (!Unload()) CenterForm(*this);
}

void SectionFrame::picPrev_Click() {
  if (Busy()) return;
  PrevItem();
}

void SectionFrame::picNext_Click() {
  if (Busy()) return;
  NextItem();
}

void SectionFrame::picAuto_Click() {
  if (!TmrAuto) return;
  auto_ = !auto_;
  // During a tracing turn the border shows auto play as on, but the timer stays off until the
  // pad's Finished callback starts it.
  TmrAuto->SetEnabled(auto_ && !AutoWaits());
  picAuto->SetBorder(auto_);
}

void SectionFrame::TmrAuto_Timer() {
  // A tick that comes while busy is dropped, not queued; the timer stays enabled, so a later tick
  // tries again.
  if (Busy()) return;
  picNext_Click();
}

void SectionFrame::Label1_Click(int index) {
  if (Busy()) return;
  if (options_.labelClickStopsAuto && TmrAuto) TmrAuto->SetEnabled(false);
  // Held across the whole jump, so a click or tick handled meanwhile cannot start a second item.
  busy_ = true;
  JumpItem(index);
  busy_ = false;
}

void SectionFrame::Form_KeyUp(int key, int shift) {
  if (key == tk::kKeyEscape) {
    picClose_Click();
    return;
  }
  SectionKeyUp(key, shift);
}
