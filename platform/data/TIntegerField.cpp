/*
 * Integer columns keep an int64 Variant and check every write against MinValue and MaxValue, which
 * the subclasses override. Text, double and boolean input all end in SetFromInt64, so one range
 * check covers every way of writing.
 */
#include "platform/data/TIntegerField.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

TIntegerField::TIntegerField(TComponent* owner) : TIntegerField(owner, TFieldType::ftInteger) {}

TIntegerField::TIntegerField(TComponent* owner, TFieldType type) : TNumericField(owner, type) {}

// For TIntegerField the range is that of int: -2147483648 to 2147483647.
std::int64_t TIntegerField::MinValue() const { return std::numeric_limits<int>::min(); }
std::int64_t TIntegerField::MaxValue() const { return std::numeric_limits<int>::max(); }

AnsiString TIntegerField::GetAsAnsiString() const {
  const Variant& v = Raw();
  // A null value reads as empty text here, but as 0 through GetAsInt64 and GetAsDouble.
  if (v.IsNull()) return AnsiString();
  return IntToStrA(v.AsInt64());
}

std::int64_t TIntegerField::GetAsInt64() const { return Raw().AsInt64(); }
double TIntegerField::GetAsDouble() const { return static_cast<double>(Raw().AsInt64()); }

void TIntegerField::SetFromText(const AnsiString& text) {
  const String trimmed = Trim(text.ToUnicode());
  // Blank or all-space text stores null rather than 0.
  if (trimmed.empty()) {
    Store(Variant());
    return;
  }
  // " 42 " stores 42; text that is not a number raises from StrToInt64.
  SetFromInt64(StrToInt64(trimmed));
}

void TIntegerField::SetFromInt64(std::int64_t value) {
  // Writing 40000 into a 16-bit field raises "40000 is not a valid value for field 'X'. The
  // allowed range is -32768 to 32767".
  if (value < MinValue() || value > MaxValue())
    throw EDatabaseError(Str((std::to_string(value) + " is not a valid value for field '").c_str()) + FieldName() +
                         Str(("'. The allowed range is " + std::to_string(MinValue()) + " to " +
                              std::to_string(MaxValue()))
                                 .c_str()));
  Store(Variant(value));
}

void TIntegerField::SetFromDouble(double value) {
  // 9.2e18 lies just inside the int64 range (about 9.22e18), so the cast below cannot overflow;
  // NaN and infinities are rejected too.
  if (!std::isfinite(value) || std::fabs(value) > 9.2e18)
    throw EConvertError(u"Floating point value out of the range of the integer field " + FieldName());
  // nearbyint uses the current rounding mode, which rounds to the nearest value and ties to even
  // by default: 3.7 gives 4, 2.5 gives 2. The result is then range-checked.
  SetFromInt64(static_cast<std::int64_t>(std::nearbyint(value)));
}
