/*
 * Drives the float, integer and date-time formatting and parsing with random masks and texts from
 * fixed-seed generators. It checks the output length and that whatever parses also round-trips.
 * Texts are made either from random characters of a small alphabet or from whole tokens such as
 * '2024', '/' and 'PM'.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Texts and masks typed by users or read from format files: any of them must
// give a result or a clean refusal, never a crash or undefined behaviour
// (the sanitizers watch), and whatever parses must format back to itself.
String RandomTokens(std::mt19937& rng, const std::vector<String>& tokens, size_t maxCount) {
  // tokens must not be empty, since the pick range ends at size - 1; a count of zero gives an
  // empty string.
  std::uniform_int_distribution<size_t> count(0, maxCount), pick(0, tokens.size() - 1);
  String s;
  for (size_t n = count(rng); n > 0; --n) s += tokens[pick(rng)];
  return s;
}

String RandomText(std::mt19937& rng, const std::u16string& alphabet, size_t maxLength) {
  std::uniform_int_distribution<size_t> len(0, maxLength), pick(0, alphabet.size() - 1);
  String s;
  for (size_t n = len(rng); n > 0; --n) s += alphabet[pick(rng)];
  return s;
}

TEST(RandomInput, NumberMasksAndTexts) {
  // Fixed seeds make every run try the same inputs, so a failure repeats.
  std::mt19937 rng(20241231);
  const TFormatSettings es = TFormatSettings::Spanish();
  const std::u16string maskChars = u"0#.,;E+-e'\" €%x";
  const std::u16string numberChars = u"0123456789,.+-eE ";
  std::uniform_real_distribution<double> mantissa(-10, 10);
  // Exponents from -320 to 308 reach subnormal values. With |mantissa| above about 1.8 at 10^308,
  // they also reach infinities.
  std::uniform_int_distribution<int> exponent(-320, 308);
  for (int i = 0; i < 20000; ++i) {
    const double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    const String mask = RandomText(rng, maskChars, 12);
    const String out = FormatFloat(mask, v, es);
    EXPECT_LT(out.size(), 2000u) << UnicodeToUtf8(mask);

    const String text = RandomText(rng, numberChars, 10);
    double parsed = 0;
    if (TryStrToFloat(text, parsed, es)) {
      EXPECT_TRUE(std::isfinite(parsed)) << UnicodeToUtf8(text);
      double again = 0;
      // ASSERT ends the test at the first text whose FloatToStr form no longer parses.
      ASSERT_TRUE(TryStrToFloat(FloatToStr(parsed, es), again, es)) << UnicodeToUtf8(text);
      EXPECT_NEAR(again, parsed, std::fabs(parsed) * 1e-14) << UnicodeToUtf8(text);
    }
    int n = 0;
    if (TryStrToInt(text, n)) {
      EXPECT_EQ(StrToInt(IntToStr(n)), n);
    }
  }
}

TEST(RandomInput, DateMasksAndTexts) {
  std::mt19937 rng(7);
  const TFormatSettings es = TFormatSettings::Spanish();
  const std::u16string maskChars = u"dmyhnsztcap/: '\"x";
  const std::vector<String> dateTokens = {u"1",  u"7",  u"12", u"29", u"31", u"00", u"2024", u"99999", u"/",
                                          u"/", u":",  u":",  u" ",  u",",  u",5", u"PM",   u"am",    u"p. m."};
  std::uniform_real_distribution<double> when(-700000, 3000000);
  for (int i = 0; i < 20000; ++i) {
    const TDateTime v = when(rng);
    FormatDateTime(RandomText(rng, maskChars, 14), v, es);
    const String text = RandomTokens(rng, dateTokens, 9);
    TDateTime parsed = 0;
    if (TryStrToDateTime(text, parsed, es)) {
      // The parsed value is written back with every field down to milliseconds, so the second
      // parse must agree within 1e-8.
      const String back = FormatDateTime(u"dd/mm/yyyy hh:nn:ss,zzz", parsed, es);
      TDateTime again = 0;
      ASSERT_TRUE(TryStrToDateTime(back, again, es)) << UnicodeToUtf8(text) << " -> " << UnicodeToUtf8(back);
      EXPECT_NEAR(again, parsed, 1e-8) << UnicodeToUtf8(text);
    }
  }
}

}  // namespace
