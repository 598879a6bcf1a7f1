#pragma once
// A date-and-time column (Firebird TIMESTAMP); the value is the class
// library's TDateTime.

#include "platform/data/TField.h"

class TDateTimeField : public TField {
 public:
  explicit TDateTimeField(TComponent* owner);
  const char* ClassName() const override { return "TDateTimeField"; }

  const UnicodeString& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const UnicodeString& format) { displayFormat_ = format; }
  UnicodeString DisplayText() const override;

 protected:
  TDateTimeField(TComponent* owner, TFieldType type);
  int DefaultDisplayWidth() const override { return 18; }
  AnsiString GetAsAnsiString() const override;
  double GetAsDouble() const override;
  TDateTime GetAsDateTime() const override;
  void SetFromText(const AnsiString& text) override;
  void SetFromDouble(double value) override;
  void SetFromDateTime(TDateTime value) override;
  // The value kept: the whole value, the date part or the time part.
  virtual TDateTime Normalize(TDateTime value) const { return value; }
  // The text of a value when no display format is given.
  virtual UnicodeString DefaultText(TDateTime value) const;

 private:
  UnicodeString displayFormat_;
};
