#pragma once
// The text column of the Firebird data sets.

#include "platform/data/TStringField.h"

class TIBStringField : public TStringField {
 public:
  explicit TIBStringField(TComponent* owner) : TStringField(owner) {}
  const char* ClassName() const override { return "TIBStringField"; }
};
