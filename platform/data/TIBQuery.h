#pragma once
// The Firebird query of the forms (statement lines, open, close).

#include "platform/data/TIBCustomDataSet.h"

class TIBQuery : public TIBCustomDataSet {
 public:
  explicit TIBQuery(TComponent* owner) : TIBCustomDataSet(owner) {}
  const char* ClassName() const override { return "TIBQuery"; }
};
