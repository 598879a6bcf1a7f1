#pragma once
// A data set's filter expression, parsed once and tested against records.
//
// Grammar (keywords without regard to case):
//   expr    := term { OR term }
//   term    := factor { AND factor }
//   factor  := NOT factor | '(' expr ')' | compare
//   compare := field op literal | literal op field
//   op      := = | <> | < | > | <= | >=
//   field   := name | [name with blanks]
//   literal := 'text with '' doubled' | number
// A literal compares with the field's value in the field's own type: numbers
// as numbers, dates and times read under the regional settings, booleans as
// True/False, text in the order of the process locale (letter case ignored
// with foCaseInsensitive). With partial compare, a text literal ending in '*'
// compared with = or <> stands for every text that begins with what precedes the '*'.
// An empty field equals the empty literal ''. A literal that does not convert
// to the field's type, an unknown field or a malformed expression raises
// EDatabaseError when the filter is applied.

#include <memory>
#include <vector>

#include "platform/rtl/UnicodeString.h"

class TDataSet;
class TField;

class TFilterExpression {
 public:
  // Parses and binds to the fields of `dataSet`.
  TFilterExpression(const UnicodeString& text, const TDataSet& dataSet, bool caseInsensitive,
                    bool partialCompare = true);
  ~TFilterExpression();
  TFilterExpression(const TFilterExpression&) = delete;
  TFilterExpression& operator=(const TFilterExpression&) = delete;

  // True when the data set's current record satisfies the expression.
  bool Matches() const;

  struct Node;

 private:
  std::unique_ptr<Node> root_;
};
