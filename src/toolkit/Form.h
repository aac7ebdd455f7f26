#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Canvas.h"
#include "toolkit/Controls.h"
#include "toolkit/Stage.h"

class QPoint;
class QRect;
class QSize;
class QWidget;

namespace tk {

class FormWidget;
class Timer;

// Key codes the handlers see (letters and digits are their capital ASCII codes).
enum KeyCode : int {
  kKeyBack = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKey0 = 48,
  kKeyA = 65,
  kKeyNumpad0 = 96,
};

// A top-level window: fixed size, background colour and picture, a retained
// drawing layer in twips, controls, and the event handlers a window class
// overrides. Made with Get<F>() (which runs Form_Load); unloading hides it at
// once and destroys it later from the main loop. The layer keeps what is drawn
// between paints, but a window that comes into view again (uncovered, moved
// onto the screen, exposed by the platform) runs Form_Paint to draw it anew.
class Form : public Canvas, public Container, public ControlHost, public internal::StageWindow {
 public:
  Form();
  ~Form() override;

  // Event handlers.
  virtual void Form_Load() {}
  virtual void Form_Resize() {}
  virtual void Form_Paint() {}
  virtual void Form_Activate() {}
  virtual void Form_KeyDown(int /*key*/, int /*shift*/) {}
  virtual void Form_KeyUp(int /*key*/, int /*shift*/) {}
  virtual void Form_KeyPress(int /*ascii*/) {}
  virtual void Form_MouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
  virtual void Form_MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
  virtual void Form_MouseMove(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
  virtual void Form_Click() {}
  virtual void Form_Unload(bool& /*cancel*/) {}

  // Container
  QWidget* ContainerWidget() override;
  ControlHost& Host() override { return *this; }

  // Inner size in twips.
  double ScaleWidth() const override;
  double ScaleHeight() const;
  Color BackColor() const { return back_; }
  void SetBackColor(Color c);
  // Drawn at the top left corner at its own size, under the drawing layer.
  void SetPicture(const tk::Picture& p);
  const tk::Picture& Picture() const { return picture_; }
  void SetCaption(const std::string& s);
  // An ordinary framed window rather than a frameless one.
  void SetFramed(bool framed);

  // Place on the screen in twips (the window's outer rectangle).
  double Left() const override;
  double Top() const override;
  double Width() const;
  double Height() const;
  void Move(double left, double top, double width, double height);
  void Move(double left, double top) override;
  // Lets events run until the screen shows the window where it was last
  // moved (a window manager carries a move out a moment later), at most a few
  // frames: what came into view or was left behind is drawn by then.
  void AwaitPlace();

  bool IsMinimized() const;
  void Minimize();
  void Restore();

  // Shown modeless; an owned window stays above its owner.
  void Show(Form* owner = nullptr);
  void Hide();
  bool Visible() const override;
  void SetFocus();
  bool IsActive() const override;
  Form* Owner() const { return owner_; }
  // Runs Form_Unload; unless it cancels, hides the window and schedules its
  // destruction. Returns false when cancelled.
  bool Unload();
  bool Loaded() const override { return loaded_; }

  void SetMousePointer(Pointer p);

  // The controls that Tab and Shift+Tab move a visible focus ring over, in
  // this order; Return or space presses the one in the ring. Hidden ones are
  // passed over.
  void SetTabOrder(std::vector<Control*> order);
  const std::vector<Control*>& TabOrder() const { return tabOrder_; }
  // The control with the keyboard focus, or nullptr.
  Control* FocusedControl() const;
  // Until the pointer next moves, the window behaves as if it were outside
  // it: for a window opened from the keyboard, which may come to lie under
  // a pointer that rests where the child left it.
  void SetPointerAside(bool aside = true) override;
  bool PointerAside() const override { return pointerAside_; }

  // Repaints now: runs Form_Paint.
  void Refresh();
  // Repaints at the next event pass; several requests make one paint.
  void Invalidate() override;

  QWidget* Widget() const override;
  // Internal: for the window's timers and the application.
  void AddTimer(Timer* t) override;
  void RemoveTimer(Timer* t) override;
  void RunLoad();
  void RunPaint();
  void RunResize();
  void RunActivate();
  // A mouse move at this global place in pixels: false while the pointer is
  // aside and has not moved; a move elsewhere ends that.
  bool TakesPointerMove(int globalX, int globalY) override;
  // The widget that draws the focus ring; nullptr without a keyboard order.
  QWidget* Ring() const { return ring_; }
  // Internal: the window made as large in Qt's pixels as the toolkit's factor
  // now asks, at the same place on the stage.
  void Rescale() override;
  QWidget* HeldAbove() const override;

 protected:
  void LayerChanged(const QRect& pixels) override;

 private:
  friend class FormWidget;
  // Where the window shows on the screen in pixels; empty while hidden.
  QRect ShownRect() const;
  // Where the program put the window's frame, and where the platform last
  // reported it, in Qt's pixels of the screen.
  QPoint PlacedAt() const;
  QPoint ReportedAt() const;
  void KeepPlace();
  // The size on the stage, in its logical pixels, and in Qt's pixels.
  QSize StageSize() const;
  QSize QtSize() const;
  // After a move or hide from before: repaints what came into view.
  void Uncover(const QRect& before);
  std::unique_ptr<FormWidget> widget_;
  Color back_{192, 192, 192};
  tk::Picture picture_;
  Form* owner_ = nullptr;
  bool loaded_ = false;
  bool shownOnce_ = false;
  bool paintPending_ = false;
  bool framed_ = false;
  bool awaitingPlace_ = false;  // moved by the program, not yet reported there
  double left_ = 0, top_ = 0;
  int stageWidth_ = 800, stageHeight_ = 600;
  std::unique_ptr<QSize> laidOutStore_;  // by pointer: windows see no Qt
  QSize& laidOutSize_;
  std::vector<Timer*> timers_;
  std::vector<Control*> tabOrder_;
  QWidget* ring_ = nullptr;  // Qt's: it lies among the window's widgets and goes with them
  bool pointerAside_ = false;
  int asideX_ = 0, asideY_ = 0;
};

// The windows now loaded, in load order.
std::vector<Form*> LoadedForms();
// The program's active window, or nullptr.
Form* ActiveForm();
void Adopt(std::unique_ptr<Form> form);
// Called when the last loaded window unloads (default: end the main loop).
void SetOnAllUnloaded(std::function<void()> fn);
// Destroys every window, loaded or not, while the QApplication still exists.
void DestroyAllForms();
// Destroys the windows that have unloaded. Runs by itself from the main loop;
// tests call it when nothing of theirs is on the stack.
void CollectUnloadedForms();

// The loaded window of type F, or nullptr.
template <class F>
F* Find() {
  for (Form* f : LoadedForms())
    if (auto* x = dynamic_cast<F*>(f)) return x;
  return nullptr;
}

// The loaded window of type F; a new one is created and loaded if none is.
template <class F>
F& Get() {
  if (F* f = Find<F>()) return *f;
  auto owned = std::make_unique<F>();
  F& ref = *owned;
  Adopt(std::move(owned));
  ref.RunLoad();
  return ref;
}

}  // namespace tk
