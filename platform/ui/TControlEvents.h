#pragma once
// The class library's OnKeyDown, OnEnter and OnExit for a Qt widget. The
// widget calls these from its own event handlers.
//
// OnEnter and OnExit follow the form's active control, not the window system's
// focus: switching to another window, or showing a message box, neither leaves
// nor enters the control.

#include <functional>

#include "platform/ui/Keys.h"

class QFocusEvent;
class QKeyEvent;
class QObject;

using TNotifyEvent = std::function<void(QObject* sender)>;

class TControlEvents {
 public:
  explicit TControlEvents(QObject* sender) : sender_(sender) {}

  TKeyEvent OnKeyDown;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // True when OnKeyDown swallowed the key (set it to 0): the widget then must not handle it.
  bool KeyPress(QKeyEvent* event);
  void FocusIn(QFocusEvent* event);
  void FocusOut(QFocusEvent* event);

  // True between OnEnter and OnExit.
  bool Entered() const { return entered_; }

 private:
  QObject* sender_ = nullptr;
  bool entered_ = false;
};
