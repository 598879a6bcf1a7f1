#include "platform/ui/TBitBtn.h"

#include <QMouseEvent>

#include "platform/ui/Dialogs.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TDialogForm.h"

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, &TBitBtn::Click);
}

void TBitBtn::SetCaption(const UnicodeString& caption) { setText(ToQString(caption)); }

void TBitBtn::Click() {
  if (modalResult_ != 0) {
    if (auto* form = qobject_cast<TDialogForm*>(window())) form->SetModalResult(modalResult_);
  }
  if (OnClick) RunGuarded([this] { OnClick(this); });
}

void TBitBtn::mousePressEvent(QMouseEvent* event) {
  // Qt gives the focus before it delivers the press; without it, the press is refused.
  if ((focusPolicy() & Qt::ClickFocus) && !hasFocus() && isActiveWindow()) {
    event->ignore();
    return;
  }
  QPushButton::mousePressEvent(event);
}
