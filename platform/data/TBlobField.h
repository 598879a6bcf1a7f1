#pragma once
// A column of raw bytes (Firebird BLOB); the bytes read as 8-bit text.

#include "platform/data/TField.h"

class TBlobField : public TField {
 public:
  explicit TBlobField(TComponent* owner);
  const char* ClassName() const override { return "TBlobField"; }

 protected:
  TBlobField(TComponent* owner, TFieldType type);
  AnsiString GetAsAnsiString() const override;
  void SetFromText(const AnsiString& text) override;
};
