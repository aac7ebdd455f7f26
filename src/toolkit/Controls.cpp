#include "toolkit/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/Internal.h"

namespace tk {

using internal::Q;

namespace {
// Every control alive, to be placed anew when the toolkit's factor changes.
std::vector<Control*>& AllControls() {
  static std::vector<Control*> all;
  return all;
}

int Rounded(double pixels) {
  return static_cast<int>(std::lround(pixels));
}

// A font for a widget Qt draws itself: as large as the toolkit's factor makes
// everything else.
QFont Scaled(QFont f) {
  if (internal::StageFactor() != 1 && f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * internal::StageFactor());
  return f;
}

// The application's style, with the parts of the widgets Qt draws itself that
// have a size of their own (a check box's box, a scroll bar's width) as large
// as the toolkit's factor makes everything else.
class StageStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
    const int v = QProxyStyle::pixelMetric(m, o, w);
    switch (m) {
      case PM_IndicatorWidth:
      case PM_IndicatorHeight:
      case PM_CheckBoxLabelSpacing:
      case PM_ScrollBarExtent:
      case PM_ScrollBarSliderMin:
      case PM_ButtonMargin: return Rounded(v * internal::StageFactor());
      default: return v;
    }
  }
};

// Given once the stage is drawn larger; unused, the widgets keep the
// application's style.
void UseStageStyle(QWidget* w) {
  // Never destroyed: widgets may use it until the application ends.
  static QStyle* style = new StageStyle;
  if (w->style() != style) w->setStyle(style);
}
}  // namespace

// ---- the widget behind a drawn control: mouse events in the control's twips --

class MouseWidget : public QWidget {
 public:
  MouseWidget(QWidget* parent, Control& c) : QWidget(parent), c_(c) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    pressed_ = true;
    if (!Live()) return;
    // A pointer set aside is back: the press comes where it has been all along.
    ControlHost& f = c_.Host();
    if (f.PointerAside()) {
      f.SetPointerAside(false);
      Send(c_.MouseMove, e);
      if (!Live()) return;
    }
    Send(c_.MouseDown, e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const bool wasPressed = pressed_;
    pressed_ = false;
    // A button held while its window closed is let go on a window that has
    // released what the handlers use.
    if (!Live()) return;
    const bool inside = rect().contains(e->position().toPoint());
    Send(c_.MouseUp, e);
    if (wasPressed && inside && e->button() == Qt::LeftButton && c_.Click) c_.Click();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint at = e->globalPosition().toPoint();
    if (Live() && c_.Host().TakesPointerMove(at.x(), at.y())) Send(c_.MouseMove, e);
  }
  void leaveEvent(QEvent*) override {
    if (!Live() || !c_.MouseLeave) return;
    std::function<void()> copy = c_.MouseLeave;
    copy();
  }
  // The control's own rectangle in logical pixels of the stage, where it draws.
  QRect StageRect() const {
    return QRect(0, 0, std::max(0, Rounded(ToPixels(c_.Width()))),
                 std::max(0, Rounded(ToPixels(c_.Height()))));
  }

 private:
  bool Live() const { return c_.Host().Loaded(); }
  void Send(const MouseHandler& h, QMouseEvent* e) {
    if (!h) return;
    const QPointF p = e->position();
    // The handler may run a long wait; copy it so a reassignment meanwhile is safe.
    MouseHandler copy = h;
    copy(internal::ButtonOf(e), internal::ShiftOf(e->modifiers()), ToTwips(internal::FromQt(p.x())),
         ToTwips(internal::FromQt(p.y())));
  }
  Control& c_;
  bool pressed_ = false;
};

// ---- Control ----

Control::Control(Container& container) : container_(container) {
  AllControls().push_back(this);
}

Control::~Control() {
  auto& all = AllControls();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  delete widget_;
}

void Control::Rescale() {
  if (!widget_) return;
  SetGeometry();
  Rescaled();
}

namespace internal {
void RescaleControls(const QWidget* window) {
  for (Control* c : AllControls())
    if (c->Widget() && c->Widget()->window() == window) c->Rescale();
}
}  // namespace internal

