#pragma once
// A date column (Firebird DATE): the time of day is always midnight.

#include "platform/data/TDateTimeField.h"

class TDateField : public TDateTimeField {
 public:
  explicit TDateField(TComponent* owner) : TDateTimeField(owner, TFieldType::ftDate) {}
  const char* ClassName() const override { return "TDateField"; }

 protected:
  int DefaultDisplayWidth() const override { return 10; }
  TDateTime Normalize(TDateTime value) const override;
  UnicodeString DefaultText(TDateTime value) const override;
};
