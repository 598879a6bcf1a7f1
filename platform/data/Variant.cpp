/*
 * A Variant holds null, a boolean, an int64, a double, a date or ANSI text, with null as
 * alternative 0. The As* readers convert between these, and null reads as false, 0 or empty text.
 * A conversion that cannot be made raises EConvertError naming both types.
 */
#include "platform/data/Variant.h"

#include <cmath>
#include <limits>

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StrUtils.h"

namespace {

const char* TypeName(TVarType type) {
  switch (type) {
    case TVarType::varNull: return "Null";
    case TVarType::varBoolean: return "Boolean";
    // Integers are held as int64, so messages name them "Int64".
    case TVarType::varInteger: return "Int64";
    case TVarType::varDouble: return "Double";
    case TVarType::varDate: return "Date";
    case TVarType::varString: return "String";
  }
  return "Unknown";
}

[[noreturn]] void CannotConvert(TVarType from, const char* to) {
  throw EConvertError(Str((std::string("Could not convert variant of type (") + TypeName(from) + ") into type (" +
                           to + ")")
                              .c_str()));
}

}  // namespace

Variant Variant::FromDateTime(TDateTime value) {
  Variant v;
  v.value_ = DateValue{value};
  return v;
}

TVarType Variant::VarType() const {
  // The cases follow the order of the alternatives in value_; any other index reads as null.
  switch (value_.index()) {
    case 1: return TVarType::varBoolean;
    case 2: return TVarType::varInteger;
    case 3: return TVarType::varDouble;
    case 4: return TVarType::varDate;
    case 5: return TVarType::varString;
    default: return TVarType::varNull;
  }
}

bool Variant::AsBoolean() const {
  switch (VarType()) {
    case TVarType::varNull: return false;
    case TVarType::varBoolean: return Boolean();
    case TVarType::varInteger: return Integer() != 0;
    case TVarType::varDouble: return Double() != 0;
    case TVarType::varDate: return Date() != 0;
    // " true " and "FALSE" read as words; other text must be a number, and "0.5" gives true. "abc"
    // raises.
    case TVarType::varString: {
      const String text = Trim(Text().ToUnicode());
      if (SameText(text, u"True")) return true;
      if (SameText(text, u"False")) return false;
      double number = 0;
      if (TryStrToFloat(text, number)) return number != 0;
      CannotConvert(TVarType::varString, "Boolean");
    }
  }
  return false;
}

std::int64_t Variant::AsInt64() const {
  switch (VarType()) {
    case TVarType::varNull: return 0;
    case TVarType::varBoolean: return Boolean() ? 1 : 0;
    case TVarType::varInteger: return Integer();
    case TVarType::varDouble:
    case TVarType::varDate: {
      const double d = VarType() == TVarType::varDouble ? Double() : Date();
      // Uses the same bound as the integer fields; dates are rounded too, so 45000.6 gives 45001.
      if (!std::isfinite(d) || std::fabs(d) > 9.2e18) CannotConvert(VarType(), "Int64");
      return static_cast<std::int64_t>(std::nearbyint(d));
    }
    // The text is not trimmed here, and StrToInt64 raises on anything that is not a number.
    case TVarType::varString: return StrToInt64(Text().ToUnicode());
  }
  return 0;
}

int Variant::AsInteger() const {
  const std::int64_t v = AsInt64();
  // 3000000000 raises "Could not convert variant of type (Int64) into type (Integer)".
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    CannotConvert(VarType(), "Integer");
  return static_cast<int>(v);
}

double Variant::AsDouble() const {
  switch (VarType()) {
    case TVarType::varNull: return 0;
    case TVarType::varBoolean: return Boolean() ? 1 : 0;
    case TVarType::varInteger: return static_cast<double>(Integer());
    case TVarType::varDouble: return Double();
    case TVarType::varDate: return Date();
    case TVarType::varString: return StrToFloat(Text().ToUnicode());
  }
  return 0;
}

TDateTime Variant::AsDateTime() const {
  switch (VarType()) {
    case TVarType::varString: return StrToDateTime(Text().ToUnicode());
    case TVarType::varDate: return Date();
    // Every other type goes through AsDouble, so integer 2 gives day 2 and null gives 0.
    default: return AsDouble();
  }
}

AnsiString Variant::AsAnsiString() const {
  switch (VarType()) {
    case TVarType::varNull: return AnsiString();
    case TVarType::varBoolean: return AnsiString(Boolean() ? "True" : "False");
    case TVarType::varInteger: return IntToStrA(Integer());
    case TVarType::varDouble: return AnsiString::FromUnicode(FloatToStr(Double()));
    case TVarType::varDate: return AnsiString::FromUnicode(DateTimeToStr(Date()));
    case TVarType::varString: return Text();
  }
  return AnsiString();
}

// The Unicode text is the ANSI text converted, so it never holds more than the ANSI form does.
UnicodeString Variant::AsString() const { return AsAnsiString().ToUnicode(); }
