#pragma once
// Case mapping by the process locale (the class library's AnsiLowerCase /
// AnsiUpperCase), as opposed to StrUtils' LowerCase / UpperCase, which touch
// only 'A'..'Z'. Every character maps to exactly one character, so positions
// stay where they were; in ANSI text a character whose other case the code
// page lacks stays as it is.

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/UnicodeString.h"

String LocaleLowerCase(const String& text);
String LocaleUpperCase(const String& text);
AnsiString AnsiLowerCase(const AnsiString& text);
AnsiString AnsiUpperCase(const AnsiString& text);
// Case-insensitive comparisons by the same mapping.
bool AnsiSameText(const String& a, const String& b);
bool AnsiSameText(const AnsiString& a, const AnsiString& b);
