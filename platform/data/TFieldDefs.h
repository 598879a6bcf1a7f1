#pragma once
// The column descriptions of a data set, in column order. Names are found
// without regard to case.

#include <vector>

#include "platform/data/TFieldDef.h"

class TFieldDefs {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EDatabaseError for an index out of range.
  const TFieldDef& Items(int index) const;
  TFieldDef& Items(int index);
  TFieldDef& Add(const UnicodeString& name, TFieldType type, int size = 0, bool required = false);
  void Clear() { items_.clear(); }
  // -1 when absent.
  int IndexOf(const UnicodeString& name) const;
  const TFieldDef* Find(const UnicodeString& name) const;
  void Assign(const TFieldDefs& other) { items_ = other.items_; }

 private:
  std::vector<TFieldDef> items_;
};
