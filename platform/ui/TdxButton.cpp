/*
 * Wires a QPushButton to an optional TAction: SetAction connects the action's Changed signal to
 * SyncWithAction, which copies its caption, hint, enabled and visible state and picture, and every
 * click goes through Click.
 */
#include "platform/ui/TdxButton.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TCustomEdit.h"

TdxButton::TdxButton(QWidget* parent) : QPushButton(parent) {
  // Enter on the focused button clicks it, as on the platform the forms come from.
  setAutoDefault(true);
  connect(this, &QPushButton::clicked, this, &TdxButton::Click);
}

TdxButton::~TdxButton() {
  disconnect(actionChanged_);
}

void TdxButton::SetAction(TAction* action) {
  // Dropping the old connection keeps a previous action's Changed from resyncing this button.
  disconnect(actionChanged_);
  action_ = action;
  if (action) actionChanged_ = connect(action, &TAction::Changed, this, &TdxButton::SyncWithAction);
  SyncWithAction();
}

void TdxButton::SetCaption(const UnicodeString& caption) {
  setText(ToQString(caption));
}

void TdxButton::SyncWithAction() {
  TAction* action = action_.data();
  if (!action) return;
  setText(ToQString(action->Caption()));
  setToolTip(ToQString(action->Hint()));
  setEnabled(action->Enabled());
  setVisible(action->Visible());
  // Without an action list, or with a negative index, the current icon is kept.
  if (action->ActionList() && action->ImageIndex() >= 0)
    setIcon(action->ActionList()->Image(action->ImageIndex()));
}

void TdxButton::Click() {
  if (TAction* action = action_.data()) {
    action->Execute();
    return;
  }
  if (OnClick) RunGuarded([this] { OnClick(this); });
}
