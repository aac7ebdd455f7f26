#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Canvas.h"
#include "toolkit/Color.h"
#include "toolkit/Input.h"
#include "toolkit/Picture.h"

class QWidget;
class QCheckBox;
class QFont;
class QRect;
class QTimer;
class QPlainTextEdit;
class QPushButton;

namespace tk {

class Control;
class Timer;

enum class Align { Left, Right, Center };
// What a control is to assistive technology (screen readers, switch access).
enum class Role { Text, Button, Picture, CheckBox };

// Whether the mouse event being handled was made from a finger's touch: a
// finger cannot hover, so what a hover would show comes with its press.
bool PointerIsFinger();

// What controls and timers ask of the window they belong to.
class ControlHost {
 public:
  // Handlers run only while the window is loaded.
  virtual bool Loaded() const = 0;
  virtual bool Visible() const = 0;
  // The window paints anew at the next event pass.
  virtual void Invalidate() = 0;
  // The pointer set aside after a keyboard open (see Form::SetPointerAside).
  virtual bool PointerAside() const = 0;
  virtual void SetPointerAside(bool aside) = 0;
  virtual bool TakesPointerMove(int globalX, int globalY) = 0;
  virtual void AddTimer(Timer* t) = 0;
  virtual void RemoveTimer(Timer* t) = 0;

 protected:
  ~ControlHost() = default;
};

// Something controls can be placed on: a window or a borderless frame.
class Container {
 public:
  virtual ~Container() = default;
  virtual QWidget* ContainerWidget() = 0;
  virtual ControlHost& Host() = 0;
};

// Mouse handler: button, shift, x, y in the control's own twips.
using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

// The common part of every control: a place in its container in twips, stored
// exactly as set and mapped to pixels only for display.
class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void SetLeft(double v);
  void SetTop(double v);
  void SetWidth(double v);
  void Move(double left, double top);
  void Move(double left, double top, double width, double height);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void SetToolTip(const std::string& text);
  void SetMousePointer(Pointer p);
  // Gives the control the focus, or makes it the one that gets it when its
  // window becomes active.
  void SetFocus();
  ControlHost& Host() const { return container_.Host(); }
  QWidget* Widget() const { return widget_; }
  // Internal: placed anew in Qt's pixels at the toolkit's factor now.
  void Rescale();

  // The name assistive technology reads for the control; a change is announced.
  void SetName(const std::string& name);
  std::string Name() const;
  void SetRole(Role r);
  // What Return or space does to the control in the focus ring: its click.
  virtual void Press();

  std::function<void()> Click;
  MouseHandler MouseDown, MouseUp, MouseMove;
  std::function<void()> MouseLeave;  // the pointer left the control
  // The keyboard focus came to the control.
  std::function<void()> GotFocus;

 protected:
  explicit Control(Container& container);
  // Takes ownership of the widget that shows this control.
  void Attach(QWidget* widget);
  virtual void GeometryChanged() {}
  // After a change of the toolkit's factor: widgets that Qt draws itself take
  // their font at the new size.
  virtual void Rescaled() {}
  void CopyPlaceFrom(const Control& other);
  // A caption the name follows, unless the window gave one of its own.
  void NameFollows(const std::string& text);

 private:
  void SetGeometry();
  void Place();
  Container& container_;
  bool named_ = false;  // a name of its own rather than a label's caption
  QWidget* widget_ = nullptr;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
};

// A caption in a font; transparent or opaque. A change of its look makes the
// window repaint, as the window draws its labels.
class Label : public Control {
 public:
  explicit Label(Container& c);
  ~Label() override;
  // An element of a control array made at load from element 0: same place,
  // font, colours, pointer and tooltip; hidden until shown.
  void CopyFrom(const Label& other);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& s);
  void SetFont(const std::string& name, double points, bool bold);
  void SetFontBold(bool bold);
  bool FontBold() const;
  const QFont& Font() const { return font_; }
  void SetForeColor(Color c);
  Color ForeColor() const { return fore_; }
  void SetBackColor(Color c);
  Color BackColor() const { return back_; }
  void SetOpaque(bool opaque);  // BackStyle: opaque or transparent
  bool Opaque() const { return opaque_; }
  void SetBorder(bool single);
  bool Border() const { return border_; }
  void SetAlignment(Align a);

 private:
  friend class LabelWidget;
  void LookChanged();
  std::string caption_;
  std::unique_ptr<QFont> fontStore_;  // by pointer: windows see no Qt
  QFont& font_;
  Color fore_{0, 0, 0}, back_{255, 255, 255};
  bool opaque_ = false, border_ = false;
  Align align_ = Align::Left;
};

