/*
 * Checks date serials, time-of-day rounding, formatting with masks and settings, and parsing text
 * back into dates. Serial 0 is 30 Dec 1899, days count as whole numbers, and the time is the
 * fraction of a day. Fmt converts UTF-8 masks to Unicode and the result back, so the expectations
 * can stay plain UTF-8.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace {

std::string Fmt(const char* mask, TDateTime value, const TFormatSettings& fs) {
  return UnicodeToUtf8(FormatDateTime(Utf8ToUnicode(mask), value, fs));
}

// Day of week runs from 1 for Sunday to 7 for Saturday. 1900 is no leap year, so 1 Mar 1900 is 2 +
// 31 + 28 = 61.
TEST(DateTime, DaysCountFromTheEpoch) {
  const struct {
    int y, m, d;
    double serial;
    int dayOfWeek;
  } cases[] = {
      {1899, 12, 30, 0, 7}, {1899, 12, 31, 1, 1},   {1900, 1, 1, 2, 2},     {1900, 3, 1, 61, 5},
      {2000, 2, 29, 36585, 3}, {2024, 12, 31, 45657, 3}, {1899, 12, 29, -1, 6}, {1, 1, 1, -693593, 2},
      {9999, 12, 31, 2958465, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    int y = 0, m = 0, d = 0;
    DecodeDate(c.serial, y, m, d);
    EXPECT_EQ((std::array{y, m, d}), (std::array{c.y, c.m, c.d})) << c.serial;
    EXPECT_EQ(DayOfWeek(c.serial), c.dayOfWeek) << c.serial;
  }
}

TEST(DateTime, InvalidDatesAndTimesAreRefused) {
  TDateTime v = 0;
  // Years must be in 1..9999, and 1900 has no 29 February.
  for (auto [y, m, d] : {std::array{2023, 2, 29}, {2024, 2, 30}, {2024, 13, 1}, {2024, 0, 1}, {2024, 4, 31},
                         {0, 1, 1}, {10000, 1, 1}, {1900, 2, 29}})
    EXPECT_FALSE(TryEncodeDate(y, m, d, v)) << y << "-" << m << "-" << d;
  EXPECT_TRUE(TryEncodeDate(2024, 2, 29, v));
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  // Each time part must stay below its limit: 24 hours, 60 minutes, 1000 milliseconds.
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(DateTime, TimeOfDayRoundsToTheMillisecond) {
  int h = 0, n = 0, s = 0, ms = 0;
  DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, ms);
  EXPECT_EQ((std::array{h, n, s, ms}), (std::array{23, 59, 59, 999}));
  DecodeTime(0.5, h, n, s, ms);
  EXPECT_EQ((std::array{h, n, s, ms}), (std::array{12, 0, 0, 0}));
  // Just below midnight rounds up to the next day, not to 24:00.
  const TDateTime nearly = 45657 + (86400000.0 - 0.2) / 86400000.0;
  EXPECT_EQ(Fmt("dd/mm/yyyy hh:nn:ss.zzz", nearly, TFormatSettings::Spanish()), "01/01/2025 00:00:00.000");
  // Before the epoch the fraction still counts forward from that day's midnight.
  EXPECT_EQ(Fmt("dd/mm/yyyy hh:nn", -1.25, TFormatSettings::Spanish()), "29/12/1899 06:00");
}

TEST(FormatDateTime, Patterns) {
  const TFormatSettings es = TFormatSettings::Spanish();
  // 31 Dec 2024 09:05:07.045, a Tuesday.
  const TDateTime v = EncodeDate(2024, 12, 31) + EncodeTime(9, 5, 7, 45);
  const TDateTime evening = EncodeDate(2024, 3, 3) + EncodeTime(21, 0, 0, 0);
  const TDateTime afterMidnight = EncodeDate(2024, 3, 3) + EncodeTime(0, 30, 0, 0);
  // Rules shown by the cases: 'm' is a minute only right after an hour; quoted text is literal;
  // 'c' and an empty mask give the short date plus the time, and the time is dropped at midnight;
  // other characters pass through unchanged.
  const struct {
    const char* mask;
    TDateTime value;
    const char* expected;
  } cases[] = {
      {"dd/mm/yyyy hh:nn:ss", v, "31/12/2024 09:05:07"},
      {"dddd, dd/mm/yyyy", v, "martes, 31/12/2024"},
      {"DD/MM/YYYY", v, "31/12/2024"},
      {"d/m/yy", evening, "3/3/24"},
      {"ddd d mmm mmmm", v, "mar 31 dic diciembre"},
      {"hh:mm", v, "09:05"},           // m right after an hour is the minute
      {"hh:nn mm", v, "09:05 12"},     // but not after something else
      {"h:n:s.zzz", v, "9:5:7.045"},
      {"z", v, "45"},
      {"hh:nn am/pm", v, "09:05 am"},
      {"h AM/PM", evening, "9 PM"},
      {"h:nn a/p", afterMidnight, "12:30 a"},
      {"h ampm", evening, "9 p. m."},
      {"'Fecha:' dd", v, "Fecha: 31"},
      {"\"d/m\" d", v, "d/m 31"},
      {"yyyymmdd", v, "20241231"},
      {"c", v, "31/12/2024 9:05:07"},
      {"c", EncodeDate(2024, 12, 31), "31/12/2024"},
      {"ddddd", v, "31/12/2024"},
      {"dddddd", v, "martes, 31 de diciembre de 2024"},
      {"t", v, "9:05"},
      {"tt", v, "9:05:07"},
      {"", v, "31/12/2024 9:05:07"},
      {"dd.mm.yyyy [x]", v, "31.12.2024 [x]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fmt(c.mask, c.value, es), c.expected) << c.mask;
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings) {
  TFormatSettings fs = TFormatSettings::Spanish();
  fs.DateSeparator = u'-';
  fs.TimeSeparator = u'.';
  const TDateTime v = EncodeDate(2024, 12, 31) + EncodeTime(9, 5, 7, 0);
  EXPECT_EQ(Fmt("dd/mm/yyyy hh:nn:ss", v, fs), "31-12-2024 09.05.07");
  // The scope sets the global settings that the overloads without a settings argument use;
  // invariant settings give English names and month-first dates.
  TFormatSettingsScope scope(TFormatSettings::Invariant());
  EXPECT_EQ(FormatDateTime(u"dddd mmmm", v), u"Tuesday December");
  EXPECT_EQ(DateToStr(v), u"12/31/2024");
}

TEST(StrToDateTime, ReadsTheRegionalOrder) {
  const TFormatSettings es = TFormatSettings::Spanish();
  TFormatSettings us = TFormatSettings::Invariant();
  TFormatSettings iso = TFormatSettings::Invariant();
  iso.ShortDateFormat = u"yyyy-mm-dd";
  iso.DateSeparator = u'-';
  const TDateTime d = EncodeDate(2024, 12, 31);
  // The cases accept spaces around parts, a comma before fractions, and AM/PM marks where 12 AM is
  // midnight. Two-digit years fall in the window (24 is 2024, 80 is 1980), four digits are kept as
  // written (0024 is year 24), and a time alone lands on day 0.
  const struct {
    const TFormatSettings* fs;
    const char16_t* text;
    TDateTime expected;
  } cases[] = {
      {&es, u"31/12/2024", d},
      {&es, u" 31 / 12 / 2024 ", d},
      {&es, u"1/2/2024", EncodeDate(2024, 2, 1)},
      {&es, u"31/12/2024 10:30", d + EncodeTime(10, 30, 0, 0)},
      {&es, u"31/12/2024 10:30:15", d + EncodeTime(10, 30, 15, 0)},
      {&es, u"31/12/2024 10:30:15,5", d + EncodeTime(10, 30, 15, 500)},
      {&es, u"31/12/2024 10:30 PM", d + EncodeTime(22, 30, 0, 0)},
      {&es, u"31/12/2024 12:00 AM", d},
      {&es, u"31/12/2024 9 p. m.", d + EncodeTime(21, 0, 0, 0)},
      {&es, u"31/12/24", d},
      {&es, u"31/12/80", EncodeDate(1980, 12, 31)},
      {&es, u"31/12/0024", EncodeDate(24, 12, 31)},
      {&es, u"10:30", EncodeTime(10, 30, 0, 0)},
      {&us, u"12/31/2024", d},
      {&iso, u"2024-12-31 23:59:59", d + EncodeTime(23, 59, 59, 0)},
  };
  for (const auto& c : cases) {
    // Seeded with -1 so that a success without writing the value fails the check.
    TDateTime v = -1;
    EXPECT_TRUE(TryStrToDateTime(c.text, v, *c.fs)) << UnicodeToUtf8(c.text);
    EXPECT_NEAR(v, c.expected, 1e-9) << UnicodeToUtf8(c.text);
  }
}

TEST(StrToDateTime, TwoDigitYearsFallInTheCenturyWindow) {
  TFormatSettings es = TFormatSettings::Spanish();
  int thisYear = 0, m = 0, d = 0;
  // The expectations depend on the current year from the clock.
  DecodeDate(Date(), thisYear, m, d);
  int y = 0;
  DecodeDate(StrToDate(u"1/1/00", es), y, m, d);
  EXPECT_TRUE(y > thisYear - 50 - 1 && y <= thisYear + 50) << y;
  es.TwoDigitYearCenturyWindow = 0;
  DecodeDate(StrToDate(u"1/1/00", es), y, m, d);
  // With the window at 0, "00" is the current century: in 2025 it becomes 2000.
  EXPECT_EQ(y, thisYear / 100 * 100);
  // Day comes first under the Spanish order, so "5/6" is 5 June.
  DecodeDate(StrToDate(u"5/6", es), y, m, d);  // no year: this year
  EXPECT_EQ((std::array{y, m, d}), (std::array{thisYear, 6, 5}));
}

TEST(StrToDateTime, RefusesWhatIsNoDate) {
  const TFormatSettings es = TFormatSettings::Spanish();
  // The cases include impossible dates, month-first or ISO order, trailing text, an hour without
  // minutes, 13 PM, a five-digit year, a wrong separator, an extra part and a missing space.
  for (const char16_t* text :
       {u"", u"   ", u"31/02/2024", u"32/01/2024", u"12/31/2024", u"2024-12-31", u"31/12/2024 25:00",
        u"31/12/2024 10:60", u"31/12/2024 abc", u"31/12/2024 10", u"31/12/2024 13:00 PM", u"31/12/20245",
        u"31-12-2024", u"31/12/2024/1", u"abc", u"10:30:", u"31/12/202410:30"}) {
    // The 7 shows that a refused text leaves the output unchanged.
    TDateTime v = 7;
    EXPECT_FALSE(TryStrToDateTime(text, v, es)) << UnicodeToUtf8(text);
    EXPECT_EQ(v, 7);
  }
  try {
    StrToDateTime(u"31/02/2024", es);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, u"'31/02/2024' is not a valid date and time");
  }
  EXPECT_THROW(StrToDate(u"31/12/2024 10:00", es), EConvertError);
  EXPECT_THROW(StrToTime(u"31/12/2024", es), EConvertError);
}

// Each writer's output parses back to the same value, within 1e-9 of a day.
TEST(StrToDateTime, ReadsBackWhatFormatDateTimeWrites) {
  const TFormatSettings es = TFormatSettings::Spanish();
  const TDateTime v = EncodeDate(2031, 7, 4) + EncodeTime(18, 45, 12, 0);
  EXPECT_NEAR(StrToDateTime(DateTimeToStr(v, es), es), v, 1e-9);
  EXPECT_NEAR(StrToDate(DateToStr(v, es), es), std::trunc(v), 1e-9);
  EXPECT_NEAR(StrToTime(TimeToStr(v, es), es), v - std::trunc(v), 1e-9);
}

TEST(DateTime, NowIsTodayAndMovesOn) {
  const TDateTime a = Now();
  EXPECT_EQ(std::trunc(a), Date());
  EXPECT_GT(a, EncodeDate(2020, 1, 1));
  EXPECT_GE(Now(), a);
  EXPECT_GE(Time(), 0.0);
  EXPECT_LT(Time(), 1.0);
}

}  // namespace