void Control::Attach(QWidget* widget) {
  widget_ = widget;
  internal::MarkControl(widget_, this);
  Place();
  widget_->show();
}

void Control::SetGeometry() {
  const int x = internal::ToQt(ToPixels(left_));
  const int y = internal::ToQt(ToPixels(top_));
  const int w = std::max(0, internal::ToQt(ToPixels(width_)));
  const int h = std::max(0, internal::ToQt(ToPixels(height_)));
  widget_->setGeometry(x, y, w, h);
}

void Control::Place() {
  if (!widget_) return;
  SetGeometry();
  GeometryChanged();
}

void Control::SetLeft(double v) {
  Move(v, top_, width_, height_);
}
void Control::SetTop(double v) {
  Move(left_, v, width_, height_);
}
void Control::SetWidth(double v) {
  Move(left_, top_, v, height_);
}
void Control::Move(double left, double top) {
  Move(left, top, width_, height_);
}
void Control::Move(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Place();
}

void Control::SetVisible(bool v) {
  visible_ = v;
  if (widget_) widget_->setVisible(v);
}

void Control::SetToolTip(const std::string& text) {
  if (widget_) widget_->setToolTip(QString::fromStdString(text));
}

void Control::SetMousePointer(Pointer p) {
  if (!widget_) return;
  if (p == Pointer::Default)
    widget_->unsetCursor();
  else
    widget_->setCursor(internal::CursorFor(p, widget_));
}

void Control::SetFocus() {
  if (widget_) widget_->setFocus();
}

void Control::CopyPlaceFrom(const Control& other) {
  left_ = other.left_;
  top_ = other.top_;
  width_ = other.width_;
  height_ = other.height_;
  Place();
  if (widget_ && other.widget_) {
    internal::CopyRole(other.widget_, widget_);
    widget_->setToolTip(other.widget_->toolTip());
    if (other.widget_->testAttribute(Qt::WA_SetCursor)) widget_->setCursor(other.widget_->cursor());
  }
}

// ---- Label ----

class LabelWidget : public MouseWidget {
 public:
  LabelWidget(QWidget* parent, Label& l) : MouseWidget(parent, l), l_(l) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (l_.opaque_) p.fillRect(rect(), Q(l_.back_));
    internal::PaintInStagePixels(p);
    const QRect r = StageRect();
    if (l_.border_) {
      p.setPen(Qt::black);
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.setFont(l_.font_);
    p.setPen(Q(l_.fore_));
    int flags = Qt::AlignTop | Qt::TextWordWrap;
    flags |= l_.align_ == Align::Center  ? Qt::AlignHCenter
             : l_.align_ == Align::Right ? Qt::AlignRight
                                         : Qt::AlignLeft;
    const int inset = l_.border_ ? 1 : 0;
    p.drawText(r.adjusted(inset, inset, -inset, -inset), flags,
               QString::fromStdString(l_.caption_));
  }

 private:
  Label& l_;
};

Label::Label(Container& c)
    : Control(c),
      fontStore_(std::make_unique<QFont>(MakeFont("MS Sans Serif", 8.25, false))),
      font_(*fontStore_) {
  Attach(new LabelWidget(c.ContainerWidget(), *this));
  SetRole(Role::Text);
}

void Label::CopyFrom(const Label& o) {
  caption_ = o.caption_;
  font_ = o.font_;
  fore_ = o.fore_;
  back_ = o.back_;
  opaque_ = o.opaque_;
  border_ = o.border_;
  align_ = o.align_;
  CopyPlaceFrom(o);
  NameFollows(caption_);
  SetVisible(false);
  LookChanged();
}

void Label::LookChanged() {
  if (Widget()) Widget()->update();
  Host().Invalidate();
}

