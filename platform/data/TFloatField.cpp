/*
 * Holds a floating-point column's value as a double Variant, with null as the empty value. Blank
 * text clears the value and integer input is widened to double. Integer reads round to the nearest
 * integer and reject values that are not finite or too large for 64 bits.
 */
#include "platform/data/TFloatField.h"

#include <cmath>

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StrUtils.h"

TFloatField::TFloatField(TComponent* owner) : TNumericField(owner, TFieldType::ftFloat) {}

AnsiString TFloatField::GetAsAnsiString() const {
  const Variant& v = Raw();
  // A null value gives empty text rather than 0.
  if (v.IsNull()) return AnsiString();
  return AnsiString::FromUnicode(FloatToStr(v.AsDouble()));
}

std::int64_t TFloatField::GetAsInt64() const {
  const double d = Raw().AsDouble();
  // 9.2e18 stays below the int64 limit of about 9.22e18, so the cast that follows cannot overflow.
  // NaN and infinities are rejected here too.
  if (!std::isfinite(d) || std::fabs(d) > 9.2e18) throw EConvertError(u"Floating point value out of integer range");
  // Under the default rounding mode, halves round to even: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<std::int64_t>(std::nearbyint(d));
}

double TFloatField::GetAsDouble() const { return Raw().AsDouble(); }

void TFloatField::SetFromText(const AnsiString& text) {
  // Leading and trailing blanks are removed, so text of blanks alone stores null.
  const String trimmed = Trim(text.ToUnicode());
  if (trimmed.empty()) {
    Store(Variant());
    return;
  }
  SetFromDouble(StrToFloat(trimmed));
}

void TFloatField::SetFromInt64(std::int64_t value) { SetFromDouble(static_cast<double>(value)); }
void TFloatField::SetFromDouble(double value) { Store(Variant(value)); }
