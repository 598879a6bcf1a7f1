#pragma once
// The class library's push button: OnClick, and a modal result that a click
// gives the form it stands on (which closes a modal form).

#include <QPushButton>

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/TControlEvents.h"

class TBitBtn : public QPushButton {
  Q_OBJECT
 public:
  explicit TBitBtn(QWidget* parent = nullptr);

  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }
  void SetCaption(const UnicodeString& caption);

  // What a click does: the form's modal result first, then OnClick.
  void Click();

  TNotifyEvent OnClick;

 protected:
  // A click whose focus change was refused (the control being left kept the
  // focus) does not happen, as in the class library.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int modalResult_ = 0;
};
