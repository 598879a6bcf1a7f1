#pragma once
// Number to text and back, as the class library does it.
//
// FormatFloat masks: up to three sections "positive;negative;zero". In a
// section: '0' a digit or a zero, '#' a digit or nothing, the first '.' the
// decimal separator, ',' anywhere turns on thousands separators, "E+000",
// "E-000" (or 'e') scientific notation, '...' and "..." literal text; any
// other character stands as it is (" €"). Rounding is half away from zero on
// the value's 15 significant digits. A missing or empty negative section uses
// the positive one with a leading '-'; a value that rounds to zero takes the
// zero section (or the positive one, without a sign). An empty mask gives
// FloatToStr's text.

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/UnicodeString.h"

String FormatFloat(const String& format, double value);
String FormatFloat(const String& format, double value, const TFormatSettings& settings);
AnsiString FormatFloat(const AnsiString& format, double value);

// General format with 15 significant digits: fixed notation while the value
// has at most 15 integer digits and is not below 0.00001, else "1.5E20".
String FloatToStr(double value);
String FloatToStr(double value, const TFormatSettings& settings);

// Text to number with the settings' decimal separator: optional blanks around,
// optional sign, digits, optional exponent. No thousands separators.
// Raises EConvertError "'text' is not a valid floating point value".
double StrToFloat(const String& text);
double StrToFloat(const String& text, const TFormatSettings& settings);
double StrToFloat(const AnsiString& text);
bool TryStrToFloat(const String& text, double& value);
bool TryStrToFloat(const String& text, double& value, const TFormatSettings& settings);
double StrToFloatDef(const String& text, double fallback);
