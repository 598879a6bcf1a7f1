/*
 * Keeps the actions in the order they were created, with Insert and Remove called only from
 * TAction's constructor and destructor, and drives them: image lookups, updates of all of them,
 * and short-cut dispatch.
 */
#include "platform/ui/TActionList.h"

#include <algorithm>

#include "platform/ui/TAction.h"
#include "platform/ui/TCustomEdit.h"

TActionList::TActionList(QObject* parent) : QObject(parent) {}

TActionList::~TActionList() {
  // Free the actions while the list still knows them, so none removes itself from a dead list.
  std::vector<TAction*> actions;
  actions.swap(actions_);
  for (TAction* action : actions) {
    // With list_ cleared, the action's destructor skips Remove altogether.
    action->list_ = nullptr;
    delete action;
  }
}

void TActionList::Insert(TAction* action) {
  actions_.push_back(action);
}

void TActionList::Remove(TAction* action) {
  std::erase(actions_, action);
}

TAction* TActionList::FindAction(const UnicodeString& name) const {
  const QString wanted = ToQString(name);
  for (TAction* action : actions_)
    if (!wanted.isEmpty() && action->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return action;
  return nullptr;
}

void TActionList::SetImages(std::vector<QIcon> images) {
  images_ = std::move(images);
  for (TAction* action : actions_) action->Sync();
}

QIcon TActionList::Image(int index) const {
  if (index < 0 || index >= static_cast<int>(images_.size())) return QIcon();
  return images_[static_cast<size_t>(index)];
}

void TActionList::UpdateActions() {
  // A copy, so an OnUpdate that creates or frees actions does not disturb the loop.
  const std::vector<TAction*> actions = actions_;
  for (TAction* action : actions) action->Update();
}

bool TActionList::IsShortCut(WORD key, TShiftState shift) {
  const TShortCut wanted = ShortCut(key, shift);
  // Modifiers alone, with key 0, are never a short cut.
  if ((wanted & 0x1FFF) == 0) return false;
  for (TAction* action : actions_) {
    if (action->GetShortCut() != wanted) continue;
    action->Update();
    // A disabled or hidden action is passed over, so a later one with the same short cut can still
    // run.
    if (!action->Enabled() || !action->Visible()) continue;
    action->Execute();
    return true;
  }
  return false;
}
