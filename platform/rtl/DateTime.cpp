/*
 * Converts between TDateTime, a double counting days from 30/12/1899 with the time of day as its
 * fraction, and calendar fields and text. Encoding goes through DaysFromCivil and kEpochShift.
 * Decoding goes through Split, CivilFromDays and Decode into a Fields record, which FormatInto
 * walks along a format string, expanding formats named in the settings recursively. Parsing runs a
 * Scanner over the text: ScanDate reads numbers in the order the short date format shows, ScanTime
 * reads a clock time with optional AM/PM, and the public parsers require the scanner to reach the
 * end.
 */
#include "platform/rtl/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/rtl/Exception.h"

namespace {

// Milliseconds per day, the scale between a TDateTime fraction and the clock fields.
constexpr long long kMsPerDay = 86400000LL;

// Days from 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Counts years from March so the leap day falls at the end of a year; each era is a 400-year
  // cycle of 146097 days, which keeps the division exact for negative years too.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil: splits a day count from 1970-01-01 into year, month and day by the
// same March-based 400-year cycles.
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// Day count of the TDateTime epoch relative to 1970-01-01; subtracting it turns a civil day count
// into a TDateTime day number, so 1970-01-01 encodes as 25569.
const long long kEpochShift = DaysFromCivil(1899, 12, 30);

// Day number and milliseconds of the day. A negative value counts its days
// back from the epoch and its fraction forward within that day.
void Split(TDateTime value, long long& days, long long& ms) {
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) value = 0;  // beyond year 9999: nothing sensible
  if (value >= 0) {
    // Rounds to whole milliseconds before splitting: 1.5 gives 129600000 ms, which is day 1 at
    // 43200000 ms, 12:00. A value a hair below midnight rounds into the next day.
    const long long total = std::llround(value * kMsPerDay);
    days = total / kMsPerDay;
    ms = total % kMsPerDay;
  } else {
    // -1.25 gives day -1 and 0.25 of a day forward, 06:00, the reverse of Compose.
    const double whole = std::trunc(value);
    days = static_cast<long long>(whole);
    // Capped below a full day so rounding cannot produce 24:00.
    ms = std::min(std::llround(std::fabs(value - whole) * kMsPerDay), kMsPerDay - 1);
  }
}

// A negative date carries its time as a larger magnitude, so the time is subtracted: day -1 with
// 0.25 gives -1.25.
TDateTime Compose(TDateTime date, TDateTime time) { return date >= 0 ? date + time : date - time; }

// ---- formatting ----

struct Fields {
  // The defaults describe the epoch itself, a Saturday, which is day 7 when Sunday is 1.
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, msec = 0, dow = 7;
  long long ms = 0;
};

Fields Decode(TDateTime value) {
  Fields f;
  long long days = 0;
  Split(value, days, f.ms);
  // days is relative to the epoch; kEpochShift moves it to 1970-based for CivilFromDays. The
  // weekday below uses the epoch-relative count, so day 1 gives (1 + 13) % 7 + 1 = 1, Sunday.
  CivilFromDays(days + kEpochShift, f.year, f.month, f.day);
  f.hour = static_cast<int>(f.ms / 3600000);
  f.minute = static_cast<int>(f.ms / 60000 % 60);
  f.second = static_cast<int>(f.ms / 1000 % 60);
  f.msec = static_cast<int>(f.ms % 1000);
  // 30/12/1899 was a Saturday.
  f.dow = static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
  return f;
}

// Zero-pads the magnitude to width and puts the sign first: Num(5, 2) is "05" and Num(-5, 2) is
// "-05"; a longer number is never cut.
String Num(int v, int width) {
  String s;
  const std::string digits = std::to_string(v < 0 ? -v : v);
  if (v < 0) s += u'-';
  for (int i = static_cast<int>(digits.size()); i < width; ++i) s += u'0';
  for (char c : digits) s += static_cast<char16_t>(c);
  return s;
}

// Lowers ASCII letters only, which covers every format letter tested here.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool StartsWithNoCase(const String& f, size_t i, const char16_t* word) {
  for (size_t k = 0; word[k]; ++k)
    if (i + k >= f.size() || Lower(f[i + k]) != word[k]) return false;
  return true;
}