void Label::SetCaption(const std::string& s) {
  if (s == caption_) return;
  caption_ = s;
  NameFollows(caption_);
  LookChanged();
}
void Label::SetFont(const std::string& name, double points, bool bold) {
  font_ = MakeFont(name, points, bold);
  LookChanged();
}
Label::~Label() = default;
bool Label::FontBold() const {
  return font_.bold();
}
void Label::SetFontBold(bool bold) {
  if (font_.bold() == bold) return;
  font_.setBold(bold);
  LookChanged();
}
void Label::SetForeColor(Color c) {
  if (c == fore_) return;
  fore_ = c;
  LookChanged();
}
void Label::SetBackColor(Color c) {
  if (c == back_) return;
  back_ = c;
  LookChanged();
}
void Label::SetOpaque(bool opaque) {
  if (opaque == opaque_) return;
  opaque_ = opaque;
  LookChanged();
}
void Label::SetBorder(bool single) {
  if (single == border_) return;
  border_ = single;
  LookChanged();
}
void Label::SetAlignment(Align a) {
  align_ = a;
  LookChanged();
}

// ---- Image ----

class ImageWidget : public MouseWidget {
 public:
  ImageWidget(QWidget* parent, Image& i) : MouseWidget(parent, i), i_(i) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    internal::PaintInStagePixels(p);
    const QRect r = StageRect();
    if (!i_.picture_.IsEmpty()) {
      const QSize natural = i_.picture_.PixelSize();
      const QRectF target = i_.stretch_ ? QRectF(r) : QRectF(QPointF(0, 0), QSizeF(natural));
      i_.picture_.Draw(p, target);
    }
    if (i_.border_) {
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(Qt::black);
      p.setBrush(Qt::NoBrush);
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  }

 private:
  Image& i_;
};

Image::Image(Container& c) : Control(c) {
  auto* w = new ImageWidget(c.ContainerWidget(), *this);
  w->setAttribute(Qt::WA_TranslucentBackground);
  Attach(w);
  SetRole(Role::Button);
}
void Image::SetPicture(const tk::Picture& p) {
  picture_ = p;
  Widget()->update();
}
void Image::SetStretch(bool s) {
  stretch_ = s;
  Widget()->update();
}
void Image::SetBorder(bool single) {
  if (border_ == single) return;
  border_ = single;
  Widget()->update();
}

// ---- PictureBox ----

class PictureBoxWidget : public MouseWidget {
 public:
  PictureBoxWidget(QWidget* parent, PictureBox& b) : MouseWidget(parent, b), b_(b) {
    // The back colour covers the whole box: the window behind need not be
    // painted first, which a dot's repaint would otherwise cost every time.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (b_.LayerScale() != internal::DeviceScale(this)) {
      // Now on a screen of another scale: drawn anew at its resolution.
      b_.FitLayer();
      QTimer::singleShot(0, this, [this] {
        if (b_.Host().Loaded()) b_.Refresh();
      });
    }
    QPainter p(this);
    p.setClipRegion(e->region());
    p.fillRect(rect(), Q(b_.back_));
    internal::PaintInStagePixels(p);
    const int inset = b_.border_ ? 1 : 0;
    if (!b_.picture_.IsEmpty())
      b_.picture_.Draw(p, QRectF(QPointF(inset, inset), QSizeF(b_.picture_.PixelSize())));
    if (b_.Drawing()) b_.DrawLayer(p, QPointF(inset, inset));
    if (b_.border_) {
      p.setPen(Qt::black);
      p.drawRect(StageRect().adjusted(0, 0, -1, -1));
    }
  }

 private:
  PictureBox& b_;
};

PictureBox::PictureBox(Container& c) : Control(c), Canvas(1, 1) {
  Attach(new PictureBoxWidget(c.ContainerWidget(), *this));
  SetRole(Role::Picture);
}

double PictureBox::ScaleWidth() const {
  return Canvas::ScaleWidth();
}

bool PictureBox::FitLayer() {
  const int inset = border_ ? 2 : 0;
  const int w = std::max(0, Rounded(ToPixels(Width()))),
            h = std::max(0, Rounded(ToPixels(Height())));
  return ResizeLayer(w - inset, h - inset, internal::DeviceScale(Widget()));
}

void PictureBox::GeometryChanged() {
  if (FitLayer() && Host().Visible()) Refresh();
}

