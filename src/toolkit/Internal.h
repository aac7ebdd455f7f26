#pragma once
// Shared between the toolkit's own files; windows never include this.
#include <QCursor>
#include <QMouseEvent>

#include "toolkit/Controls.h"

namespace tk {
class Form;
namespace internal {

QCursor CursorFor(Pointer p);
int ButtonOf(const QMouseEvent* e);
int ShiftOf(Qt::KeyboardModifiers m);
// Makes f the program's active window, running its Form_Activate if it was not.
void Activate(Form* f);
// The window unloaded: drop it from the loaded list, move the activation on,
// and destroy it once nothing of it can be on the stack.
void Unloaded(Form* f);
void Loaded(Form* f);
bool HasVisibleOwnedForm(const Form* f);
QColor Q(Color c);
// Repaints r of w within one screen frame: changes that come faster than the
// screen shows them are gathered into one repaint.
void UpdateAtFramePace(QWidget* w, const QRect& r);

}  // namespace internal
}  // namespace tk