// Any AM/PM specifier outside quotes switches every h in the format to 12-hour form, even an h
// that comes before it.
bool UsesTwelveHours(const String& f) {
  char16_t quote = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    if (quote) {
      if (f[i] == quote) quote = 0;
      continue;
    }
    if (f[i] == u'\'' || f[i] == u'"') quote = f[i];
    else if (StartsWithNoCase(f, i, u"am/pm") || StartsWithNoCase(f, i, u"a/p") || StartsWithNoCase(f, i, u"ampm"))
      return true;
  }
  return false;
}

void FormatInto(String& out, const String& f, const Fields& v, const TFormatSettings& fs, int depth) {
  if (depth > 3) return;  // a format that names itself through the settings
  const bool twelve = UsesTwelveHours(f);
  bool afterHour = false;
  for (size_t i = 0; i < f.size();) {
    const char16_t c = f[i];
    const char16_t lc = Lower(c);
    // Quoted text is copied without its quotes; an unclosed quote runs to the end of the format.
    if (c == u'\'' || c == u'"') {
      size_t j = f.find(c, i + 1);
      if (j == String::npos) j = f.size();
      out += f.substr(i + 1, j - i - 1);
      i = j + 1;
      continue;
    }
    if (lc == u'a') {
      if (StartsWithNoCase(f, i, u"am/pm")) {
        // Only a capital first letter gives capitals: "Am/pm" gives AM, while "am/PM" gives am.
        const bool upper = f[i] == u'A';
        out += v.hour < 12 ? (upper ? u"AM" : u"am") : (upper ? u"PM" : u"pm");
        i += 5;
      } else if (StartsWithNoCase(f, i, u"a/p")) {
        const bool upper = f[i] == u'A';
        out += v.hour < 12 ? (upper ? u'A' : u'a') : (upper ? u'P' : u'p');
        i += 3;
      } else if (StartsWithNoCase(f, i, u"ampm")) {
        out += v.hour < 12 ? fs.TimeAMString : fs.TimePMString;
        i += 4;
      } else {
        out += c;
        ++i;
      }
      continue;
    }
    // A specifier is a run of one letter in either case, and the run length picks the form: "dd"
    // is a two-digit day and "dddd" the long day name.
    size_t run = 1;
    while (i + run < f.size() && Lower(f[i + run]) == lc) ++run;
    bool specifier = true;
    switch (lc) {
      case u'd':
        // Day names are indexed by dow - 1, so the name arrays start with Sunday. Five d's insert
        // the short date format and six or more the long one, each one level deeper.
        if (run == 1) out += Num(v.day, 1);
        else if (run == 2) out += Num(v.day, 2);
        else if (run == 3) out += fs.ShortDayNames[static_cast<size_t>(v.dow - 1)];
        else if (run == 4) out += fs.LongDayNames[static_cast<size_t>(v.dow - 1)];
        else if (run == 5) FormatInto(out, fs.ShortDateFormat, v, fs, depth + 1);
        else FormatInto(out, fs.LongDateFormat, v, fs, depth + 1);
        break;
      case u'm':
        // An m run right after an h specifier means minutes, so "h:mm" shows minutes while "d/mm"
        // shows the month.
        if (afterHour) out += Num(v.minute, run >= 2 ? 2 : 1);
        else if (run == 1) out += Num(v.month, 1);
        else if (run == 2) out += Num(v.month, 2);
        else if (run == 3) out += fs.ShortMonthNames[static_cast<size_t>(v.month - 1)];
        else out += fs.LongMonthNames[static_cast<size_t>(v.month - 1)];
        break;
      // Two or fewer y's give the last two digits, zero-padded; longer runs give at least four.
      case u'y': out += run <= 2 ? Num(v.year % 100, 2) : Num(v.year, 4); break;
      case u'h': {
        int h = v.hour;
        // Hour 0 shows as 12 and hour 13 as 1.
        if (twelve) h = h % 12 == 0 ? 12 : h % 12;
        out += Num(h, run >= 2 ? 2 : 1);
        break;
      }
      case u'n': out += Num(v.minute, run >= 2 ? 2 : 1); break;
      case u's': out += Num(v.second, run >= 2 ? 2 : 1); break;
      case u'z': out += Num(v.msec, run >= 3 ? 3 : 1); break;
      // One t gives the short time format, and any longer run the long one.
      case u't': FormatInto(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, v, fs, depth + 1); break;
      case u'c':
        FormatInto(out, fs.ShortDateFormat, v, fs, depth + 1);
        // A value at exactly midnight shows the date alone.
        if (v.ms != 0) {
          out += u' ';
          FormatInto(out, fs.LongTimeFormat, v, fs, depth + 1);
        }
        break;
      default:
        // Any other character is a literal; the date and time separators come from the settings.
        specifier = false;
        if (c == u'/') out += fs.DateSeparator;
        else if (c == u':') out += fs.TimeSeparator;
        else out += c;
        i += 1;
        continue;
    }
    // Only specifiers update afterHour, so literals, AM/PM and quoted text between h and m still
    // leave m meaning minutes.
    if (specifier) afterHour = lc == u'h';
    i += run;
  }
}