void PictureBox::LayerChanged(const QRect& pixels) {
  const int inset = border_ ? 1 : 0;
  internal::UpdateAtFramePace(Widget(), internal::ToQt(pixels.translated(inset, inset)));
}

void PictureBox::SetBackColor(Color c) {
  back_ = c;
  Widget()->update();
}
void PictureBox::SetPicture(const tk::Picture& p) {
  picture_ = p;
  Widget()->update();
}
void PictureBox::SetBorder(bool single) {
  border_ = single;
  GeometryChanged();
  Widget()->update();
}
void PictureBox::Refresh() {
  if (Paint) {
    auto copy = Paint;
    copy();
  }
}

// ---- CheckBox ----

CheckBox::CheckBox(Container& c) : Control(c), box_(new QCheckBox(c.ContainerWidget())) {
  box_->setFocusPolicy(Qt::NoFocus);
  box_->setAutoFillBackground(true);
  // A user's click toggles the value; the program's SetValue goes the same way.
  QObject::connect(box_, &QCheckBox::clicked, [this](bool checked) {
    value_ = checked ? 1 : 0;
    if (Click && Host().Loaded()) {
      auto copy = Click;
      copy();
    }
  });
  Attach(box_);
  Restyle();
  // Made while the stage is drawn larger.
  if (internal::StageFactor() != 1) Rescaled();
}
CheckBox::~CheckBox() = default;
void CheckBox::SetValue(int v) {
  v = v ? 1 : 0;
  if (v == value_) return;
  value_ = v;
  box_->setChecked(v != 0);
  if (Click) {
    auto copy = Click;
    copy();
  }
}
void CheckBox::SetCaption(const std::string& s) {
  caption_ = s;
  // Read as one line, whatever breaks it on the screen.
  NameFollows(caption_);
  Rewrap();
}
void CheckBox::Press() {
  if (Host().Loaded()) box_->click();
}
std::string CheckBox::Caption() const {
  return caption_;
}
void CheckBox::SetFont(const std::string& name, double points, bool bold) {
  font_ = std::make_unique<QFont>(MakeFont(name, points, bold));
  box_->setFont(Scaled(*font_));
  Rewrap();
}
void CheckBox::Rescaled() {
  if (!font_) font_ = std::make_unique<QFont>(box_->font());
  UseStageStyle(box_);
  Restyle();
  box_->setFont(Scaled(*font_));
  Rewrap();
}
void CheckBox::Rewrap() {
  if (!box_) return;
  const QStyle* style = box_->style();
  const int room = box_->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box_) -
                   style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box_) - 2;
  const QFontMetrics fm(box_->font());
  QString shown, line;
  for (const QString& word : QString::fromStdString(caption_).split(' ')) {
    const QString longer = line.isEmpty() ? word : line + ' ' + word;
    if (!line.isEmpty() && fm.horizontalAdvance(longer) > room) {
      shown += line + '\n';
      line = word;
    } else {
      line = longer;
    }
  }
  box_->setText(shown + line);
}
void CheckBox::SetForeColor(Color c) {
  fore_ = c;
  Restyle();
}
void CheckBox::SetBackColor(Color c) {
  back_ = c;
  Restyle();
}
void CheckBox::Restyle() {
  QPalette pal = box_->palette();
  pal.setColor(QPalette::WindowText, Q(fore_));
  pal.setColor(QPalette::Window, Q(back_));
  pal.setColor(QPalette::Button, Q(back_));
  box_->setPalette(pal);
}

// ---- Frame ----

namespace {
// A click on a frame's empty area is the frame's, not the window's beneath.
// Takes the presses on it, so none reaches the window behind.
class FrameWidget : public MouseWidget {
 public:
  using MouseWidget::MouseWidget;
};
}  // namespace

Frame::Frame(Container& c) : Control(c) {
  auto* w = new FrameWidget(c.ContainerWidget(), *this);
  w->setFocusPolicy(Qt::NoFocus);
  Attach(w);
}
void Frame::SetBackColor(Color c) {
  QPalette pal = Widget()->palette();
  pal.setColor(QPalette::Window, Q(c));
  Widget()->setPalette(pal);
  Widget()->setAutoFillBackground(true);
}

