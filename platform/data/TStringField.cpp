/*
 * Text fields store an ANSI string Variant cut to Size. Every typed setter formats its value as
 * text and goes through SetFromText, and the typed getters parse the stored text.
 */
#include "platform/data/TStringField.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StrUtils.h"

// Without a size from the column, a text field holds 20 characters.
TStringField::TStringField(TComponent* owner) : TField(owner, TFieldType::ftString) { TField::SetSize(20); }

AnsiString TStringField::GetAsAnsiString() const {
  const Variant& v = Raw();
  // Stored text is returned as it is; any other stored type is converted.
  if (v.VarType() == TVarType::varString) return v.Text();
  return v.AsAnsiString();
}

// A text read as a number must hold one: the empty text does not.
std::int64_t TStringField::GetAsInt64() const { return StrToInt64(AsString()); }
double TStringField::GetAsDouble() const { return StrToFloat(AsString()); }

bool TStringField::GetAsBoolean() const {
  const AnsiString text = GetAsAnsiString();
  if (text.IsEmpty()) return false;
  // AnsiString indexes from 1, so this is the first character: "Yes", "true" and "1" read true,
  // while "No" and "0" read false.
  const char c = text[1];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y' || c == '1';
}

TDateTime TStringField::GetAsDateTime() const { return StrToDateTime(AsString()); }

void TStringField::SetFromText(const AnsiString& text) {
  // Empty text is an empty (null) value, as in the class library's data sets.
  if (text.IsEmpty()) {
    Store(Variant());
    return;
  }
  // With Size 5, "ABCDEFG" is stored as "ABCDE"; a size of 0 means no limit.
  if (Size() > 0 && text.Length() > Size()) {
    Store(Variant(text.SubString(1, Size())));
    return;
  }
  Store(Variant(text));
}

void TStringField::SetFromInt64(std::int64_t value) { SetFromText(IntToStrA(value)); }
void TStringField::SetFromDouble(double value) { SetFromText(AnsiString::FromUnicode(FloatToStr(value))); }
void TStringField::SetFromBoolean(bool value) { SetFromText(AnsiString(value ? "True" : "False")); }
void TStringField::SetFromDateTime(TDateTime value) {
  SetFromText(AnsiString::FromUnicode(DateTimeToStr(value)));
}
