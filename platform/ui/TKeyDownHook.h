#pragma once
// A key-down handler for any widget, as the class library's OnKeyDown (or a
// form's key preview when hooked on the form: it sees the keys of every
// control of the form before they do). Setting the key to 0 swallows it.

#include <QObject>

#include "platform/ui/Keys.h"

class QWidget;

class TKeyDownHook : public QObject {
  Q_OBJECT
 public:
  // Hooks `handler` on `widget` (and, with `preview`, on the keys its
  // children receive); the hook is freed with the widget.
  TKeyDownHook(QWidget* widget, TKeyEvent handler, bool preview = false);
  ~TKeyDownHook() override;

  TKeyEvent OnKeyDown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* widget_ = nullptr;
  bool preview_ = false;
};
