/*
 * Converts text between Windows-1252 bytes, UTF-16 and UTF-8, each time through the code point.
 * ANSI bytes map one to one: those below 0x80 and from 0xA0 up equal their code point, and
 * 0x80..0x9F go through kHigh in both directions. DecodeUtf8 is shared by IsValidUtf8 and
 * Utf8ToUnicode, so validation and decoding apply the same rules.
 */
#include "platform/rtl/CodePage.h"

#include <array>

namespace {

// Windows-1252 bytes 0x80..0x9F; the five the code page leaves undefined map
// to the C1 control of the same value, as the platform maps them.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t AnsiByteToUnicode(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
  return b;
}

// Returns the byte for a UTF-16 unit, or -1 when the code page has none; kHigh is searched
// linearly for the 32 special bytes.
int UnicodeToAnsiByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

constexpr char16_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at s[i]; returns the code point or -1, and the
// number of bytes taken (at least 1).
long DecodeUtf8(std::string_view s, size_t i, size_t& taken) {
  const unsigned char b0 = s[i];
  taken = 1;
  if (b0 < 0x80) return b0;
  int len = 0;
  long cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else
    return -1;
  // A sequence cut off by the end of the input fails, with taken left at 1.
  if (i + len > s.size()) return -1;
  for (int k = 1; k < len; ++k) {
    const unsigned char b = s[i + k];
    if ((b & 0xC0) != 0x80) return -1;
    // Each continuation byte adds six bits: C3 A1 gives (0x03 << 6) | 0x21 = 0xE1.
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (C0 80 decodes to 0, below the 0x80 minimum for two bytes), values past
  // 0x10FFFF and surrogate code points.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  // Only a good sequence takes more than one byte, so after a failure the caller resumes at the
  // very next byte.
  taken = len;
  return cp;
}

}  // namespace

UnicodeString AnsiToUnicode(std::string_view ansiBytes) {
  UnicodeString out;
  // One UTF-16 unit per byte, so the lengths match.
  out.resize(ansiBytes.size());
  for (size_t i = 0; i < ansiBytes.size(); ++i)
    out[i] = AnsiByteToUnicode(static_cast<unsigned char>(ansiBytes[i]));
  return out;
}

std::string UnicodeToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      ++i;  // a surrogate pair is one character, and the code page has none of them
    // After a pair, c still holds the high surrogate, which has no byte, so the whole pair yields
    // a single '?'.
    const int b = UnicodeToAnsiByte(c);
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    size_t taken = 0;
    // Stops at the first bad sequence; empty input counts as valid.
    if (DecodeUtf8(bytes, i, taken) < 0) return false;
    i += taken;
  }
  return true;
}

UnicodeString Utf8ToUnicode(std::string_view utf8) {
  UnicodeString out;
  out.reserve(utf8.size());
  // Leading ASCII, most often all of it (names, keys), goes straight across.
  size_t i = 0;
  while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) ++i;
  out.resize(i);
  for (size_t k = 0; k < i; ++k) out[k] = static_cast<char16_t>(utf8[k]);
  while (i < utf8.size()) {
    size_t taken = 0;
    const long cp = DecodeUtf8(utf8, i, taken);
    i += taken;
    if (cp < 0) {
      // Each undecodable byte becomes its own U+FFFD, since DecodeUtf8 takes one byte on failure.
      out.push_back(kReplacement);
    } else if (cp >= 0x10000) {
      // Code points above U+FFFF split into a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose
      // top ten bits give 0xD83D and low ten bits give 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string UnicodeToUtf8(std::u16string_view text) {
  std::string out;
  // The input length is only a lower bound, since each unit may need up to three bytes.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned long cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;  // a lone surrogate
    }
    // The byte count follows the size of the code point: 0xE1 is below 0x800, so it becomes 0xC3
    // 0xA1; a lone surrogate, now U+FFFD, takes three bytes.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}
