/*
 * A collection owns its items in the order they were added, and an item's index is found by a
 * linear search, so the index shifts when an earlier item is deleted.
 */
#include "platform/classes/TCollection.h"

int TCollectionItem::Index() const {
  return collection_ ? collection_->IndexOf(this) : -1;
}

TCollectionItem* TCollection::Add() {
  // A factory, when set, makes items of a derived type; otherwise a plain item bound to this
  // collection is made.
  items_.push_back(factory_ ? factory_(this) : std::make_unique<TCollectionItem>(this));
  return items_.back().get();
}

void TCollection::Delete(int index) {
  // An index out of range is ignored.
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

int TCollection::IndexOf(const TCollectionItem* item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<int>(i);
  return -1;
}
