/*
 * A 32-bit integer field whose accepted range comes from the virtual MinValue and MaxValue. The
 * protected constructor lets TSmallintField and TLargeintField pass their own field type and
 * narrow or widen that range.
 */
#pragma once
// A 32-bit integer column.

#include "platform/data/TNumericField.h"

class TIntegerField : public TNumericField {
 public:
  explicit TIntegerField(TComponent* owner);
  const char* ClassName() const override { return "TIntegerField"; }

 protected:
  TIntegerField(TComponent* owner, TFieldType type);
  int DefaultDisplayWidth() const override { return 11; }
  AnsiString GetAsAnsiString() const override;
  std::int64_t GetAsInt64() const override;
  double GetAsDouble() const override;
  void SetFromText(const AnsiString& text) override;
  void SetFromInt64(std::int64_t value) override;
  void SetFromDouble(double value) override;
  // Smallest and largest value the column holds.
  virtual std::int64_t MinValue() const;
  virtual std::int64_t MaxValue() const;
};
