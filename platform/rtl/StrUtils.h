#pragma once
// Small text helpers of the class library.

#include <cstdint>
#include <string_view>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/UnicodeString.h"

// Remove characters of code 0x20 or below (blanks, controls) at the ends.
String Trim(const String& text);
String TrimLeft(const String& text);
String TrimRight(const String& text);
AnsiString Trim(const AnsiString& text);
AnsiString TrimLeft(const AnsiString& text);
AnsiString TrimRight(const AnsiString& text);

String IntToStr(std::int64_t value);
AnsiString IntToStrA(std::int64_t value);

// Decimal digits with optional sign, or hexadecimal "$1F" / "0x1F"; blanks
// around are allowed. A decimal value must lie in the type's range, while
// hexadecimal digits give the type's bits ("$FFFFFFFF" is the int -1). Raise
// EConvertError "'text' is not a valid integer value". The ini files read
// their integers with these.
int StrToInt(const String& text);
int StrToInt(const AnsiString& text);
std::int64_t StrToInt64(const String& text);
bool TryStrToInt(const String& text, int& value);
bool TryStrToInt64(const String& text, std::int64_t& value);
int StrToIntDef(const String& text, int fallback);

// ASCII-only case mapping and comparison ('A'..'Z' / 'a'..'z').
String LowerCase(const String& text);
String UpperCase(const String& text);
AnsiString LowerCase(const AnsiString& text);
AnsiString UpperCase(const AnsiString& text);
bool SameText(std::u16string_view a, std::u16string_view b);
bool SameText(const AnsiString& a, const AnsiString& b);
// <0, 0, >0 as a sorts before, with or after b, ignoring ASCII case.
int CompareText(std::u16string_view a, std::u16string_view b);

// Every (or only the first) occurrence of from replaced by to.
String StringReplace(const String& text, const String& from, const String& to, bool all = true,
                     bool ignoreCase = false);

// UTF-16 from a UTF-8 literal, for building messages.
String Str(const char* utf8);
