/*
 * Stores a date-time as a Variant in the current record. Every write, from text, double or
 * date-time, passes through Normalize, so a subclass keeps only its part. Text comes from
 * DefaultText, or from FormatDateTime when a display format is set, and a null value shows as
 * empty text.
 */
#include "platform/data/TDateTimeField.h"

#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/StrUtils.h"

TDateTimeField::TDateTimeField(TComponent* owner) : TDateTimeField(owner, TFieldType::ftDateTime) {}

TDateTimeField::TDateTimeField(TComponent* owner, TFieldType type) : TField(owner, type) {}

UnicodeString TDateTimeField::DefaultText(TDateTime value) const { return DateTimeToStr(value); }

UnicodeString TDateTimeField::DisplayText() const {
  if (IsNull()) return UnicodeString();
  if (displayFormat_.empty()) return DefaultText(GetAsDateTime());
  return FormatDateTime(displayFormat_, GetAsDateTime());
}

AnsiString TDateTimeField::GetAsAnsiString() const {
  if (IsNull()) return AnsiString();
  return AnsiString::FromUnicode(DefaultText(GetAsDateTime()));
}

double TDateTimeField::GetAsDouble() const { return GetAsDateTime(); }

TDateTime TDateTimeField::GetAsDateTime() const {
  const Variant& v = Raw();
  // A null value reads as 0.
  if (v.IsNull()) return 0;
  return v.AsDateTime();
}

void TDateTimeField::SetFromText(const AnsiString& text) {
  const String trimmed = Trim(text.ToUnicode());
  // Blank or all-space text stores null instead of going to StrToDateTime.
  if (trimmed.empty()) {
    Store(Variant());
    return;
  }
  SetFromDateTime(StrToDateTime(trimmed));
}

void TDateTimeField::SetFromDouble(double value) { SetFromDateTime(value); }
void TDateTimeField::SetFromDateTime(TDateTime value) { Store(Variant::FromDateTime(Normalize(value))); }