// An image control used as a button: a picture, stretched or at its own size,
// an optional single-line border. A click needs press and release on it.
class Image : public Control {
 public:
  explicit Image(Container& c);
  void SetPicture(const Picture& p);
  const tk::Picture& Picture() const { return picture_; }
  void SetStretch(bool s);
  void SetBorder(bool single);
  bool Border() const { return border_; }

 private:
  friend class ImageWidget;
  tk::Picture picture_;
  bool stretch_ = false, border_ = false;
};

// A picture box: its own retained drawing layer over its back colour and
// background picture, a free text tag, and a paint event.
class PictureBox : public Control, public Canvas {
 public:
  explicit PictureBox(Container& c);
  double ScaleWidth() const override;
  void SetBackColor(Color c);
  Color BackColor() const { return back_; }
  void SetPicture(const tk::Picture& p);
  const tk::Picture& Picture() const { return picture_; }
  void SetBorder(bool single);
  bool Border() const { return border_; }
  std::string Tag;
  // Runs the paint handler now.
  void Refresh();
  std::function<void()> Paint;

 protected:
  void LayerChanged(const QRect& pixels) override;
  void GeometryChanged() override;

 private:
  friend class PictureBoxWidget;
  // The layer to the box's inner size at its screen's scale; true if it changed.
  bool FitLayer();
  Color back_{255, 255, 255};
  tk::Picture picture_;
  bool border_ = false;
};

// A check box whose click event also runs when the program sets its value.
// A caption too wide for the box wraps at its blanks.
class CheckBox : public Control {
 public:
  explicit CheckBox(Container& c);
  ~CheckBox() override;
  int Value() const { return value_; }
  void SetValue(int v);
  void SetCaption(const std::string& s);
  std::string Caption() const;
  void SetFont(const std::string& name, double points, bool bold);
  void SetForeColor(Color c);
  void SetBackColor(Color c);
  // Ticks or unticks it as a click does.
  void Press() override;

 protected:
  void GeometryChanged() override { Rewrap(); }
  void Rescaled() override;

 private:
  void Restyle();
  void Rewrap();
  QCheckBox* box_;
  std::unique_ptr<QFont> font_;  // as set, before the toolkit's factor
  std::string caption_;
  int value_ = 0;
  Color fore_{0, 0, 0}, back_{192, 192, 192};
};

// A place on a window that the window draws itself (a menu option, a colour
// swatch): named for assistive technology and able to take the keyboard focus.
// The mouse goes through it to what lies beneath; it draws nothing.
class Area : public Control {
 public:
  explicit Area(Container& c);
};

// A borderless container with its own twips coordinates.
class Frame : public Control, public Container {
 public:
  explicit Frame(Container& c);
  QWidget* ContainerWidget() override { return Widget(); }
  ControlHost& Host() override { return Control::Host(); }
  void SetBackColor(Color c);
};

// A multi-line text box with a vertical scroll bar.
class TextBox : public Control {
 public:
  explicit TextBox(Container& c);
  ~TextBox() override;
  void SetText(const std::string& utf8);
  std::string Text() const;
  void SetFont(const std::string& name, double points, bool bold);
  void SetReadOnly(bool r);
  // The text's own lines kept whole: where the widest does not fit the box,
  // the font is made smaller, down to smallestPoints, until it does.
  void KeepLinesWhole(double smallestPoints);

 protected:
  void Rescaled() override;

 private:
  void FitFont();
  QPlainTextEdit* edit_;
  std::unique_ptr<QFont> font_;  // as set, before the toolkit's factor
  double smallestPoints_ = 0;    // 0: the font as set, long lines wrapped
};

// A push button; "&Done" answers Alt+D.
class CommandButton : public Control {
 public:
  explicit CommandButton(Container& c);
  ~CommandButton() override;
  void SetCaption(const std::string& s);
  void SetEnabled(bool e);

 protected:
  void Rescaled() override;

 private:
  QPushButton* button_;
  std::unique_ptr<QFont> font_;  // as set, before the toolkit's factor
};

// A timer of a window. Enabling starts a fresh interval; a tick that comes
// while the previous tick's handler is still running is dropped.
class Timer {
 public:
  explicit Timer(ControlHost& owner);
  ~Timer();
  void SetInterval(int ms);
  int Interval() const { return interval_; }
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  std::function<void()> Tick;

 private:
  void Restart();
  ControlHost& owner_;
  std::unique_ptr<QTimer> timerStore_;  // by pointer: windows see no Qt
  QTimer& timer_;
  int interval_ = 0;
  bool enabled_ = false;
  bool inTick_ = false;
};

}  // namespace tk
