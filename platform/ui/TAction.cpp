/*
 * Encodes short cuts and implements the action, which keeps every property itself and mirrors them
 * into a QAction made on first request. Each setter stores a changed value and calls Sync, which
 * updates that QAction when it exists and emits Changed; a setter given the current value does
 * nothing. The action registers with its list when built and unregisters when destroyed.
 */
#include "platform/ui/TAction.h"

#include <utility>

#include "platform/ui/Dialogs.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TCustomEdit.h"

TShortCut ShortCut(WORD key, TShiftState shift) {
  // The low 13 bits keep the key and the modifiers sit above: Ctrl+S gives 0x53 | 0x4000 = 0x4053.
  TShortCut result = key & 0x1FFF;
  if (shift.Contains(ssShift)) result |= scShift;
  if (shift.Contains(ssCtrl)) result |= scCtrl;
  if (shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

QKeySequence ShortCutToKeySequence(TShortCut shortCut) {
  if (shortCut == 0) return QKeySequence();
  bool keypad = false;
  const int key = QtKeyOf(static_cast<WORD>(shortCut & 0x1FFF), &keypad);
  // A code QtKeyOf does not know gives an empty sequence, so Qt binds no short cut.
  if (key == 0) return QKeySequence();
  int combined = key;
  if (shortCut & scShift) combined |= Qt::SHIFT;
  if (shortCut & scCtrl) combined |= Qt::CTRL;
  if (shortCut & scAlt) combined |= Qt::ALT;
  // A numeric-pad key needs the keypad modifier to match the pad and not the main keyboard.
  if (keypad) combined |= Qt::KeypadModifier;
  return QKeySequence(combined);
}

TAction::TAction(TActionList* list) : QObject(list), list_(list) {
  if (list_) list_->Insert(this);
}

TAction::~TAction() {
  if (list_) list_->Remove(this);
  delete qtAction_;
}

UnicodeString TAction::Name() const {
  return FromQString(objectName());
}

void TAction::SetName(const UnicodeString& name) {
  setObjectName(ToQString(name));
}

void TAction::SetCaption(const UnicodeString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Sync();
}

void TAction::SetHint(const UnicodeString& hint) {
  if (hint_ == hint) return;
  hint_ = hint;
  Sync();
}

void TAction::SetShortCut(TShortCut shortCut) {
  if (shortCut_ == shortCut) return;
  shortCut_ = shortCut;
  Sync();
}

void TAction::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Sync();
}

void TAction::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Sync();
}

void TAction::SetChecked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  Sync();
}

void TAction::SetImageIndex(int index) {
  if (imageIndex_ == index) return;
  imageIndex_ = index;
  Sync();
}

bool TAction::Execute() {
  // A handler that runs the action again (a key repeat while a box is open) does not nest.
  if (executing_) return false;
  // OnUpdate runs first so it can disable or hide the action before the checks.
  Update();
  if (!enabled_ || !visible_ || !OnExecute) return false;
  executing_ = true;
  RunGuarded([this] { OnExecute(this); });
  // RunGuarded stops every exception, so this line is reached and the guard is always cleared.
  executing_ = false;
  return true;
}

void TAction::Update() {
  if (OnUpdate) RunGuarded([this] { OnUpdate(this); });
}

QAction* TAction::QtAction() {
  if (!qtAction_) {
    // Parentless, so the destructor deletes it; the connection dies with either object.
    qtAction_ = new QAction(nullptr);
    connect(qtAction_, &QAction::triggered, this, [this] { Execute(); });
    Sync();
  }
  return qtAction_;
}

void TAction::Sync() {
  if (qtAction_) {
    QString text = ToQString(caption_);
    qtAction_->setText(text);
    // The tool tip falls back to the caption when there is no hint; the status tip stays empty
    // then.
    qtAction_->setToolTip(ToQString(hint_.empty() ? caption_ : hint_));
    qtAction_->setStatusTip(ToQString(hint_));
    qtAction_->setShortcut(ShortCutToKeySequence(shortCut_));
    qtAction_->setEnabled(enabled_);
    qtAction_->setVisible(visible_);
    // Once checkable, the Qt action stays checkable after it is unchecked.
    qtAction_->setCheckable(checked_ || qtAction_->isCheckable());
    qtAction_->setChecked(checked_);
    // An image index outside the list's images gives an empty icon.
    qtAction_->setIcon(list_ ? list_->Image(imageIndex_) : QIcon());
  }
  emit Changed();
}

TAction* NewAction(TActionList* list, const UnicodeString& name, const UnicodeString& caption,
                   const UnicodeString& hint, std::function<void(TAction* sender)> onExecute) {
  auto* action = new TAction(list);
  action->SetName(name);
  action->SetCaption(caption);
  // hint_ starts empty, so skipping an empty hint changes nothing.
  if (!hint.empty()) action->SetHint(hint);
  action->OnExecute = std::move(onExecute);
  return action;
}