// ---- parsing ----

struct Scanner {
  const String& s;
  size_t i = 0;

  // Only spaces count as blanks; every reading method skips them first.
  void Blanks() {
    while (i < s.size() && s[i] == u' ') ++i;
  }
  bool End() {
    Blanks();
    return i >= s.size();
  }
  // Up to 4 digits; `len` gets how many were read.
  bool Number(int& value, int& len) {
    Blanks();
    value = 0;
    len = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && len < 4) {
      value = value * 10 + (s[i++] - u'0');
      ++len;
    }
    // A fifth digit makes the number invalid instead of being read as the next field.
    if (len > 0 && i < s.size() && s[i] >= u'0' && s[i] <= u'9') return false;
    return len > 0;
  }
  bool Char(char16_t c) {
    Blanks();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool WordNoCase(const String& word) {
    Blanks();
    // An empty word never matches, so empty AM/PM strings in the settings are passed over.
    if (word.empty() || i + word.size() > s.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
      if (Lower(s[i + k]) != Lower(word[k])) return false;
    i += word.size();
    return true;
  }
};

enum class Order { DMY, MDY, YMD };

// Finds the first d, m and y outside quotes. y first means YMD; otherwise m before d means MDY,
// and anything else, including a format with none of the three, is DMY.
Order DateOrder(const String& f) {
  size_t d = String::npos, m = String::npos, y = String::npos;
  char16_t quote = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    const char16_t c = f[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'\'' || c == u'"') quote = c;
    const char16_t lc = Lower(c);
    if (lc == u'd' && d == String::npos) d = i;
    if (lc == u'm' && m == String::npos) m = i;
    if (lc == u'y' && y == String::npos) y = i;
  }
  if (y < m && y < d) return Order::YMD;
  if (m < d) return Order::MDY;
  return Order::DMY;
}

int CurrentYear() {
  int y = 0, m = 0, d = 0;
  DecodeDate(Date(), y, m, d);
  return y;
}

bool ScanDate(Scanner& sc, const TFormatSettings& fs, TDateTime& value) {
  int n[3] = {0, 0, 0}, len[3] = {0, 0, 0};
  // Two numbers around a separator are required; a third number is optional.
  if (!sc.Number(n[0], len[0]) || !sc.Char(fs.DateSeparator) || !sc.Number(n[1], len[1])) return false;
  int count = 2;
  const size_t save = sc.i;
  if (sc.Char(fs.DateSeparator)) {
    if (!sc.Number(n[2], len[2])) return false;
    count = 3;
  } else {
    // Char skipped blanks before failing; this puts the scanner back just after the second number.
    sc.i = save;
  }
  int y = 0, m = 0, d = 0, yearLen = 4;
  const Order order = DateOrder(fs.ShortDateFormat);
  if (count == 2) {
    // Without a year, the current one is used, and a YMD format is read as month then day.
    y = CurrentYear();
    if (order == Order::DMY) {
      d = n[0];
      m = n[1];
    } else {
      m = n[0];
      d = n[1];
    }
  } else if (order == Order::DMY) {
    d = n[0], m = n[1], y = n[2], yearLen = len[2];
  } else if (order == Order::MDY) {
    m = n[0], d = n[1], y = n[2], yearLen = len[2];
  } else {
    y = n[0], m = n[1], d = n[2], yearLen = len[0];
  }
  // Only a year written with one or two digits is windowed; "0005" stays year 5.
  if (count == 3 && y <= 99 && yearLen <= 2) {
    // With a pivot of 1974, 05 becomes 1905, which lies below the pivot and so moves to 2005. A
    // window of 0 keeps the current century.
    int pivot = CurrentYear() - fs.TwoDigitYearCenturyWindow;
    y += pivot / 100 * 100;
    if (fs.TwoDigitYearCenturyWindow > 0 && y < pivot) y += 100;
  }
  // Month and day ranges are checked here, so 31/02 fails.
  return TryEncodeDate(y, m, d, value);
}

