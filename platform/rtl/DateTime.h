#pragma once
// The class library's date-time value: days since 30/12/1899 in the integral
// part, the time of day as a fraction of a day in the fractional part.
//
// FormatDateTime patterns (letters in either case): d dd ddd dddd ddddd
// dddddd, m mm mmm mmmm (minutes when right after an hour), yy yyyy, h hh,
// n nn, s ss, z zzz, t tt, c, am/pm a/p ampm (12-hour clock), '/' the date
// separator, ':' the time separator, '...' and "..." literal text; any other
// character stands as it is.

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/UnicodeString.h"

using TDateTime = double;

// Raise EConvertError for a date or time that does not exist.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& value);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime value);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

TDateTime Now();
TDateTime Date();
TDateTime Time();

String FormatDateTime(const String& format, TDateTime value);
String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& settings);
AnsiString FormatDateTime(const AnsiString& format, TDateTime value);

String DateToStr(TDateTime value);
String TimeToStr(TDateTime value);
// The date, and the time too unless it is midnight.
String DateTimeToStr(TDateTime value);
String DateToStr(TDateTime value, const TFormatSettings& settings);
String TimeToStr(TDateTime value, const TFormatSettings& settings);
String DateTimeToStr(TDateTime value, const TFormatSettings& settings);

// Text to date-time under the regional settings: a date in the order of
// ShortDateFormat with the DateSeparator (year optional, two-digit years in
// the century window), optionally followed by a time h:n[:s[.z]] with an
// optional AM/PM; or a time alone. Raise EConvertError
// "'text' is not a valid date and time" (date / time for the others).
TDateTime StrToDateTime(const String& text);
TDateTime StrToDateTime(const String& text, const TFormatSettings& settings);
bool TryStrToDateTime(const String& text, TDateTime& value);
bool TryStrToDateTime(const String& text, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDate(const String& text);
TDateTime StrToDate(const String& text, const TFormatSettings& settings);
bool TryStrToDate(const String& text, TDateTime& value);
bool TryStrToDate(const String& text, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToTime(const String& text);
TDateTime StrToTime(const String& text, const TFormatSettings& settings);
bool TryStrToTime(const String& text, TDateTime& value);
bool TryStrToTime(const String& text, TDateTime& value, const TFormatSettings& settings);
