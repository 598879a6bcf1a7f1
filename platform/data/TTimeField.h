#pragma once
// A time-of-day column (Firebird TIME): the date part is always 0.

#include "platform/data/TDateTimeField.h"

class TTimeField : public TDateTimeField {
 public:
  explicit TTimeField(TComponent* owner) : TDateTimeField(owner, TFieldType::ftTime) {}
  const char* ClassName() const override { return "TTimeField"; }

 protected:
  int DefaultDisplayWidth() const override { return 10; }
  TDateTime Normalize(TDateTime value) const override;
  UnicodeString DefaultText(TDateTime value) const override;
};
