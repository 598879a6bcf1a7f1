/*
 * Turns doubles into text, either under a picture format or in the general form, and parses text
 * back into doubles. A value first becomes a Decimal of at most 15 significant digits.
 * ParseSection reads each ';'-separated section into tokens and placeholder counts, and
 * FormatSection rounds the Decimal to those counts, then walks the tokens to build the text.
 * FormatFloat picks a section by the value's sign and goes to FloatToStr for an empty format.
 * TryStrToFloat turns the text, with the settings' decimal separator, into ASCII for
 * std::from_chars.
 */
#include "platform/rtl/FormatFloat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/rtl/Exception.h"

namespace {

// A non-negative value as 0.d1d2d3... x 10^exp10, at most 15 significant
// digits, no trailing zeros; no digits for zero.
struct Decimal {
  std::string digits;
  int exp10 = 0;
};

// Example: 123.45 gives "1.23450000000000e+02", so digits "12345" and exp10 3, read as 0.12345 x
// 10^3.
Decimal ToDecimal(double a) {
  Decimal d;
  if (a == 0) return d;
  char buf[40];
  // "d.dddddddddddddde+XX", correctly rounded and free of the C locale.
  const auto r = std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, 14);
  *r.ptr = '\0';
  d.digits += buf[0];
  int i = 2;
  while (buf[i] != 'e') d.digits += buf[i++];
  d.exp10 = std::atoi(buf + i + 1) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// A result of all zeros becomes the empty zero form with exp10 0, so callers can test for zero by
// empty digits.
void StripZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exp10 = 0;
}

// Keeps `keep` significant digits, rounding half away from zero.
void RoundDigits(Decimal& d, long keep) {
  // Example: digits "12345" with exp10 3 (123.45) and keep 4 look at the '5', cut to "1234" and
  // round up to "1235", which is 123.5.
  if (keep >= static_cast<long>(d.digits.size())) return;
  // A negative keep means the value lies below half of the last kept place, so it becomes zero.
  if (keep < 0) {
    d.digits.clear();
    d.exp10 = 0;
    return;
  }
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    long i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      // Every kept digit was 9: "999" has become "000", then becomes "1000" with exp10 one higher,
      // and StripZeros leaves "1".
      d.digits.insert(d.digits.begin(), '1');
      ++d.exp10;
    }
  }
  StripZeros(d);
}

// Digit k (0 = the first after the decimal point's left) of the value's
// integer and fraction: digit at position p counted from the most significant.
char DigitAt(const Decimal& d, long p) {
  // Places outside the stored digits read as '0': digits "12" with exp10 4 give 1, 2, 0, 0 for
  // 1200.
  if (p < 0 || p >= static_cast<long>(d.digits.size())) return '0';
  return d.digits[static_cast<size_t>(p)];
}

enum class Tok { Literal, Zero, Hash, Point, Exponent };

struct Token {
  Tok kind = Tok::Literal;
  String text;
  // expPlus shows '+' for a non-negative exponent; expDigits counts the '0's after the sign and is
  // the exponent's minimum width.
  bool expPlus = false;
  int expDigits = 0;
};

struct Section {
  std::vector<Token> tokens;
  bool thousands = false;
  bool scientific = false;
  // These count the '0' and '#' placeholders before and after the point; the required counts are
  // the digits that print even when they are zeros.
  int intPlaceholders = 0;
  int decPlaceholders = 0;
  int requiredInt = 0;
  int requiredDec = 0;
  bool hasPoint = false;
};

// Quote characters stay in the section text so that ParseSection still sees the literals; the
// result always holds at least one section.
std::vector<String> SplitSections(const String& format) {
  std::vector<String> parts(1);
  char16_t quote = 0;
  for (char16_t c : format) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u';') {
      if (parts.size() == 3) break;  // a fourth section is ignored
      parts.emplace_back();
      continue;
    }
    parts.back() += c;
  }
  return parts;
}

