/*
 * Stores lines as text and object pairs in one vector. On a sorted list, edits that place a line
 * by index are refused, and AddObject, IndexOf and Find use a binary search under CompareStrings,
 * which follows the case-sensitivity flag. Sorting is stable, so equal lines keep their relative
 * order.
 */
#include "platform/classes/TStringList.h"

#include <algorithm>

namespace {

// The one refusal used by every edit that places a line by index on a sorted list.
[[noreturn]] void SortedListError() {
  throw EStringListError(u"Operation not allowed on sorted list");
}

}  // namespace

// Valid indexes run from 0 to Count() - 1; anything else throws through IndexError.
void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
}

String TStringList::Strings(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].text;
}

const String& TStringList::operator[](int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].text;
}

void TStringList::SetStrings(int index, const String& text) {
  if (sorted_) SortedListError();
  CheckIndex(index);
  items_[static_cast<size_t>(index)].text = text;
}

TPersistent* TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[static_cast<size_t>(index)].object;
}

// Objects may change on a sorted list, since they play no part in the order.
void TStringList::SetObjects(int index, TPersistent* object) {
  CheckIndex(index);
  items_[static_cast<size_t>(index)].object = object;
}

void TStringList::InsertObject(int index, const String& text, TPersistent* object) {
  if (sorted_) SortedListError();
  // An index equal to Count() is allowed and appends at the end.
  if (index < 0 || index > Count()) IndexError(index);
  items_.insert(items_.begin() + index, Item{text, object});
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

int TStringList::AddObject(const String& text, TPersistent* object) {
  if (!sorted_) {
    items_.push_back(Item{text, object});
    return Count() - 1;
  }
  int index = 0;
  // Find sets index to the insertion point whether or not it finds the line, so a new line is
  // inserted where it keeps the order.
  if (Find(text, index)) {
    switch (duplicates_) {
      case TDuplicates::dupIgnore:
        return index;
      case TDuplicates::dupError:
        throw EStringListError(u"String list does not allow duplicates");
      case TDuplicates::dupAccept:
        break;
    }
  }
  items_.insert(items_.begin() + index, Item{text, object});
  return index;
}

int TStringList::IndexOf(const String& text) const {
  if (!sorted_) return TStrings::IndexOf(text);
  int index = 0;
  return Find(text, index) ? index : -1;
}

bool TStringList::Find(const String& text, int& index) const {
  // Lower bound, so that with accepted duplicates the first equal line is found.
  int lo = 0;
  int hi = Count();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (CompareStrings(items_[static_cast<size_t>(mid)].text, text) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  // Example: in a, b, b, c a search for b gives index 1 and true, and a search for bb gives index
  // 3 and false. On an empty list the index is 0.
  index = lo;
  return lo < Count() && CompareStrings(items_[static_cast<size_t>(lo)].text, text) == 0;
}

void TStringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
}

// The permutation is stable-sorted while items_ stays untouched, then the items are moved into the
// new order. Sorted() is left as it was.
void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
  // Sort a permutation, since the comparison looks lines up by index.
  std::vector<int> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (int i : order) sorted.push_back(std::move(items_[static_cast<size_t>(i)]));
  items_ = std::move(sorted);
}

void TStringList::SetSorted(bool sorted) {
  // Only turning sorting on sorts the list; turning it off keeps the current order.
  if (sorted && !sorted_) Sort();
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_) return;
  caseSensitive_ = caseSensitive;
  // A sorted list is sorted again because the order itself has changed; an unsorted list keeps its
  // lines as they are.
  if (sorted_) Sort();
}

int TStringList::CompareStrings(std::u16string_view a, std::u16string_view b) const {
  return caseSensitive_ ? CompareStr(a, b) : CompareText(a, b);
}

bool TStringList::SameStrings(std::u16string_view a, std::u16string_view b) const {
  return caseSensitive_ ? a == b : SameText(a, b);
}