bool ScanTime(Scanner& sc, const TFormatSettings& fs, TDateTime& value) {
  auto ampm = [&](int& half) {
    // Matches the settings' strings or the literal AM and PM, in any case, either before the
    // numbers or after them.
    if (sc.WordNoCase(fs.TimeAMString) || sc.WordNoCase(u"AM")) half = 0;
    else if (sc.WordNoCase(fs.TimePMString) || sc.WordNoCase(u"PM")) half = 1;
    return half >= 0;
  };
  int half = -1;
  ampm(half);
  int h = 0, n = 0, s = 0, ms = 0, len = 0;
  if (!sc.Number(h, len)) return false;
  bool hasMinutes = false;
  if (sc.Char(fs.TimeSeparator)) {
    if (!sc.Number(n, len)) return false;
    hasMinutes = true;
    if (sc.Char(fs.TimeSeparator)) {
      if (!sc.Number(s, len)) return false;
      // The decimal separator must follow the seconds directly, with no blanks in between.
      if (sc.i < sc.s.size() && sc.s[sc.i] == fs.DecimalSeparator) {
        ++sc.i;
        int digits = 0;
        while (sc.i < sc.s.size() && sc.s[sc.i] >= u'0' && sc.s[sc.i] <= u'9') {
          // Digits past the third are read and dropped, and fewer digits are scaled up: ".5" gives
          // 500 ms.
          if (digits < 3) ms = ms * 10 + (sc.s[sc.i] - u'0');
          ++digits;
          ++sc.i;
        }
        if (digits == 0) return false;
        for (int k = digits; k < 3; ++k) ms *= 10;
      }
    }
  }
  if (half < 0) ampm(half);
  if (half >= 0) {
    // With AM/PM the hour must be 1..12; 12 AM maps to 0, 12 PM stays 12 and 1 PM becomes 13.
    if (h < 1 || h > 12) return false;
    h = h % 12 + (half == 1 ? 12 : 0);
  } else if (!hasMinutes) {
    return false;
  }
  return TryEncodeTime(h, n, s, ms, value);
}

// Throws EConvertError with the text quoted, as in "'x' is not a valid date".
[[noreturn]] void Invalid(const String& text, const char16_t* what) {
  throw EConvertError(u"'" + text + u"' is not a valid " + what);
}

}  // namespace

// Under the Gregorian rule 1900 is not a leap year and 2000 is.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // An invalid month gives 0, which fails every day check.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
  // Accepts years 1..9999 only; the day is checked against the month's length, leap years
  // included.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  value = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochShift);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& value) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    return false;
  // A time alone, as a fraction of a day: 12:00:00.000 gives 0.5.
  value = static_cast<double>(hour * 3600000LL + minute * 60000LL + second * 1000LL + msec) / kMsPerDay;
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime v = 0;
  // Same checks as TryEncodeDate, reported by exception instead.
  if (!TryEncodeDate(year, month, day, v)) throw EConvertError("Invalid argument to date encode");
  return v;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime v = 0;
  if (!TryEncodeTime(hour, minute, second, msec, v)) throw EConvertError("Invalid argument to time encode");
  return v;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  const Fields f = Decode(value);
  year = f.year;
  month = f.month;
  day = f.day;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  const Fields f = Decode(value);
  hour = f.hour;
  minute = f.minute;
  second = f.second;
  msec = f.msec;
}

int DayOfWeek(TDateTime value) { return Decode(value).dow; }

