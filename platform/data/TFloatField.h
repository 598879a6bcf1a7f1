#pragma once
// A floating-point column; Firebird's NUMERIC and DECIMAL columns with
// decimals, FLOAT and DOUBLE PRECISION all read as this.

#include "platform/data/TNumericField.h"

class TFloatField : public TNumericField {
 public:
  explicit TFloatField(TComponent* owner);
  const char* ClassName() const override { return "TFloatField"; }

  // Significant digits of the text form (15 by default).
  int Precision() const { return precision_; }
  void SetPrecision(int precision) { precision_ = precision; }
  bool Currency() const { return currency_; }
  void SetCurrency(bool currency) { currency_ = currency; }

 protected:
  int DefaultDisplayWidth() const override { return 10; }
  AnsiString GetAsAnsiString() const override;
  std::int64_t GetAsInt64() const override;
  double GetAsDouble() const override;
  void SetFromText(const AnsiString& text) override;
  void SetFromInt64(std::int64_t value) override;
  void SetFromDouble(double value) override;

 private:
  int precision_ = 15;
  bool currency_ = false;
};
