#pragma once
// Base of the number columns: right-aligned, with the display and edit
// formats (FormatFloat masks) that forms give them.

#include "platform/data/TField.h"

class TNumericField : public TField {
 public:
  const char* ClassName() const override { return "TNumericField"; }

  const UnicodeString& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const UnicodeString& format) { displayFormat_ = format; }
  const UnicodeString& EditFormat() const { return editFormat_; }
  void SetEditFormat(const UnicodeString& format) { editFormat_ = format; }

  UnicodeString DisplayText() const override;

 protected:
  TNumericField(TComponent* owner, TFieldType type);
  bool GetAsBoolean() const override;
  void SetFromBoolean(bool value) override;

 private:
  UnicodeString displayFormat_;
  UnicodeString editFormat_;
};
