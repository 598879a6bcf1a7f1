#pragma once
// Header-only helpers for widget tests (any test folder may include them):
// one QApplication per test program, keys sent as the user types them, and
// activation of a window so that focus changes send their events.

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/ui/Keys.h"

inline QApplication& QtTestApp() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own statics are gone by the time exit handlers run.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Sends a key press (and release) for a virtual-key code to `widget`, as the
// window system delivers it to the focused control.
inline void SendKey(QWidget* widget, WORD virtualKey, TShiftState shift = {}) {
  bool keypad = false;
  const int qtKey = QtKeyOf(virtualKey, &keypad);
  Qt::KeyboardModifiers modifiers;
  if (shift.Contains(ssShift)) modifiers |= Qt::ShiftModifier;
  if (shift.Contains(ssCtrl)) modifiers |= Qt::ControlModifier;
  if (shift.Contains(ssAlt)) modifiers |= Qt::AltModifier;
  if (keypad) modifiers |= Qt::KeypadModifier;
  QString text;
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) text = QChar(u'0' + (qtKey - Qt::Key_0));
  QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
  QApplication::sendEvent(widget, &release);
}

// Sends the key to the control that has the focus.
inline void SendKeyToFocus(WORD virtualKey, TShiftState shift = {}) {
  QWidget* target = QApplication::focusWidget();
  if (target) SendKey(target, virtualKey, shift);
}

// Shows and activates `window`; focus changes inside it then send their events.
inline void ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  QApplication::processEvents();
}

// A left click of the user on `widget`, delivered to its window as the window
// system delivers it, so that Qt moves the focus first as it does for real clicks.
inline void ClickWidget(QWidget* widget) {
  QWidget* top = widget->window();
  QWindow* window = top->windowHandle();
  if (window == nullptr) return;
  const QPointF local = QPointF(widget->mapTo(top, widget->rect().center()));
  const QPointF global = QPointF(top->mapToGlobal(local.toPoint()));
  QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QSpontaneKeyEvent::setSpontaneous(&press);
  QApplication::sendEvent(window, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QSpontaneKeyEvent::setSpontaneous(&release);
  QApplication::sendEvent(window, &release);
}

// A drag of the user's mouse with the left button: the press on `grabbed` at
// `grip` (its coordinates), moves through the global points of `path`, the
// release at the last point. The moves and the release go to `window`, which
// follows the drag as the class library's drag protocol does.
inline void DragMouse(QWidget* window, QWidget* grabbed, QPoint grip, const std::vector<QPoint>& path) {
  const auto send = [](QWidget* receiver, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    const QPointF local = receiver->mapFromGlobal(global);
    QMouseEvent event(type, local, local, QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
  };
  QPoint last = grabbed->mapToGlobal(grip);
  send(grabbed, QEvent::MouseButtonPress, last, Qt::LeftButton);
  for (const QPoint& step : path) {
    last = step;
    send(window, QEvent::MouseMove, last, Qt::LeftButton);
  }
  send(window, QEvent::MouseButtonRelease, last, Qt::NoButton);
}
