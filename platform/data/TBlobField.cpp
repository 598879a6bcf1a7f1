/*
 * Reads and writes a byte column as 8-bit text, with empty text stored as null.
 */
#include "platform/data/TBlobField.h"

TBlobField::TBlobField(TComponent* owner) : TBlobField(owner, TFieldType::ftBlob) {}

TBlobField::TBlobField(TComponent* owner, TFieldType type) : TField(owner, type) {}

AnsiString TBlobField::GetAsAnsiString() const {
  const Variant& v = Raw();
  // A value already held as a string is returned as it stands; anything else is converted.
  if (v.VarType() == TVarType::varString) return v.Text();
  return v.AsAnsiString();
}

void TBlobField::SetFromText(const AnsiString& text) { Store(text.IsEmpty() ? Variant() : Variant(text)); }
