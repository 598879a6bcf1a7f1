/*
 * String and AnsiString helpers: trimming, ASCII-only case mapping and comparison, integer text
 * conversion and substring replacement. The Trim variants share TrimImpl, applied to a String's
 * UTF-16 units or an AnsiString's bytes. Case functions go through AsciiLower and AsciiUpper, so
 * non-ASCII units pass unchanged. Every integer reader goes through ParseInteger, and the throwing
 * ones raise EConvertError via NotAnInteger.
 */
#include "platform/rtl/StrUtils.h"

#include <charconv>
#include <limits>
#include <type_traits>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

namespace {

template <typename S>
S TrimImpl(const S& s, bool left, bool right) {
  using C = typename S::value_type;
  // Anything up to 0x20 counts as blank, control characters included. The unsigned cast keeps
  // bytes of 0x80 and above from being trimmed.
  auto trimmed = [](C c) { return static_cast<std::make_unsigned_t<C>>(c) <= 0x20; };
  size_t b = 0, e = s.size();
  if (left)
    while (b < e && trimmed(s[b])) ++b;
  if (right)
    while (e > b && trimmed(s[e - 1])) --e;
  return s.substr(b, e - b);
}

template <typename C>
C AsciiLower(C c) {
  return c >= 'A' && c <= 'Z' ? static_cast<C>(c + ('a' - 'A')) : c;
}

template <typename C>
C AsciiUpper(C c) {
  return c >= 'a' && c <= 'z' ? static_cast<C>(c - ('a' - 'A')) : c;
}

// A decimal value must lie in the type's range; hexadecimal digits give the
// type's bits, as many as it holds, so that "$FFFFFFFF" is the int -1 (and
// the Int64 4294967295), as the class library reads them.
template <typename T>
bool ParseInteger(const String& text, T& value) {
  using U = std::make_unsigned_t<T>;
  // Surrounding blanks are allowed; inner ones fail at the digit loop.
  const String t = Trim(text);
  size_t i = 0;
  bool negative = false;
  // The sign comes before any prefix, so "-$10" reads as -16.
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
  int base = 10;
  if (i < t.size() && t[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // Empty text, or a sign or prefix with no digits, fails.
  if (i >= t.size()) return false;
  // Up to the magnitude of the type's minimum for decimals, all its bits for hexadecimals.
  const U limit = base == 16 ? std::numeric_limits<U>::max()
                             : static_cast<U>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u);
  U magnitude = 0;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i];
    unsigned d;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    else
      return false;
    // Tests magnitude * base + d <= limit without overflowing. For a positive int "2147483648",
    // the last step has 214748364 > (2147483647 - 8) / 10 = 214748363 and fails. With a leading
    // '-', the limit is 2147483648, so the value is accepted.
    if (magnitude > (limit - d) / static_cast<unsigned>(base)) return false;
    magnitude = static_cast<U>(magnitude * static_cast<unsigned>(base) + d);
  }
  // Negating in the unsigned type wraps. "$FFFFFFFF" and "-$1" both give the int -1.
  value = static_cast<T>(negative ? static_cast<U>(0u - magnitude) : magnitude);
  return true;
}

[[noreturn]] void NotAnInteger(const String& text) {
  throw EConvertError(u"'" + text + u"' is not a valid integer value");
}

}  // namespace

String Trim(const String& text) {
  return TrimImpl(text, true, true);
}
String TrimLeft(const String& text) {
  return TrimImpl(text, true, false);
}
String TrimRight(const String& text) {
  return TrimImpl(text, false, true);
}
AnsiString Trim(const AnsiString& text) {
  return AnsiString::FromBytes(TrimImpl(text.Bytes(), true, true));
}
AnsiString TrimLeft(const AnsiString& text) {
  return AnsiString::FromBytes(TrimImpl(text.Bytes(), true, false));
}
AnsiString TrimRight(const AnsiString& text) {
  return AnsiString::FromBytes(TrimImpl(text.Bytes(), false, true));
}

String IntToStr(std::int64_t value) {
  char buf[24];
  // 24 chars hold any int64, which needs at most 20 with the sign.
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return String(buf, r.ptr);
}

AnsiString IntToStrA(std::int64_t value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return AnsiString::FromBytes(std::string(buf, r.ptr));
}

bool TryStrToInt64(const String& text, std::int64_t& value) {
  return ParseInteger(text, value);
}

bool TryStrToInt(const String& text, int& value) {
  return ParseInteger(text, value);
}

int StrToInt(const String& text) {
  int v = 0;
  // The message quotes the text as given, before trimming.
  if (!TryStrToInt(text, v)) NotAnInteger(text);
  return v;
}

int StrToInt(const AnsiString& text) {
  return StrToInt(text.ToUnicode());
}

std::int64_t StrToInt64(const String& text) {
  std::int64_t v = 0;
  if (!ParseInteger(text, v)) NotAnInteger(text);
  return v;
}

int StrToIntDef(const String& text, int fallback) {
  int v = 0;
  return TryStrToInt(text, v) ? v : fallback;
}

String LowerCase(const String& text) {
  String s = text;
  for (auto& c : s) c = AsciiLower(c);
  return s;
}

String UpperCase(const String& text) {
  String s = text;
  for (auto& c : s) c = AsciiUpper(c);
  return s;
}

AnsiString LowerCase(const AnsiString& text) {
  std::string s = text.Bytes();
  for (auto& c : s) c = AsciiLower(c);
  return AnsiString::FromBytes(std::move(s));
}

AnsiString UpperCase(const AnsiString& text) {
  std::string s = text.Bytes();
  for (auto& c : s) c = AsciiUpper(c);
  return AnsiString::FromBytes(std::move(s));
}

int CompareText(std::u16string_view a, std::u16string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = AsciiLower(a[i]), cb = AsciiLower(b[i]);
    // Returns the difference of the lowercased units. When one string is a prefix of the other,
    // the shorter one orders first.
    if (ca != cb) return ca - cb;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

bool SameText(const AnsiString& a, const AnsiString& b) {
  if (a.Length() != b.Length()) return false;
  // AnsiString indexes from 1.
  for (int i = 1; i <= a.Length(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

String StringReplace(const String& text, const String& from, const String& to, bool all, bool ignoreCase) {
  if (from.empty()) return text;
  // Upper-casing maps each unit to one unit, so positions found in `hay` index `text` too, and the
  // output copies the original case.
  const String hay = ignoreCase ? UpperCase(text) : text;
  const String needle = ignoreCase ? UpperCase(from) : from;
  String out;
  size_t pos = 0;
  while (true) {
    const size_t at = hay.find(needle, pos);
    if (at == String::npos) break;
    out.append(text, pos, at - pos);
    out += to;
    // The search resumes after the match, so matches never overlap.
    pos = at + from.size();
    if (!all) break;
  }
  out.append(text, pos, String::npos);
  return out;
}

String Str(const char* utf8) {
  // A null pointer gives an empty string.
  return Utf8ToUnicode(utf8 ? utf8 : "");
}
