#pragma once
// A column of text without a size limit (Firebird BLOB SUB_TYPE TEXT).

#include "platform/data/TBlobField.h"

class TMemoField : public TBlobField {
 public:
  explicit TMemoField(TComponent* owner) : TBlobField(owner, TFieldType::ftMemo) {}
  const char* ClassName() const override { return "TMemoField"; }
};
