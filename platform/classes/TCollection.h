#pragma once
// A list of items that a form file writes inside "< ... >". The collection
// owns its items; each is made by the item factory the owner gives.

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/TPersistent.h"

class TCollection;

class TCollectionItem : public TPersistent {
 public:
  explicit TCollectionItem(TCollection* collection) : collection_(collection) {}
  const char* ClassName() const override { return "TCollectionItem"; }
  TCollection* Collection() const { return collection_; }
  int Index() const;

 private:
  TCollection* collection_;
};

class TCollection : public TPersistent {
 public:
  using Factory = std::function<std::unique_ptr<TCollectionItem>(TCollection*)>;
  explicit TCollection(Factory factory) : factory_(std::move(factory)) {}
  const char* ClassName() const override { return "TCollection"; }

  int Count() const { return static_cast<int>(items_.size()); }
  TCollectionItem* Items(int index) const { return items_.at(static_cast<std::size_t>(index)).get(); }
  TCollectionItem* Add();
  void Delete(int index);
  void Clear() { items_.clear(); }
  int IndexOf(const TCollectionItem* item) const;

 private:
  Factory factory_;
  std::vector<std::unique_ptr<TCollectionItem>> items_;
};
