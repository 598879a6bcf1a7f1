#include "platform/ui/TBitBtn.h"

#include <QMouseEvent>

#include "platform/ui/Dialogs.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TDialogForm.h"

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
  // Enter on a focused button clicks it, as on the platform the forms come from.
  setAutoDefault(true);
  connect(this, &QPushButton::clicked, this, &TBitBtn::Click);
}

void TBitBtn::SetCaption(const UnicodeString& caption) {
  setText(ToQString(caption));
}

void TBitBtn::Click() {
  if (modalResult_ != 0) {
    if (auto* form = qobject_cast<TDialogForm*>(window())) form->SetModalResult(modalResult_);
  }
  if (OnClick) RunGuarded([this] { OnClick(this); });
}

void TBitBtn::mousePressEvent(QMouseEvent* event) {
  // For a press of the user, Qt gives the focus before it delivers the press;
  // when the focus did not come, the press is refused.
  if (event->spontaneous() && (focusPolicy() & Qt::ClickFocus) && !hasFocus() && isActiveWindow()) {
    event->ignore();
    return;
  }
  QPushButton::mousePressEvent(event);
}
