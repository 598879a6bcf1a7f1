#pragma once
// A true/false column (Firebird BOOLEAN). Reads as "True" or "False" as text.

#include "platform/data/TField.h"

class TBooleanField : public TField {
 public:
  explicit TBooleanField(TComponent* owner);
  const char* ClassName() const override { return "TBooleanField"; }

 protected:
  int DefaultDisplayWidth() const override { return 5; }
  AnsiString GetAsAnsiString() const override;
  bool GetAsBoolean() const override;
  std::int64_t GetAsInt64() const override;
  void SetFromText(const AnsiString& text) override;
  void SetFromBoolean(bool value) override;
  void SetFromInt64(std::int64_t value) override;
};
