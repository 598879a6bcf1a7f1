/*
 * Numbers are right-aligned from construction. A null value shows empty text, a set DisplayFormat
 * goes through FormatFloat, and booleans map to 1 and 0.
 */
#include "platform/data/TNumericField.h"

#include "platform/rtl/FormatFloat.h"

TNumericField::TNumericField(TComponent* owner, TFieldType type) : TField(owner, type) {
  SetAlignment(TAlignment::taRightJustify);
}

UnicodeString TNumericField::DisplayText() const {
  if (IsNull()) return UnicodeString();
  if (displayFormat_.empty()) return AsString();
  return FormatFloat(displayFormat_, AsFloat());
}

bool TNumericField::GetAsBoolean() const { return GetAsDouble() != 0; }
void TNumericField::SetFromBoolean(bool value) { SetFromInt64(value ? 1 : 0); }
