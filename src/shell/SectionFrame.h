#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"

struct BoardStyle;
class TracePad;

// How one section window's frame differs from the others.
struct FrameOptions {
  bool stepButtons = true;           // picPrev, picNext, picAuto and TmrAuto
  bool autoButton = true;            // picAuto and TmrAuto of those; the words window has neither
  bool busyFlag = true;              // the about screen has none
  bool closePressedLook = true;      // the colours and about screens' close buttons have none
  bool stopAutoOnClose = true;       // the numbers window leaves its timer running
  bool labelClickStopsAuto = false;  // the counting window
  const char* prevTip = "Previous Number";
  const char* nextTip = "Next Number";
  // What the two say to assistive technology: their tooltips' meaning.
  const char* prevName = "Previous";
  const char* nextName = "Next";
};

// The common frame of every window the menu slides in: the close button, the
// previous, next and auto buttons with the auto timer, the busy and auto
// flags, the jump labels' guard and the Escape key. A section says what its
// next, previous and jump actions do.
class SectionFrame : public tk::Form {
 public:
  explicit SectionFrame(const FrameOptions& options);

  tk::Image picClose;
  std::unique_ptr<tk::Image> picPrev, picNext, picAuto;
  std::unique_ptr<tk::Timer> TmrAuto;

  void picClose_Click();
  void picPrev_Click();
  void picNext_Click();
  void picAuto_Click();
  void TmrAuto_Timer();
  void Label1_Click(int index);
  void Form_KeyUp(int key, int shift) override;

  // The busy flag as the guarded handlers see it: also set while the window
  // slides out, so nothing starts a presentation in a closing window.
  bool Busy() const { return busy_ || closing_; }
  void SetBusy(bool b) { busy_ = b; }
  bool AutoOn() const { return auto_; }

 protected:
  // The section's actions; each presents an item, holding the busy flag.
  virtual void NextItem() {}
  virtual void PrevItem() {}
  // Shows the item jump label index stands for.
  virtual void JumpItem(int /*index*/) {}
  // Keys other than Escape.
  virtual void SectionKeyUp(int /*key*/, int /*shift*/) {}
  // Auto play switched on waits while this holds (by default a child's turn at
  // tracing); the section starts the timer itself when it is over.
  virtual bool AutoWaits() const;

  // Trace mode, for a window that writes: the pencil and the child's turn on
  // surface, wired to the frame. The window owns the pad, declared after the
  // surface so that it goes first, and returns it from Trace().
  std::unique_ptr<TracePad> MakeTracePad(tk::PictureBox& surface, const BoardStyle& style);
  virtual TracePad* Trace() const { return nullptr; }
  // An item has been shown; until then the pencil switched on asks for the first.
  virtual bool Presented() const { return true; }
  // The child's turn at the item shown; keep as TracePad::Begin takes it.
  virtual void StartTrace(bool /*keep*/) {}
  // Trace mode went off: the surface shows the item as it was.
  virtual void ShowTraceSurface() {}
  // Places picClose, and the row of step buttons where the window has picAuto
  // (the words window places its arrows itself).
  void LayoutFrame();
  // Gives a picture button the pressed look: a single-line border while held.
  static void AddPressedLook(tk::Image& button);
  // Makes a button of the frame's kind: hand cursor, tooltip, name, size.
  static void StyleButton(tk::Image& button, const char* tip, const char* name, double size);
  // The frame's buttons in the keyboard's order after the window's own
  // controls: previous, auto, next, then what the window adds, then the
  // pencil, then close.
  std::vector<tk::Control*> KeyOrderWith(std::vector<tk::Control*> controls,
                                         std::vector<tk::Control*> beforeClose = {});

 private:
  void TraceToggled();

  FrameOptions options_;
  bool busy_ = false;
  bool auto_ = false;
  bool closing_ = false;
};