// After an exponent token, '0', '#', '.' and ',' fall through to literal text.
Section ParseSection(const String& f) {
  Section s;
  auto literal = [&s](const String& text) {
    if (!s.tokens.empty() && s.tokens.back().kind == Tok::Literal)
      s.tokens.back().text += text;
    else
      s.tokens.push_back({Tok::Literal, text, false, 0});
  };
  int firstZero = -1, lastDecZero = -1;
  for (size_t i = 0; i < f.size(); ++i) {
    const char16_t c = f[i];
    if (c == u'\'' || c == u'"') {
      size_t j = f.find(c, i + 1);
      // An unclosed quote runs to the end of the section.
      if (j == String::npos) j = f.size();
      literal(f.substr(i + 1, j - i - 1));
      i = j;
    } else if ((c == u'0' || c == u'#') && !s.scientific) {
      if (s.hasPoint) {
        if (c == u'0') lastDecZero = s.decPlaceholders;
        ++s.decPlaceholders;
      } else {
        if (c == u'0' && firstZero < 0) firstZero = s.intPlaceholders;
        ++s.intPlaceholders;
      }
      s.tokens.push_back({c == u'0' ? Tok::Zero : Tok::Hash, {}, false, 0});
    } else if (c == u'.' && !s.scientific) {
      // A second point is dropped and prints nothing.
      if (!s.hasPoint) {
        s.hasPoint = true;
        s.tokens.push_back({Tok::Point, {}, false, 0});
      }
    } else if (c == u',' && !s.scientific) {
      // A comma anywhere turns on grouping of the integer digits; it adds no token.
      s.thousands = true;
    } else if ((c == u'E' || c == u'e') && !s.scientific && i + 1 < f.size() &&
               (f[i + 1] == u'+' || f[i + 1] == u'-')) {
      // An 'E' or 'e' counts as an exponent only when a sign follows it; otherwise it is literal
      // text.
      Token t{Tok::Exponent, String(1, c), f[i + 1] == u'+', 0};
      i += 1;
      while (i + 1 < f.size() && f[i + 1] == u'0') {
        ++t.expDigits;
        ++i;
      }
      s.scientific = true;
      s.tokens.push_back(t);
    } else {
      literal(String(1, c));
    }
  }
  // Example: "#,##0.00" has 4 integer placeholders with the first '0' at index 3, so requiredInt
  // is 1; lastDecZero 1 gives requiredDec 2.
  s.requiredInt = firstZero < 0 ? 0 : s.intPlaceholders - firstZero;
  s.requiredDec = lastDecZero + 1;
  return s;
}

String DigitsText(const std::string& ascii) { return String(ascii.begin(), ascii.end()); }

