#pragma once
// The class library's Variant, as far as data sets need it: null, a boolean,
// an integer, a floating-point number, a date-time, or 8-bit (ANSI) text.
// Field values travel as Variants between data sets (copy by name, Value).

#include <cstdint>
#include <variant>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/UnicodeString.h"

enum class TVarType { varNull, varBoolean, varInteger, varDouble, varDate, varString };

class Variant {
 public:
  Variant() = default;
  explicit Variant(bool value) : value_(value) {}
  Variant(int value) : value_(static_cast<std::int64_t>(value)) {}  // NOLINT: as the class library
  Variant(std::int64_t value) : value_(value) {}                     // NOLINT
  Variant(double value) : value_(value) {}                           // NOLINT
  Variant(AnsiString value) : value_(std::move(value)) {}            // NOLINT
  Variant(const char* utf8) : value_(AnsiString(utf8)) {}            // NOLINT
  Variant(const UnicodeString& text) : value_(AnsiString::FromUnicode(text)) {}  // NOLINT
  static Variant FromDateTime(TDateTime value);
  static Variant Null() { return Variant(); }

  TVarType VarType() const;
  bool IsNull() const { return value_.index() == 0; }

  // Conversions as the class library makes them: null reads as 0, false or
  // the empty text; text converts under the regional settings and raises
  // EConvertError when it holds no number (or no date).
  bool AsBoolean() const;
  std::int64_t AsInt64() const;
  int AsInteger() const;
  double AsDouble() const;
  TDateTime AsDateTime() const;
  AnsiString AsAnsiString() const;
  UnicodeString AsString() const;

  // Same kind and same value (two nulls are equal).
  friend bool operator==(const Variant& a, const Variant& b) { return a.value_ == b.value_; }

  // Direct access for code that switches on VarType().
  bool Boolean() const { return std::get<bool>(value_); }
  std::int64_t Integer() const { return std::get<std::int64_t>(value_); }
  double Double() const { return std::get<double>(value_); }
  TDateTime Date() const { return std::get<DateValue>(value_).value; }
  const AnsiString& Text() const { return std::get<AnsiString>(value_); }

 private:
  struct DateValue {
    TDateTime value = 0;
    friend bool operator==(const DateValue&, const DateValue&) = default;
  };
  std::variant<std::monostate, bool, std::int64_t, double, DateValue, AnsiString> value_;
};
