/*
 * A 64-bit integer field: the same storage and conversions as TIntegerField, with the range check
 * opened to all int64 values and a display width of 15.
 */
#pragma once
// A 64-bit integer column.

#include "platform/data/TIntegerField.h"

class TLargeintField : public TIntegerField {
 public:
  explicit TLargeintField(TComponent* owner) : TIntegerField(owner, TFieldType::ftLargeint) {}
  const char* ClassName() const override { return "TLargeintField"; }

 protected:
  int DefaultDisplayWidth() const override { return 15; }
  std::int64_t MinValue() const override;
  std::int64_t MaxValue() const override;
};
