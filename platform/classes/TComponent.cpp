#include "platform/classes/TComponent.h"

#include <algorithm>

namespace {

// Removes one entry. The search runs from the back: components and their
// notifications mostly go in the reverse order of their coming, which makes
// freeing a form of n components linear rather than quadratic.
bool EraseOne(std::vector<TComponent*>& list, TComponent* item) {
  const auto it = std::find(list.rbegin(), list.rend(), item);
  if (it == list.rend()) return false;
  list.erase(std::next(it).base());
  return true;
}

}  // namespace

bool IsValidIdent(const UnicodeString& name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    const bool letter = c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0xC0;
    const bool digit = c >= u'0' && c <= u'9';
    if (!(letter || (digit && i > 0))) return false;
  }
  return true;
}

void TComponent::SetName(const UnicodeString& name) {
  if (name == name_) return;
  if (!name.empty() && !IsValidIdent(name))
    throw EComponentError(u"'" + name + u"' is not a valid component name");
  if (!name.empty() && owner_) {
    const TComponent* holder = owner_->byName_.Find(name);
    if (holder && holder != this) throw EComponentError(u"A component named " + name + u" already exists");
  }
  // The old key views name_, so it goes before name_ changes.
  if (owner_ && !name_.empty()) owner_->byName_.Erase(name_, this);
  name_ = name;
  if (owner_ && !name_.empty()) owner_->byName_.Insert(name_, this);
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Tell those who hold references first, while this object is still whole.
  const auto notifies = freeNotifies_;
  freeNotifies_.clear();
  for (TComponent* c : notifies) {
    c->RemoveFreeNotification(this);
    c->Notification(this, TOperation::opRemove);
  }
  // Owned components go last-created first, as the class library frees them.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    RemoveComponent(c);
    delete c;
  }
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const UnicodeString& name) const {
  if (name.empty()) return nullptr;
  return byName_.Find(name);
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component->owner_ == this) return;
  if (component->owner_) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  // A second component of the same name keeps the first one findable, as
  // a linear search by list order would.
  if (!component->name_.empty() && !byName_.Insert(component->name_, component)) ++sharedNames_;
  Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->owner_ != this) return;
  Notification(component, TOperation::opRemove);
  EraseOne(components_, component);
  if (!component->name_.empty() && byName_.Erase(component->name_, component)) {
    // Another owned component of the same name (inserted with it) takes its place.
    if (sharedNames_ > 0)
      for (TComponent* c : components_)
        if (SameText(c->name_, component->name_)) {
          byName_.Insert(c->name_, c);
          --sharedNames_;
          break;
        }
  }
  component->owner_ = nullptr;
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) != freeNotifies_.end()) return;
  // The relation is kept on both sides at once, so the other side cannot
  // have it yet: no search there (a reader watches thousands of components).
  freeNotifies_.push_back(component);
  component->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  // The relation is kept on both sides and added once, so one entry each.
  if (!EraseOne(freeNotifies_, component)) return;
  EraseOne(component->freeNotifies_, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // Both sides at once, so that neither keeps a pointer the other forgot.
  if (operation == TOperation::opRemove) RemoveFreeNotification(component);
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  const auto& list = owner_->components_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::GetChildren(std::vector<TComponent*>& children, const TComponent* root) const {
  if (root != this) return;
  for (TComponent* c : components_)
    if (!c->GetParentComponent()) children.push_back(c);
}
