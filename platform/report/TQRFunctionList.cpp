/*
 * Keeps function names and their expressions in two parallel vectors; lookups compare names
 * case-insensitively and return the first match.
 */
#include "platform/report/TQRFunctionList.h"

#include "platform/classes/TComponent.h"

TQRFunctionList::TQRFunctionList() {
  Add(u"PAGENUMBER", u"0");
  Add(u"COLUMNNUMBER", u"0");
  Add(u"REPORTTITLE", u"''");
}

void TQRFunctionList::SetNames(std::vector<UnicodeString> names) {
  names_ = std::move(names);
  // Data follows the length of names: extra expressions are dropped and missing ones are empty.
  data_.resize(names_.size());
}

void TQRFunctionList::SetData(std::vector<UnicodeString> data) {
  data_ = std::move(data);
  // Same rule when the data is set.
  data_.resize(names_.size());
}

void TQRFunctionList::Add(const UnicodeString& name, const UnicodeString& expression) {
  names_.push_back(name);
  data_.push_back(expression);
}

void TQRFunctionList::Clear() {
  names_.clear();
  data_.clear();
}

UnicodeString TQRFunctionList::Expression(const UnicodeString& name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (SameText(names_[i], name)) return data_[i];
  return {};
}
