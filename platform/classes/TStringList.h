#pragma once
// The class library's string list: lines with attached (not owned) objects,
// optionally kept sorted in the case-insensitive order of the class library.

#include <functional>
#include <vector>

#include "platform/classes/TStrings.h"

// What a sorted list does with a line equal to one it holds.
enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
 public:
  TStringList() = default;
  ~TStringList() override = default;

  const char* ClassName() const override { return "TStringList"; }

  int Count() const override { return static_cast<int>(items_.size()); }
  String Strings(int index) const override;
  // Not allowed on a sorted list (EStringListError).
  void SetStrings(int index, const String& text) override;
  TPersistent* Objects(int index) const override;
  void SetObjects(int index, TPersistent* object) override;
  // Not allowed on a sorted list (EStringListError).
  void InsertObject(int index, const String& text, TPersistent* object) override;
  void Delete(int index) override;
  void Clear() override { items_.clear(); }

  // On a sorted list the line goes to its place; a duplicate is dropped
  // (dupIgnore: returns the index of the line already there), added
  // (dupAccept: before the equal lines) or refused (dupError: EStringListError).
  using TStrings::AddObject;
  int AddObject(const String& text, TPersistent* object) override;
  using TStrings::IndexOf;
  int IndexOf(const String& text) const override;

  // Sorted lists: binary search. True when found; `index` is the first line
  // not below `text`, where it is or would be inserted.
  bool Find(const String& text, int& index) const;
  // Sorts the lines once (a stable sort); Sorted() stays as it is.
  void Sort();
  // Sorts by `compare` (negative, zero, positive for lines i and j).
  void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

  bool Sorted() const { return sorted_; }
  // Setting true sorts the list at once and keeps it sorted.
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
  bool CaseSensitive() const { return caseSensitive_; }
  // A sorted list is sorted again in the new order.
  void SetCaseSensitive(bool caseSensitive);

  // Read-only access to a line without copying (index as Strings).
  const String& operator[](int index) const;

 protected:
  int CompareStrings(std::u16string_view a, std::u16string_view b) const override;
  bool SameStrings(std::u16string_view a, std::u16string_view b) const override;

 private:
  struct Item {
    String text;
    TPersistent* object = nullptr;
  };
  void CheckIndex(int index) const;

  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates duplicates_ = TDuplicates::dupIgnore;
};
