/*
 * Turns Qt key and focus events into OnKeyDown, OnEnter and OnExit; entered_ pairs each enter with
 * one exit.
 */
#include "platform/ui/TControlEvents.h"

#include <QFocusEvent>
#include <QKeyEvent>

bool TControlEvents::KeyPress(QKeyEvent* event) {
  if (!OnKeyDown) return false;
  WORD key = VirtualKeyOf(*event);
  // A key that VirtualKeyOf maps to 0 is left to the widget without calling the handler.
  if (key == 0) return false;
  OnKeyDown(sender_, key, ShiftStateOf(*event));
  if (key == 0) {
    event->accept();
    return true;
  }
  return false;
}

void TControlEvents::FocusIn(QFocusEvent*) {
  if (entered_) return;
  entered_ = true;
  if (OnEnter) OnEnter(sender_);
}

void TControlEvents::FocusOut(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  // Losing the focus to another window or to a popup does not leave the control.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  if (!entered_) return;
  entered_ = false;
  if (OnExit) OnExit(sender_);
}