// Formats a non-negative value with one section; `isZero` tells whether it
// rounded to zero under this section.
String FormatSection(const Section& s, double value, const TFormatSettings& fs, bool& isZero) {
  Decimal d = ToDecimal(value);
  std::string intDigits, decDigits;
  String exponentText;
  // Example: 1234.5 with "0.00E+00" has k 1 and keeps three digits, "123", with exponent 4 - 1 =
  // 3, giving "1.23E+03".
  if (s.scientific) {
    const int k = s.intPlaceholders;
    RoundDigits(d, k + s.decPlaceholders);
    isZero = d.digits.empty();
    const int exp = isZero ? 0 : d.exp10 - k;
    for (int p = 0; p < k; ++p) intDigits += DigitAt(d, p);
    for (int p = 0; p < s.decPlaceholders; ++p) decDigits += DigitAt(d, k + p);
    for (const auto& t : s.tokens) {
      if (t.kind != Tok::Exponent) continue;
      exponentText = t.text;
      if (exp < 0)
        exponentText += u'-';
      else if (t.expPlus)
        exponentText += u'+';
      std::string e = std::to_string(exp < 0 ? -exp : exp);
      while (static_cast<int>(e.size()) < t.expDigits) e.insert(e.begin(), '0');
      exponentText += DigitsText(e);
    }
  } else {
    // Digits are kept down to the last decimal place: 0.004 with "0.00" has exp10 -2, so keep is
    // 0, the '4' rounds down and the value is zero.
    RoundDigits(d, static_cast<long>(d.exp10) + s.decPlaceholders);
    isZero = d.digits.empty();
    // With exp10 0 or below no integer digit comes out here, and only requiredInt's zeros add any:
    // 0.5 gives "0.5" with "0.0" but ".5" with "#.0".
    for (long p = 0; p < d.exp10; ++p) intDigits += DigitAt(d, p);
    for (int p = 0; p < s.decPlaceholders; ++p) decDigits += DigitAt(d, d.exp10 + p);
    while (static_cast<int>(intDigits.size()) < s.requiredInt) intDigits.insert(intDigits.begin(), '0');
  }
  while (static_cast<int>(decDigits.size()) > s.requiredDec && decDigits.back() == '0') decDigits.pop_back();

  // Integer digits, each with the thousands separator that follows it.
  std::vector<String> units;
  // Example: "1234567" gives units "1,", "2", "3", "4,", "5", "6", "7", since a separator follows
  // wherever a positive multiple of three digits remains.
  for (size_t i = 0; i < intDigits.size(); ++i) {
    String u(1, static_cast<char16_t>(intDigits[i]));
    const size_t left = intDigits.size() - 1 - i;
    if (s.thousands && !s.scientific && left > 0 && left % 3 == 0) u += fs.ThousandSeparator;
    units.push_back(std::move(u));
  }
  // offset is how many placeholders lack a digit; it is negative when the value has more integer
  // digits than placeholders.
  const long offset = static_cast<long>(s.intPlaceholders) - static_cast<long>(units.size());

  String out;
  int intIndex = 0, decIndex = 0;
  bool integerDone = false;
  auto emitAllIntegers = [&]() {
    if (integerDone) return;
    for (const auto& u : units) out += u;
    integerDone = true;
  };
  for (const auto& t : s.tokens) {
    switch (t.kind) {
      case Tok::Literal: out += t.text; break;
      case Tok::Zero:
      case Tok::Hash:
        if (!s.hasPoint || intIndex < s.intPlaceholders) {
          if (intIndex >= s.intPlaceholders) break;
          // Example: 2 placeholders and 4 units give offset -2, so the first placeholder prints
          // units 0 to 2 and the second prints unit 3; with a positive offset the leading
          // placeholders print nothing.
          const long u = intIndex - offset;
          if (intIndex == 0) {
            // Digits beyond the placeholders all go where the first one stands.
            for (long k = 0; k <= u && k < static_cast<long>(units.size()); ++k) out += units[static_cast<size_t>(k)];
          } else if (u >= 0) {
            out += units[static_cast<size_t>(u)];
          }
          ++intIndex;
          if (intIndex == s.intPlaceholders) integerDone = true;
        } else {
          // Decimal zeros beyond requiredDec were trimmed earlier, so a '#' in their place prints
          // nothing.
          if (decIndex < static_cast<int>(decDigits.size())) out += static_cast<char16_t>(decDigits[static_cast<size_t>(decIndex)]);
          ++decIndex;
        }
        break;
      case Tok::Point:
        // A format with no integer placeholder, such as ".00", still shows the integer digits, at
        // the point.
        if (s.intPlaceholders == 0) emitAllIntegers();
        // When trimming leaves no decimal digit, the separator is left out too: 3 with "0.##"
        // gives "3".
        if (!decDigits.empty()) out += fs.DecimalSeparator;
        break;
      case Tok::Exponent: out += exponentText; break;
    }
  }
  return out;
}

String SpecialValue(double value) {
  if (std::isnan(value)) return u"NAN";
  return value < 0 ? u"-INF" : u"INF";
}

}  // namespace