namespace {
// A carriage return breaks the line only with the line feed after it, as in
// the text boxes the texts were written for: the viewer's text, its last byte
// cut off, ends in a lone one that would show as an empty last line. A lone
// line feed still breaks, for texts saved on this platform.
QString WithoutLoneReturns(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] != u'\r' || (i + 1 < text.size() && text[i + 1] == u'\n')) out += text[i];
  return out;
}
}  // namespace

// ---- TextBox ----

TextBox::TextBox(Container& c) : Control(c), edit_(new QPlainTextEdit(c.ContainerWidget())) {
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit_->setTabChangesFocus(true);
  Attach(edit_);
  // Made while the stage is drawn larger.
  if (internal::StageFactor() != 1) Rescaled();
}
TextBox::~TextBox() = default;
void TextBox::SetText(const std::string& utf8) {
  edit_->setPlainText(WithoutLoneReturns(QString::fromStdString(utf8)));
  FitFont();
}
std::string TextBox::Text() const {
  return edit_->toPlainText().toStdString();
}
void TextBox::SetFont(const std::string& name, double points, bool bold) {
  font_ = std::make_unique<QFont>(MakeFont(name, points, bold));
  edit_->setFont(Scaled(*font_));
  FitFont();
}
void TextBox::Rescaled() {
  if (!font_) font_ = std::make_unique<QFont>(edit_->font());
  UseStageStyle(edit_);
  UseStageStyle(edit_->verticalScrollBar());
  edit_->setFont(Scaled(*font_));
  FitFont();
}
void TextBox::KeepLinesWhole(double smallestPoints) {
  smallestPoints_ = smallestPoints;
  FitFont();
}

void TextBox::FitFont() {
  if (smallestPoints_ <= 0 || !font_) return;
  // The width a line has inside the frame, the scroll bar and the margins,
  // less a pixel or two that other scales may round a line's width up by.
  const int frame = 2 * edit_->frameWidth();
  const int bar = edit_->verticalScrollBar()->sizeHint().width();
  const double margins = 2 * edit_->document()->documentMargin() + 2;
  const double room = std::max(1, edit_->width() - frame - bar) - margins;
  const QStringList lines = edit_->toPlainText().split('\n');
  QFont font = *font_;
  for (double points = font_->pointSizeF(); points >= smallestPoints_; points -= 0.25) {
    font.setPointSizeF(points);
    const QFontMetricsF m(Scaled(font));
    double widest = 0;
    for (const QString& line : lines) widest = std::max(widest, m.horizontalAdvance(line));
    if (widest <= room) break;
  }
  edit_->setFont(Scaled(font));
}
void TextBox::SetReadOnly(bool r) {
  edit_->setReadOnly(r);
}

// ---- CommandButton ----

CommandButton::CommandButton(Container& c)
    : Control(c), button_(new QPushButton(c.ContainerWidget())) {
  QObject::connect(button_, &QPushButton::clicked, [this] {
    if (Click) {
      auto copy = Click;
      copy();
    }
  });
  Attach(button_);
  // Made while the stage is drawn larger.
  if (internal::StageFactor() != 1) Rescaled();
}
CommandButton::~CommandButton() = default;
void CommandButton::Rescaled() {
  if (!font_) font_ = std::make_unique<QFont>(button_->font());
  UseStageStyle(button_);
  button_->setFont(Scaled(*font_));
}
void CommandButton::SetCaption(const std::string& s) {
  button_->setText(QString::fromStdString(s));
}
void CommandButton::SetEnabled(bool e) {
  button_->setEnabled(e);
}

// ---- what the controls say to assistive technology ----

