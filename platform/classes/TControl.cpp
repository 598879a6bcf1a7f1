/*
 * Keeps the parent tree of controls, separate from ownership: SetParent moves a control between
 * parents' lists and refuses cycles, the destructor frees children and then leaves its parent,
 * SetBounds calls BoundsChanged only when a value changes, and GetChildren lists child controls
 * for streaming ahead of the base's parentless owned components.
 */
#include "platform/classes/TControl.h"

#include <algorithm>

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  // A parent frees its controls, as the class library's windowed controls do;
  // each one leaves its owner's list on the way out.
  while (!controls_.empty()) delete controls_.back();
  // Leaves the parent's list, so the parent keeps no pointer to a freed control.
  SetParent(nullptr);
}

void TControl::SetParent(TControl* parent) {
  if (parent == parent_) return;
  // Walks up from the new parent; meeting this control means the new parent is its descendant,
  // which would form a loop.
  for (TControl* p = parent; p; p = p->parent_)
    if (p == this) return;  // never a child of itself
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  parent_ = parent;
  if (parent_) parent_->controls_.push_back(this);
}

void TControl::SetChildOrder(TControl* child, int order) {
  auto it = std::find(controls_.begin(), controls_.end(), child);
  if (it == controls_.end()) return;
  controls_.erase(it);
  // With 3 other children, order 9 becomes 3 (the end) and -1 becomes 0.
  order = std::clamp(order, 0, static_cast<int>(controls_.size()));
  controls_.insert(controls_.begin() + order, child);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged();
}

void TControl::SetParentComponent(TComponent* parent) {
  SetParent(parent ? parent->AsControl() : nullptr);
}

void TControl::GetChildren(std::vector<TComponent*>& children, const TComponent* root) const {
  for (TControl* c : controls_)
    if (c->Owner() == root || !root) children.push_back(c);
  TComponent::GetChildren(children, root);
}
