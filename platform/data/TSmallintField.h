/*
 * A 16-bit integer field: TIntegerField's checks with the range narrowed to -32768..32767, so
 * SetFromInt64 rejects anything outside it.
 */
#pragma once
// A 16-bit integer column.

#include "platform/data/TIntegerField.h"

class TSmallintField : public TIntegerField {
 public:
  explicit TSmallintField(TComponent* owner) : TIntegerField(owner, TFieldType::ftSmallint) {}
  const char* ClassName() const override { return "TSmallintField"; }

 protected:
  int DefaultDisplayWidth() const override { return 6; }
  std::int64_t MinValue() const override { return -32768; }
  std::int64_t MaxValue() const override { return 32767; }
};
