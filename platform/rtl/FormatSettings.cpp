/*
 * Builds TFormatSettings values and keeps the one process-wide instance. The values are either
 * fixed English and Spanish sets, or sets read from a Qt locale. FromLocale starts from Invariant
 * and copies in the locale's separators and names. It converts Qt date and time patterns to the
 * class library's letters with FromQtPattern, widens the short date with WidenShortDate, and takes
 * the date and time separators from the converted patterns with FirstSeparator. The current
 * instance lives in a function-local optional that FormatSettings fills on first use.
 * SetFormatSettings overwrites it, and TFormatSettingsScope restores it.
 */
#include "platform/rtl/FormatSettings.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace {

// Size counts UTF-16 code units, so the result holds the same units as the QString.
String ToU16(const QString& s) { return String(reinterpret_cast<const char16_t*>(s.utf16()), s.size()); }

// Qt date and time patterns to the class library's letters.
String FromQtPattern(const QString& qt) {
  String out;
  const qsizetype n = qt.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = qt[i];
    // A quoted literal is copied with its quotes. An unclosed quote runs to the end, where j is n
    // and i becomes n + 1, ending the loop.
    if (c == u'\'') {
      qsizetype j = i + 1;
      while (j < n && qt[j] != u'\'') ++j;
      out += u'\'';
      out += ToU16(qt.mid(i + 1, j - i - 1));
      out += u'\'';
      i = j + 1;
      continue;
    }
    // Counts the run of equal letters, so "dd.MM.yyyy" converts run by run to "dd.mm.yyyy".
    qsizetype run = 1;
    while (i + run < n && qt[i + run] == c) ++run;
    const char16_t ch = c.unicode();
    switch (ch) {
      case u'd': out += String(static_cast<size_t>(run), u'd'); break;
      case u'M': out += String(static_cast<size_t>(run), u'm'); break;
      // One or two 'y' give "yy"; three or more give "yyyy".
      case u'y': out += run <= 2 ? u"yy" : u"yyyy"; break;
      case u'h':
      // Both Qt hour letters map to 'h'; any 12-hour form is carried by the "ampm" marker.
      case u'H': out += run == 1 ? u"h" : u"hh"; break;
      // Minutes become 'n' because 'm' is already taken for months (see 'M' above).
      case u'm': out += run == 1 ? u"n" : u"nn"; break;
      case u's': out += run == 1 ? u"s" : u"ss"; break;
      case u'z': out += u"zzz"; break;
      case u'a':
      case u'A':
        out += u"ampm";
        if (i + run < n && (qt[i + run] == u'p' || qt[i + run] == u'P')) ++run;  // "AP" is one marker
        break;
      // The zone letters are dropped. With "hh:mm:ss (t)", the '(' is removed and the ')' skipped,
      // leaving "hh:nn:ss " and then, after the trim below, "hh:nn:ss".
      case u't':
        // Time zone: the class library has none; "(t)" goes whole.
        if (!out.empty() && out.back() == u'(' && i + run < n && qt[i + run] == u')') {
          out.pop_back();
          ++run;
        }
        break;
      // Separators and any other characters are copied as the whole run.
      default: out += String(static_cast<size_t>(run), ch); break;
    }
    i += run;
  }
  // Drop blanks left behind by a removed time zone.
  while (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

// Short dates read and print with two-digit days and months and four-digit years.
String WidenShortDate(const String& f) {
  String out;
  for (size_t i = 0; i < f.size();) {
    const char16_t c = f[i];
    // Quoted text is copied verbatim. An unclosed quote takes the rest of the pattern.
    if (c == u'\'') {
      const size_t j = f.find(u'\'', i + 1);
      const size_t end = j == String::npos ? f.size() : j + 1;
      out += f.substr(i, end - i);
      i = end;
      continue;
    }
    size_t run = 1;
    while (i + run < f.size() && f[i + run] == c) ++run;
    // A lone 'd' or 'm' is doubled, and any 'y' run becomes four. "d/m/yy" thus gives
    // "dd/mm/yyyy", while "ddd" or "mmmm" stay as they are.
    if ((c == u'd' || c == u'm') && run == 1)
      out += String(2, c);
    else if (c == u'y')
      out += u"yyyy";
    else
      out += f.substr(i, run);
    i += run;
  }
  return out;
}

// Returns the first character outside quotes that is not an ASCII letter, e.g. '.' for
// "dd.mm.yyyy". It returns `fallback` when there is none.
char16_t FirstSeparator(const String& f, char16_t fallback) {
  bool quoted = false;
  for (char16_t c : f) {
    if (c == u'\'') quoted = !quoted;
    // The quote characters themselves are skipped as well as the text between them.
    if (quoted || c == u'\'') continue;
    if (!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z')) return c;
  }
  return fallback;
}

// Empty until FormatSettings or SetFormatSettings first fills it.
std::optional<TFormatSettings>& Current() {
  static std::optional<TFormatSettings> current;
  return current;
}

}  // namespace

// Separators and formats keep the struct's member defaults; only the names are filled in.
TFormatSettings TFormatSettings::Invariant() {
  TFormatSettings s;
  s.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                       u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  s.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  s.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  return s;
}

// Fields not set here, such as TwoDigitYearCenturyWindow, keep the struct's defaults.
TFormatSettings TFormatSettings::Spanish() {
  TFormatSettings s;
  s.DecimalSeparator = u',';
  s.ThousandSeparator = u'.';
  s.DateSeparator = u'/';
  s.TimeSeparator = u':';
  s.ListSeparator = u';';
  s.ShortDateFormat = u"dd/mm/yyyy";
  s.LongDateFormat = u"dddd, d' de 'mmmm' de 'yyyy";
  s.ShortTimeFormat = u"h:nn";
  s.LongTimeFormat = u"h:nn:ss";
  s.TimeAMString = u"a. m.";
  s.TimePMString = u"p. m.";
  s.CurrencyString = u"€";
  s.ShortMonthNames = {u"ene", u"feb", u"mar", u"abr", u"may", u"jun",
                       u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"};
  s.LongMonthNames = {u"enero", u"febrero", u"marzo",      u"abril",   u"mayo",      u"junio",
                      u"julio", u"agosto",  u"septiembre", u"octubre", u"noviembre", u"diciembre"};
  s.ShortDayNames = {u"dom", u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb"};
  s.LongDayNames = {u"domingo", u"lunes", u"martes", u"miércoles", u"jueves", u"viernes", u"sábado"};
  return s;
}

TFormatSettings TFormatSettings::FromLocale(const QLocale& locale) {
  if (locale.language() == QLocale::C) return Invariant();
  // Starting from Invariant keeps its values wherever the locale gives an empty string.
  TFormatSettings s = Invariant();
  const QString dp = locale.decimalPoint();
  const QString gs = locale.groupSeparator();
  // Only the first UTF-16 unit of a longer separator is kept.
  if (!dp.isEmpty()) s.DecimalSeparator = dp[0].unicode();
  if (!gs.isEmpty()) s.ThousandSeparator = gs[0].unicode();
  // Keeps lists readable where ',' is the decimal separator.
  s.ListSeparator = s.DecimalSeparator == u',' ? u';' : u',';
  s.ShortDateFormat = WidenShortDate(FromQtPattern(locale.dateFormat(QLocale::ShortFormat)));
  s.LongDateFormat = FromQtPattern(locale.dateFormat(QLocale::LongFormat));
  s.ShortTimeFormat = FromQtPattern(locale.timeFormat(QLocale::ShortFormat));
  s.LongTimeFormat = FromQtPattern(locale.timeFormat(QLocale::LongFormat));
  // The separators are read from the already converted and widened patterns.
  s.DateSeparator = FirstSeparator(s.ShortDateFormat, u'/');
  s.TimeSeparator = FirstSeparator(s.LongTimeFormat, u':');
  if (!locale.amText().isEmpty()) s.TimeAMString = ToU16(locale.amText());
  if (!locale.pmText().isEmpty()) s.TimePMString = ToU16(locale.pmText());
  if (!locale.currencySymbol().isEmpty()) s.CurrencyString = ToU16(locale.currencySymbol());
  for (int m = 1; m <= 12; ++m) {
    s.ShortMonthNames[m - 1] = ToU16(locale.monthName(m, QLocale::ShortFormat));
    s.LongMonthNames[m - 1] = ToU16(locale.monthName(m, QLocale::LongFormat));
  }
  for (int d = 0; d < 7; ++d) {
    // d = 0 (Sunday) maps to Qt's 7; 1 through 6 match.
    const int qtDay = d == 0 ? 7 : d;  // Qt counts from Monday, the class library from Sunday
    s.ShortDayNames[d] = ToU16(locale.dayName(qtDay, QLocale::ShortFormat));
    s.LongDayNames[d] = ToU16(locale.dayName(qtDay, QLocale::LongFormat));
  }
  return s;
}

TFormatSettings TFormatSettings::FromProcessLocale() { return FromLocale(QLocale::system()); }

TFormatSettings& FormatSettings() {
  auto& current = Current();
  // Reads the process locale once; later calls return the stored instance.
  if (!current) current = TFormatSettings::FromProcessLocale();
  return *current;
}

// Assigns into the engaged optional, so references returned earlier by FormatSettings see the new
// values.
void SetFormatSettings(const TFormatSettings& settings) { Current() = settings; }

// Copies the current settings (filling them on first use) before replacing them.
TFormatSettingsScope::TFormatSettingsScope(const TFormatSettings& settings) : saved_(FormatSettings()) {
  SetFormatSettings(settings);
}

TFormatSettingsScope::~TFormatSettingsScope() { SetFormatSettings(saved_); }
