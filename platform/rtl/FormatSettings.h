#pragma once
// Regional settings, as the class library keeps them: separators, date and
// time formats (in the class library's pattern letters) and the names of
// months and days. The process-wide instance is taken from the process locale
// (LC_ALL, LC_NUMERIC/LC_TIME, LANG) the first time it is asked for; tests
// replace it with SetFormatSettings or a TFormatSettingsScope.

#include <array>

#include "platform/rtl/UnicodeString.h"

class QLocale;

struct TFormatSettings {
  char16_t DecimalSeparator = u'.';
  char16_t ThousandSeparator = u',';
  char16_t DateSeparator = u'/';
  char16_t TimeSeparator = u':';
  char16_t ListSeparator = u',';
  String ShortDateFormat = u"mm/dd/yyyy";
  String LongDateFormat = u"dddd, mmmm d, yyyy";
  String ShortTimeFormat = u"hh:nn";
  String LongTimeFormat = u"hh:nn:ss";
  String TimeAMString = u"AM";
  String TimePMString = u"PM";
  String CurrencyString = u"$";
  // Index 0 is January.
  std::array<String, 12> ShortMonthNames{};
  std::array<String, 12> LongMonthNames{};
  // Index 0 is Sunday, as the class library counts days of the week.
  std::array<String, 7> ShortDayNames{};
  std::array<String, 7> LongDayNames{};
  // Two-digit years fall within this many years of the current one.
  int TwoDigitYearCenturyWindow = 50;

  // English names, '.' decimals, month/day/year: the settings of the C locale.
  static TFormatSettings Invariant();
  // Spain: ',' decimals, '.' thousands, "dd/mm/yyyy", Spanish names.
  static TFormatSettings Spanish();
  // Settings of a Qt locale (its separators, names and date order).
  static TFormatSettings FromLocale(const QLocale& locale);
  // Settings of the process locale as the environment names it.
  static TFormatSettings FromProcessLocale();
};

// The process-wide current settings; taken from the process locale at first use.
TFormatSettings& FormatSettings();
void SetFormatSettings(const TFormatSettings& settings);

// Puts other settings in force for the life of the object, then the old ones back.
class TFormatSettingsScope {
 public:
  explicit TFormatSettingsScope(const TFormatSettings& settings);
  ~TFormatSettingsScope();
  TFormatSettingsScope(const TFormatSettingsScope&) = delete;
  TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

 private:
  TFormatSettings saved_;
};