TDateTime Now() {
  // Local date and time come from one system clock reading, and the milliseconds come from that
  // same reading.
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // Seconds are capped at 59 because struct tm allows 60, which EncodeTime would reject; a
  // negative millisecond remainder, from a clock before 1970, is taken as 0.
  return Compose(EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                 EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(ms < 0 ? 0 : ms)));
}

// Truncation toward zero drops the time of day.
TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() {
  const TDateTime now = Now();
  // Only the fraction of the day remains.
  return now - std::trunc(now);
}

String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& settings) {
  String out;
  // An empty format means "c": the short date, plus the long time when the time is not midnight.
  FormatInto(out, format.empty() ? u"c" : format, Decode(value), settings, 0);
  return out;
}

String FormatDateTime(const String& format, TDateTime value) { return FormatDateTime(format, value, FormatSettings()); }

AnsiString FormatDateTime(const AnsiString& format, TDateTime value) {
  // Converts the format to UTF-16 and the result back to ANSI, where characters the code page
  // lacks become '?'.
  return AnsiString::FromUnicode(FormatDateTime(format.ToUnicode(), value, FormatSettings()));
}

String DateToStr(TDateTime value, const TFormatSettings& settings) {
  // "ddddd" expands to the settings' short date format.
  return FormatDateTime(u"ddddd", value, settings);
}
// "tt" expands to the long time format.
String TimeToStr(TDateTime value, const TFormatSettings& settings) { return FormatDateTime(u"tt", value, settings); }
String DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime(u"c", value, settings);
}
String DateToStr(TDateTime value) { return DateToStr(value, FormatSettings()); }
String TimeToStr(TDateTime value) { return TimeToStr(value, FormatSettings()); }
String DateTimeToStr(TDateTime value) { return DateTimeToStr(value, FormatSettings()); }

bool TryStrToDate(const String& text, TDateTime& value, const TFormatSettings& settings) {
  Scanner sc{text};
  TDateTime v = 0;
  // Trailing text other than spaces makes the whole string invalid, and value is left unchanged on
  // failure.
  if (!ScanDate(sc, settings, v) || !sc.End()) return false;
  value = v;
  return true;
}

bool TryStrToTime(const String& text, TDateTime& value, const TFormatSettings& settings) {
  Scanner sc{text};
  TDateTime v = 0;
  if (!ScanTime(sc, settings, v) || !sc.End()) return false;
  value = v;
  return true;
}

bool TryStrToDateTime(const String& text, TDateTime& value, const TFormatSettings& settings) {
  Scanner sc{text};
  TDateTime date = 0, time = 0;
  // The date is tried first, and a date with leftover text must be followed by a time. Only text
  // that does not start with a date is tried as a time alone.
  if (ScanDate(sc, settings, date)) {
    if (sc.End()) {
      value = date;
      return true;
    }
    if (ScanTime(sc, settings, time) && sc.End()) {
      // Compose keeps the time running forward within the day for dates before the epoch.
      value = Compose(date, time);
      return true;
    }
    return false;
  }
  return TryStrToTime(text, value, settings);
}

bool TryStrToDate(const String& text, TDateTime& value) { return TryStrToDate(text, value, FormatSettings()); }
bool TryStrToTime(const String& text, TDateTime& value) { return TryStrToTime(text, value, FormatSettings()); }
bool TryStrToDateTime(const String& text, TDateTime& value) { return TryStrToDateTime(text, value, FormatSettings()); }

TDateTime StrToDate(const String& text, const TFormatSettings& settings) {
  TDateTime v = 0;
  // Invalid throws, so the return is reached only on success.
  if (!TryStrToDate(text, v, settings)) Invalid(text, u"date");
  return v;
}
TDateTime StrToTime(const String& text, const TFormatSettings& settings) {
  TDateTime v = 0;
  if (!TryStrToTime(text, v, settings)) Invalid(text, u"time");
  return v;
}
TDateTime StrToDateTime(const String& text, const TFormatSettings& settings) {
  TDateTime v = 0;
  if (!TryStrToDateTime(text, v, settings)) Invalid(text, u"date and time");
  return v;
}
TDateTime StrToDate(const String& text) { return StrToDate(text, FormatSettings()); }
TDateTime StrToTime(const String& text) { return StrToTime(text, FormatSettings()); }
TDateTime StrToDateTime(const String& text) { return StrToDateTime(text, FormatSettings()); }
