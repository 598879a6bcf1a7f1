#pragma once
// The report's own functions: names ("PAGENUMBER") and, beside each, the
// expression it stands for ("0", "''"), as "Functions.Strings" and
// "Functions.DATA" of the form file.

#include <vector>

#include "platform/classes/TPersistent.h"
#include "platform/rtl/UnicodeString.h"

class TQRFunctionList : public TPersistent {
 public:
  TQRFunctionList();  // PAGENUMBER, COLUMNNUMBER, REPORTTITLE
  const char* ClassName() const override { return "TQRFunctionList"; }

  int Count() const { return static_cast<int>(names_.size()); }
  const std::vector<UnicodeString>& Names() const { return names_; }
  const std::vector<UnicodeString>& Data() const { return data_; }
  void SetNames(std::vector<UnicodeString> names);
  void SetData(std::vector<UnicodeString> data);
  void Add(const UnicodeString& name, const UnicodeString& expression);
  void Clear();
  // The expression of a function, empty when absent (case-insensitive).
  UnicodeString Expression(const UnicodeString& name) const;

 private:
  std::vector<UnicodeString> names_;
  std::vector<UnicodeString> data_;
};