String FormatFloat(const String& format, double value, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return SpecialValue(value);
  // Reports format column after column with one mask: keep the last one parsed.
  struct Parsed {
    String format;
    std::array<Section, 3> sections{};
    std::array<bool, 3> given{};  // an empty or missing section falls back to the positive one
    bool general = false;
    bool valid = false;
  };
  // Each thread keeps one parse, and it is redone only when the format text changes.
  thread_local Parsed last;
  if (!last.valid || last.format != format) {
    const std::vector<String> raw = SplitSections(format);
    // Only a wholly empty format takes the general form; ";" already yields sections.
    last.general = raw[0].empty() && raw.size() == 1;
    for (size_t i = 0; i < 3; ++i) {
      last.given[i] = raw.size() > i && !raw[i].empty();
      last.sections[i] = last.given[i] ? ParseSection(raw[i]) : Section{};
    }
    last.format = format;
    last.valid = true;
  }
  if (last.general) return FloatToStr(value, settings);
  auto has = [&](size_t i) { return last.given[i]; };
  const Section& positive = last.sections[0];
  bool isZero = false;
  String out;
  // The negative section gets the absolute value and adds no '-' of its own, so its literals carry
  // any sign.
  if (value < 0 && has(1)) {
    out = FormatSection(last.sections[1], -value, settings, isZero);
  } else if (value == 0 && has(2)) {
    return FormatSection(last.sections[2], 0.0, settings, isZero);
  } else {
    out = FormatSection(positive, std::fabs(value), settings, isZero);
    if (value < 0 && !isZero) out.insert(out.begin(), u'-');
  }
  // A value that rounds to zero prints as zero: never "-0,00".
  if (isZero && value != 0) {
    // Example: -0.004 with "0.00" rounds to zero and is formatted again as 0.0, giving "0.00".
    if (has(2)) return FormatSection(last.sections[2], 0.0, settings, isZero);
    return FormatSection(positive, 0.0, settings, isZero);
  }
  return out;
}

String FormatFloat(const String& format, double value) { return FormatFloat(format, value, FormatSettings()); }

AnsiString FormatFloat(const AnsiString& format, double value) {
  return AnsiString::FromUnicode(FormatFloat(format.ToUnicode(), value, FormatSettings()));
}

String FloatToStr(double value, const TFormatSettings& settings) {
  if (!std::isfinite(value)) return SpecialValue(value);
  if (value == 0) return u"0";
  Decimal d = ToDecimal(std::fabs(value));
  // The largest doubles would round up beyond the range of a double, to a
  // text that no longer reads as a number: they keep the digits below.
  const std::string kLargest = "179769313486231";
  // Digit strings in the 0.d form without trailing zeros sort the same as text and as numbers, so
  // > compares the mantissas.
  if (d.exp10 == 309 && d.digits > kLargest) d.digits = kLargest;
  String out = value < 0 ? u"-" : u"";
  // The scientific form is used from 1E15 upward and below 1E-5: 1e-5 has exp10 -4 and prints
  // "0.00001", while 1e-6 has exp10 -5 and prints "1E-6".
  if (d.exp10 > 15 || d.exp10 < -4) {
    out += static_cast<char16_t>(d.digits[0]);
    if (d.digits.size() > 1) {
      out += settings.DecimalSeparator;
      out += DigitsText(d.digits.substr(1));
    }
    out += u'E';
    // The exponent is exp10 - 1, with no '+' and no padding: 1.5e20 has digits "15" and exp10 21,
    // and prints "1.5E20".
    out += DigitsText(std::to_string(d.exp10 - 1));
    return out;
  }
  if (d.exp10 <= 0) {
    out += u'0';
    out += settings.DecimalSeparator;
    // Example: 0.05 has digits "5" and exp10 -1, so one zero follows the separator.
    out += String(static_cast<size_t>(-d.exp10), u'0');
    out += DigitsText(d.digits);
    return out;
  }
  // Integer places past the stored digits print '0' through DigitAt.
  for (long p = 0; p < d.exp10; ++p) out += static_cast<char16_t>(DigitAt(d, p));
  if (static_cast<long>(d.digits.size()) > d.exp10) {
    out += settings.DecimalSeparator;
    out += DigitsText(d.digits.substr(static_cast<size_t>(d.exp10)));
  }
  return out;
}

