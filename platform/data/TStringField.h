#pragma once
// A text column of 8-bit (ANSI) characters with a size; a longer text
// written into it is stored cut to its size.

#include "platform/data/TField.h"

class TStringField : public TField {
 public:
  explicit TStringField(TComponent* owner);
  const char* ClassName() const override { return "TStringField"; }

  // Fixed-length (CHAR) columns come back without their trailing blanks.
  bool FixedChar() const { return fixedChar_; }
  void SetFixedChar(bool fixedChar) { fixedChar_ = fixedChar; }

 protected:
  int DefaultDisplayWidth() const override { return Size() > 0 ? Size() : 20; }
  AnsiString GetAsAnsiString() const override;
  std::int64_t GetAsInt64() const override;
  double GetAsDouble() const override;
  bool GetAsBoolean() const override;
  TDateTime GetAsDateTime() const override;
  void SetFromText(const AnsiString& text) override;
  void SetFromInt64(std::int64_t value) override;
  void SetFromDouble(double value) override;
  void SetFromBoolean(bool value) override;
  void SetFromDateTime(TDateTime value) override;

 private:
  bool fixedChar_ = false;
};
