/*
 * Holds a data set's column descriptions in column order and gives each field type a printable
 * name. Items checks the index before reading the vector. IndexOf scans the columns in order and
 * Find is built on it, so when two columns share a name, ignoring case, the earlier one wins.
 */
#include "platform/data/TFieldDefs.h"

#include "platform/data/TFieldDef.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

// Returns the enumerator's own spelling; a value outside the listed cases falls out of the switch
// and reads as ftUnknown.
const char* FieldTypeName(TFieldType type) {
  switch (type) {
    case TFieldType::ftUnknown: return "ftUnknown";
    case TFieldType::ftString: return "ftString";
    case TFieldType::ftSmallint: return "ftSmallint";
    case TFieldType::ftInteger: return "ftInteger";
    case TFieldType::ftLargeint: return "ftLargeint";
    case TFieldType::ftBoolean: return "ftBoolean";
    case TFieldType::ftFloat: return "ftFloat";
    case TFieldType::ftBCD: return "ftBCD";
    case TFieldType::ftDate: return "ftDate";
    case TFieldType::ftTime: return "ftTime";
    case TFieldType::ftDateTime: return "ftDateTime";
    case TFieldType::ftMemo: return "ftMemo";
    case TFieldType::ftBlob: return "ftBlob";
  }
  return "ftUnknown";
}

const TFieldDef& TFieldDefs::Items(int index) const {
  // With Count() 3, both index 3 and index -1 raise EDatabaseError, and the message includes that
  // index.
  if (index < 0 || index >= Count())
    throw EDatabaseError(Str(("List index out of bounds (" + std::to_string(index) + ")").c_str()));
  return items_[static_cast<size_t>(index)];
}

TFieldDef& TFieldDefs::Items(int index) {
  // Reuses the range check of the const overload and then casts the constness away, which is sound
  // because this object is not const.
  return const_cast<TFieldDef&>(static_cast<const TFieldDefs*>(this)->Items(index));
}

TFieldDef& TFieldDefs::Add(const UnicodeString& name, TFieldType type, int size, bool required) {
  // The returned reference points into the vector, so it stays valid only until the next Add or
  // Clear.
  items_.emplace_back(name, type, size, required);
  return items_.back();
}

int TFieldDefs::IndexOf(const UnicodeString& name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (SameText(items_[i].Name(), name)) return static_cast<int>(i);
  return -1;
}

const TFieldDef* TFieldDefs::Find(const UnicodeString& name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &items_[static_cast<size_t>(i)];
}
