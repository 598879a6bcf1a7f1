#pragma once
// The older data layer's SQL query (statement lines, Prepare, Unprepare,
// Prepared, Open, Close, Active), on the same Firebird client as TIBQuery: it
// runs on its Database and that database's default transaction unless given
// one.

#include "platform/data/TIBCustomDataSet.h"

class TQuery : public TIBCustomDataSet {
 public:
  explicit TQuery(TComponent* owner) : TIBCustomDataSet(owner) {}
  const char* ClassName() const override { return "TQuery"; }
};
