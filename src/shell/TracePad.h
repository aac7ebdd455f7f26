#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alpha/BoardStyle.h"
#include "toolkit/Controls.h"
#include "trace/TraceSession.h"

class SectionFrame;

// Trace mode of a window that writes: the pencil button, and on the window's
// trace surface the model of the item just written, in grey dots, which the
// child writes again stroke by stroke. Each stroke is checked as the pointer
// is let go; the surface's own mouse handlers run only while no turn is on.
class TracePad {
 public:
  // The surface's guides, and the board's pen for the strokes that fit.
  TracePad(SectionFrame& form, tk::PictureBox& surface, const BoardStyle& style);
  ~TracePad();
  TracePad(const TracePad&) = delete;
  TracePad& operator=(const TracePad&) = delete;

  tk::Image picTrace;
  tk::Timer TmrBlink;   // the start of the expected stroke blinks after a miss, or pulses
  tk::Timer TmrFade;    // a missed stroke's ink fades away
  tk::Timer TmrBack;    // a turn set aside comes back
  tk::Timer TmrHelp;    // the pencil's introduction, once the pointer rests on it
  tk::Timer TmrTurn;    // "Your turn!", once what was playing has been heard
  tk::Timer TmrPraise;  // the praise of a finished turn is heard whole

  bool On() const { return on_; }
  // A turn is on: the surface shows the model and takes strokes.
  bool Tracing() const { return session_ != nullptr; }
  // A turn is set aside while the surface shows something else for a moment.
  bool Aside() const { return aside_ != nullptr; }
  // A turn, on or set aside, still waits for strokes: auto play waits for it.
  bool Waiting() const;
  // The stroke the turn expects next; nullptr when there is none.
  const alpha::ModelStroke* Expected() const { return session_ ? session_->Expected() : nullptr; }
  // The pen is showing a stroke again; nothing else may draw meanwhile.
  bool Showing() const { return showing_; }
  // The star of the turn on: none yet, full, or hollow when a stroke of it
  // was drawn for the child.
  enum class Star { kNone, kFull, kHollow };
  // Presses on around, a control the surface lies in at (left, top), are
  // strokes of the turn too: a stroke may begin beside the surface's edge.
  void TakeStrokesAround(tk::Control& around, double left, double top);

  // Places the button beside the window's close button.
  void Layout(double windowWidth);
  // Starts the child's turn: the guides of row across the surface and the
  // glyphs to trace. keep takes the strokes already accepted over, for the
  // glyphs the turn on begins with too.
  void Begin(const clsAlpha& row, const std::string& text, bool keep = false);
  // Ends the turn; the window draws its surface again.
  void End();
  // The window shows something else on the surface for a moment (a word
  // picture): the turn steps aside with the strokes accepted so far, and
  // comes back by itself when the moment is over. Again while set aside, the
  // moment starts over.
  void SetAside();

  // The mode went on or off; the window shows its surface as it wants it.
  std::function<void()> Toggled;
  // Every stroke of the turn was written, and its praise heard.
  std::function<void()> Finished;

 private:
  void picTrace_Click();
  void picTrace_MouseMove();
  void TmrHelp_Timer();
  void TmrTurn_Timer();
  void TmrPraise_Timer();
  void Surface_MouseDown(double x, double y);
  void Surface_MouseMove(double x, double y);
  void Surface_MouseUp();
  void Redraw();
  void DrawModel(const alpha::ModelStroke& s, bool lit);
  void DrawWritten(const alpha::ModelStroke& s);
  void MarkStart(const alpha::ModelStroke& s, int number, bool lit);
  void DrawStar();
  void Finish();
  void ShowStroke(const std::vector<alpha::Pt>& points, float step);
  void Refused(trace::TraceSession::Outcome outcome, const std::vector<trace::Sample>& drawn);
  void TmrBlink_Timer();
  void TmrFade_Timer();
  void TmrBack_Timer();
  void StopFade();
  void DrawInk(const std::vector<trace::Sample>& ink, tk::Color c);

  SectionFrame& form_;
  tk::PictureBox& surface_;
  const BoardStyle& style_;
  bool on_ = false;
  bool showing_ = false;
  std::unique_ptr<trace::TraceSession> session_;
  std::unique_ptr<trace::TraceSession> aside_;  // the turn set aside, while it is
  std::unique_ptr<clsAlpha> guides_;            // draws the guides of the turn's row
  std::vector<trace::Sample> drawing_;          // the stroke under the pointer
  bool down_ = false;
  bool downInTurn_ = false;  // the press began during a turn: its click is the turn's
  bool aroundDown_ = false;  // the press began beside the surface during a turn
  int blinks_ = 0;
  bool lit_ = false;      // the blinking start is lit now
  bool faint_ = false;    // the stroke the pen showed stays, faint, until the child starts
  bool hovered_ = false;  // the pointer is on the pencil
  int turnWaits_ = 0;     // ticks "Your turn!" has waited
  Star star_ = Star::kNone;
  std::shared_ptr<trace::Leniency> leniency_;  // this child's, over the window's turns
  std::vector<trace::Sample> fading_;          // the missed stroke, while it fades
  int fadeSteps_ = 0;
  // The surface's own handlers, run while no turn is on.
  tk::MouseHandler ownDown_, ownMove_, ownUp_;
  std::function<void()> ownClick_;
};