String FloatToStr(double value) { return FloatToStr(value, FormatSettings()); }

bool TryStrToFloat(const String& text, double& value, const TFormatSettings& settings) {
  // Every character up to the space, control characters included, counts as blank at either end.
  size_t b = 0, e = text.size();
  while (b < e && text[b] <= u' ') ++b;
  while (e > b && text[e - 1] <= u' ') --e;
  std::string ascii;
  size_t i = b;
  // A '+' is dropped because std::from_chars accepts no leading plus sign.
  if (i < e && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') ascii += '-';
    ++i;
  }
  int mantissaDigits = 0;
  while (i < e && text[i] >= u'0' && text[i] <= u'9') {
    ascii += static_cast<char>(text[i++]);
    ++mantissaDigits;
  }
  // Only the settings' decimal separator is accepted, and it is rewritten as '.' for from_chars.
  if (i < e && text[i] == settings.DecimalSeparator) {
    ascii += '.';
    ++i;
    while (i < e && text[i] >= u'0' && text[i] <= u'9') {
      ascii += static_cast<char>(text[i++]);
      ++mantissaDigits;
    }
  }
  // A digit is needed on at least one side of the separator, so "5." and ".5" pass but a lone
  // separator does not.
  if (mantissaDigits == 0) return false;
  if (i < e && (text[i] == u'e' || text[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < e && (text[i] == u'+' || text[i] == u'-')) ascii += static_cast<char>(text[i++]);
    int expDigits = 0;
    while (i < e && text[i] >= u'0' && text[i] <= u'9') {
      ascii += static_cast<char>(text[i++]);
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  if (i != e) return false;
  double v = 0;
  const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  if (r.ptr != ascii.data() + ascii.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Too small to hold is zero; too large to hold is no number.
    const size_t ePos = ascii.find('e');
    const size_t mantissaEnd = ePos == std::string::npos ? ascii.size() : ePos;
    const size_t point = std::min(ascii.find('.'), mantissaEnd);
    const size_t at = ascii.find_first_of("123456789");
    // magnitude is the power-of-ten place of the first non-zero digit: "1e400" gives 1 + 400 > 0,
    // an overflow and no number, while "1e-400" gives 1 - 400, an underflow.
    long magnitude = at < point ? static_cast<long>(point - at) : -static_cast<long>(at - point - 1);
    if (ePos != std::string::npos)
      magnitude += std::clamp(std::strtol(ascii.c_str() + ePos + 1, nullptr, 10), -100000L, 100000L);
    if (at == std::string::npos || magnitude > 0) return false;
    // An underflow returns zero with the sign of the text.
    value = ascii[0] == '-' ? -0.0 : 0.0;
    return true;
  }
  if (r.ec != std::errc() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool TryStrToFloat(const String& text, double& value) { return TryStrToFloat(text, value, FormatSettings()); }

double StrToFloat(const String& text, const TFormatSettings& settings) {
  double v = 0;
  // The message quotes the text as it was given, before trimming.
  if (!TryStrToFloat(text, v, settings)) throw EConvertError(u"'" + text + u"' is not a valid floating point value");
  return v;
}

double StrToFloat(const String& text) { return StrToFloat(text, FormatSettings()); }
double StrToFloat(const AnsiString& text) { return StrToFloat(text.ToUnicode(), FormatSettings()); }

// It uses FormatSettings(), and an invalid text gives fallback rather than an exception.
double StrToFloatDef(const String& text, double fallback) {
  double v = 0;
  return TryStrToFloat(text, v) ? v : fallback;
}