namespace {

constexpr const char* kControlProperty = "tkControl";
constexpr const char* kRoleProperty = "tkRole";
constexpr const char* kWindowProperty = "tkWindow";

QAccessible::Role QtRole(Role r) {
  switch (r) {
    case Role::Button: return QAccessible::Button;
    case Role::Picture: return QAccessible::Graphic;
    case Role::CheckBox: return QAccessible::CheckBox;
    case Role::Text: break;
  }
  return QAccessible::StaticText;
}

// A control as assistive technology sees it: its role, its name, and a press
// action for those that answer a click.
class ControlAccessible : public QAccessibleWidget {
 public:
  explicit ControlAccessible(QWidget* w) : QAccessibleWidget(w) {}

  // As the window last set it: it may name the role after the widget is seen.
  QAccessible::Role role() const override {
    return QtRole(static_cast<Role>(widget()->property(kRoleProperty).toInt()));
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Pressable()) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& action) override {
    if (action != pressAction() || !Pressable()) return QAccessibleWidget::doAction(action);
    // Later, from the main loop: a press may wait a long while, and the
    // request came through the accessibility bus.
    QTimer::singleShot(0, widget(), [w = QPointer<QWidget>(widget())] {
      Control* c = w ? internal::ControlOf(w) : nullptr;
      if (c && c->Host().Loaded()) c->Press();
    });
  }

 private:
  bool Pressable() const {
    const Control* c = internal::ControlOf(widget());
    return c && c->Click;
  }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className != QLatin1String("QWidget") || !object || !object->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  if (w->property(kWindowProperty).toBool()) return new QAccessibleWidget(w, QAccessible::Window);
  if (!w->property(kRoleProperty).isValid()) return nullptr;
  return new ControlAccessible(w);
}

}  // namespace

void Control::SetName(const std::string& name) {
  named_ = true;
  internal::ApplyName(widget_, name);
}

std::string Control::Name() const {
  return widget_ ? widget_->accessibleName().toStdString() : std::string();
}

void Control::SetRole(Role r) {
  if (widget_) widget_->setProperty(kRoleProperty, static_cast<int>(r));
}

void Control::NameFollows(const std::string& text) {
  if (!named_) internal::ApplyName(widget_, text);
}

void Control::Press() {
  if (!Click || !Host().Loaded()) return;
  auto copy = Click;
  copy();
}

Area::Area(Container& c) : Control(c) {
  auto* w = new QWidget(c.ContainerWidget());
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  w->setFocusPolicy(Qt::TabFocus);
  Attach(w);
  SetRole(Role::Button);
}

namespace internal {

void MarkControl(QWidget* w, Control* c) {
  w->setProperty(kControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(c)));
}

void CopyRole(const QWidget* from, QWidget* to) {
  if (from && to) to->setProperty(kRoleProperty, from->property(kRoleProperty));
}

void MarkWindow(QWidget* w) {
  w->setProperty(kWindowProperty, true);
}

Control* ControlOf(const QWidget* w) {
  if (!w) return nullptr;
  const QVariant v = w->property(kControlProperty);
  return v.isValid() ? reinterpret_cast<Control*>(v.value<quintptr>()) : nullptr;
}

void ApplyName(QWidget* w, const std::string& name) {
  // Qt announces the change to assistive technology itself.
  if (w) w->setAccessibleName(QString::fromStdString(name));
}

void InstallControlAccess() {
  QAccessible::installFactory(Factory);
}

}  // namespace internal

// ---- Timer ----

Timer::Timer(ControlHost& owner)
    : owner_(owner), timerStore_(std::make_unique<QTimer>()), timer_(*timerStore_) {
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (inTick_ || !Tick) return;
    inTick_ = true;
    auto copy = Tick;
    copy();
    inTick_ = false;
  });
  owner_.AddTimer(this);
}
Timer::~Timer() {
  owner_.RemoveTimer(this);
}
void Timer::SetInterval(int ms) {
  interval_ = std::max(0, ms);
  Restart();
}
void Timer::SetEnabled(bool on) {
  enabled_ = on;
  Restart();
}
void Timer::Restart() {
  if (enabled_ && interval_ > 0 && owner_.Loaded())
    timer_.start(interval_);
  else
    timer_.stop();
}

}  // namespace tk
