#include "platform/rtl/CaseMap.h"

#include <QLocale>
#include <QString>
#include <array>

#include "platform/rtl/CodePage.h"

namespace {

QString ToQt(const String& s) { return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size())); }
String FromQt(const QString& s) { return String(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())); }

// One character for one character: where the locale's full mapping changes
// the length ('İ' -> "i̇"), fall back to the simple mapping of each code point.
String MapCase(const String& text, bool upper) {
  if (text.empty()) return text;
  const QString in = ToQt(text);
  const QLocale locale;
  const QString mapped = upper ? locale.toUpper(in) : locale.toLower(in);
  if (mapped.size() == in.size()) return FromQt(mapped);
  String out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    const bool pair = QChar::isHighSurrogate(cp) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1]);
    if (pair) cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
    char32_t m = upper ? QChar::toUpper(cp) : QChar::toLower(cp);
    // Keep the width of the text: a mapping across the surrogate boundary is left out.
    if (QChar::requiresSurrogates(m) != pair) m = cp;
    if (pair) {
      out += QChar::highSurrogate(m);
      out += QChar::lowSurrogate(m);
      ++i;
    } else {
      out += static_cast<char16_t>(m);
    }
  }
  return out;
}

struct AnsiTables {
  QString localeName;
  std::array<char, 256> lower{};
  std::array<char, 256> upper{};
};

// The 256 ANSI characters mapped once per locale. A character whose other case
// the code page lacks (µ, whose capital is Greek) stays as it is.
const AnsiTables& TablesForCurrentLocale() {
  static AnsiTables tables;
  static bool built = false;
  const QString name = QLocale().bcp47Name();
  if (built && tables.localeName == name) return tables;
  tables.localeName = name;
  String all;
  for (int b = 0; b < 256; ++b) all += AnsiToUnicode(std::string(1, static_cast<char>(b)));
  const String lower = MapCase(all, false), upper = MapCase(all, true);
  for (int b = 0; b < 256; ++b) {
    const auto pick = [&](const String& mapped) {
      const std::string back = UnicodeToAnsi(mapped.substr(static_cast<size_t>(b), 1));
      if (back.size() != 1 || (back[0] == '?' && mapped[static_cast<size_t>(b)] != u'?')) return static_cast<char>(b);
      return back[0];
    };
    tables.lower[static_cast<size_t>(b)] = all.size() == 256 ? pick(lower) : static_cast<char>(b);
    tables.upper[static_cast<size_t>(b)] = all.size() == 256 ? pick(upper) : static_cast<char>(b);
  }
  built = true;
  return tables;
}

AnsiString MapAnsi(const AnsiString& text, bool upper) {
  const auto& t = TablesForCurrentLocale();
  const auto& table = upper ? t.upper : t.lower;
  std::string s = text.Bytes();
  for (auto& c : s) c = table[static_cast<unsigned char>(c)];
  return AnsiString::FromBytes(std::move(s));
}

}  // namespace

String LocaleLowerCase(const String& text) { return MapCase(text, false); }
String LocaleUpperCase(const String& text) { return MapCase(text, true); }
AnsiString AnsiLowerCase(const AnsiString& text) { return MapAnsi(text, false); }
AnsiString AnsiUpperCase(const AnsiString& text) { return MapAnsi(text, true); }

bool AnsiSameText(const String& a, const String& b) {
  return a.size() == b.size() && LocaleUpperCase(a) == LocaleUpperCase(b);
}

bool AnsiSameText(const AnsiString& a, const AnsiString& b) {
  return a.Length() == b.Length() && AnsiUpperCase(a) == AnsiUpperCase(b);
}
