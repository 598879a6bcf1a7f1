/*
 * Checks number formatting and parsing against fixed cases, mostly under the Spanish settings,
 * with a decimal comma and a point between thousands. FormatFloat cases are tables of mask, value
 * and expected text run through Fmt. FloatToStr and StrToFloat are tested alone and then together,
 * so that what one writes the other reads back. The overloads without settings use the
 * process-wide ones, which these tests set through TFormatSettingsScope.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatFloat.h"

namespace {

// Mask and expected text are UTF-8 literals, which Fmt converts, so a mask may hold a multibyte
// character such as the euro sign.
struct MaskCase {
  const char* mask;
  double value;
  const char* expected;
};

std::string Fmt(const char* mask, double value, const TFormatSettings& fs) {
  return UnicodeToUtf8(FormatFloat(Utf8ToUnicode(mask), value, fs));
}

TEST(FormatFloat, SpanishMasks) {
  const TFormatSettings es = TFormatSettings::Spanish();
  // '0' always writes a digit and '#' only a significant one, so '#.##' gives ',5' for 0.5 and
  // nothing for 0. A comma before the point turns on grouping, even alone as in ',0'. Quoted text
  // is copied as it stands, so the ';' in "x;y" splits no section.
  const MaskCase cases[] = {
      {"0.00", 1234.5, "1234,50"},
      {"#,##0.00", 1234567.891, "1.234.567,89"},
      {"#,##0.00 €", 1234.5, "1.234,50 €"},
      {"#,##0.00", 0.5, "0,50"},
      {"#,##0", 999, "999"},
      {"#,##0", 1000, "1.000"},
      {"#,##0", -1234567, "-1.234.567"},
      {",0", 1234, "1.234"},
      {"0.##", 5, "5"},
      {"0.0#", 5.1, "5,1"},
      {"0.0#", 5.123, "5,12"},
      {"#.##", 0.5, ",5"},
      {"#.##", 0, ""},
      {"000", 7, "007"},
      {"00", 1234, "1234"},
      {"#", 1234, "1234"},
      {"00-00", 1234, "12-34"},
      {"0.000", 1e20, "100000000000000000000,000"},
      {"'Total: '0.00", 3, "Total: 3,00"},
      {"\"x;y\"0", 3, "x;y3"},
      {"0.00 'kg'", 2.5, "2,50 kg"},
      {"0.00.0", 1.25, "1,250"},  // a second point is no separator
  };
  for (const auto& c : cases) EXPECT_EQ(Fmt(c.mask, c.value, es), c.expected) << c.mask << " " << c.value;
}

// The amount masks of the labels, with a decimal comma.
TEST(FormatFloat, AmountMasks) {
  const TFormatSettings es = TFormatSettings::Spanish();
  // -0.004 rounds to 0,00, so the negative section does not write it. 1234567.125 is exact in
  // binary and rounds half away from zero to ,13.
  const MaskCase cases[] = {
      {",0.00 €;-,0.00 €", 1234.5, "1.234,50 €"},
      {",0.00 €;-,0.00 €", -3, "-3,00 €"},
      {",0.00 €;-,0.00 €", 0, "0,00 €"},
      {"#,##0.00 €;-#,##0.00 €;0.00 €", 1234.5, "1.234,50 €"},
      {"#,##0.00 €;-#,##0.00 €;0.00 €", -3, "-3,00 €"},
      {"#,##0.00 €;-#,##0.00 €;0.00 €", 0, "0,00 €"},
      {"#,##0.00 €;-#,##0.00 €;0.00 €", -0.004, "0,00 €"},
      {"#,##0.00 €;-#,##0.00 €", 1234567.125, "1.234.567,13 €"},
      {"#,##0.00 €;-#,##0.00 €", -0.5, "-0,50 €"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fmt(c.mask, c.value, es), c.expected) << c.mask << " " << c.value;
}

TEST(FormatFloat, RoundsHalfAwayFromZeroOnTheDecimalDigits) {
  const TFormatSettings es = TFormatSettings::Spanish();
  // 1.005 and 2.675 are held as doubles just below those decimals, so rounding the binary value
  // would give 1,00 and 2,67; the expected 1,01 and 2,68 pin rounding on the decimal digits.
  const MaskCase cases[] = {
      {"0", 2.5, "3"},       {"0", -2.5, "-3"},      {"0", 0.5, "1"},         {"0", 1.4999, "1"},
      {"0.00", 1.005, "1,01"}, {"0.00", 2.675, "2,68"}, {"0.00", 0.125, "0,13"}, {"0.00", -0.125, "-0,13"},
      {"0.00", 9.995, "10,00"}, {"0.0", 0.05, "0,1"},   {"0", 999999.5, "1000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fmt(c.mask, c.value, es), c.expected) << c.mask << " " << c.value;
}

TEST(FormatFloat, SectionsForNegativeAndZero) {
  const TFormatSettings es = TFormatSettings::Spanish();
  // The negative section writes no sign of its own, as (12,35) shows. The section is chosen after
  // rounding, so -0.001 prints 0,00 unsigned.
  const MaskCase cases[] = {
      {"0.00;(0.00)", -12.345, "(12,35)"},
      {"0.00;(0.00)", 12.345, "12,35"},
      {"0.00;(0.00);'cero'", 0, "cero"},
      {"0.00;(0.00);cero", 0.001, "cero"},  // rounds to zero: the zero section
      {"0.00;;'cero'", -5, "-5,00"},        // empty negative section: the positive one, signed
      {"0.00;-0.00", -0.001, "0,00"},       // never a signed zero
      {"0.00", -0.001, "0,00"},
      {"0.00;;", 0, "0,00"},
      {"#,##0.00 €;-#,##0.00 €;'-'", 0, "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fmt(c.mask, c.value, es), c.expected) << c.mask << " " << c.value;
}

TEST(FormatFloat, ScientificNotation) {
  const TFormatSettings es = TFormatSettings::Spanish();
  // 'E+' always writes the exponent's sign and 'E-' only a negative one. The zeros after E set the
  // fewest exponent digits. Rounding 9.999e9 to 1,00 carries into the exponent, giving E+10.
  const MaskCase cases[] = {
      {"0.00E+00", 12345, "1,23E+04"}, {"0.00E-00", 12345, "1,23E04"},   {"0.00E-00", 0.00012345, "1,23E-04"},
      {"0.00e+0", 0.00012345, "1,23e-4"}, {"0.0E+0", 0, "0,0E+0"},       {"0.00E+00", 9.999e9, "1,00E+10"},
      {"0.00E+000", -1234.5, "-1,23E+003"}, {"00.0E+0", 12345, "12,3E+3"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fmt(c.mask, c.value, es), c.expected) << c.mask << " " << c.value;
}

TEST(FormatFloat, SeparatorsComeFromTheSettings) {
  // The mask's comma and point are roles: the settings give the characters, here ',' for thousands
  // and '.' for decimals.
  const TFormatSettings en = TFormatSettings::Invariant();
  EXPECT_EQ(Fmt("#,##0.00", 1234.5, en), "1,234.50");
  EXPECT_EQ(Fmt("", 1.5, en), "1.5");
  EXPECT_EQ(Fmt("", 1.5, TFormatSettings::Spanish()), "1,5");
  TFormatSettingsScope scope(TFormatSettings::Spanish());
  EXPECT_EQ(FormatFloat(u"0.0", 2.25), u"2,3");
  EXPECT_EQ(FormatFloat(AnsiString("0.00 €"), 2), AnsiString("2,00 €"));
}

TEST(FormatFloat, SpecialValues) {
  const TFormatSettings es = TFormatSettings::Spanish();
  // DBL_MAX has 309 integer digits, written in full with (309 - 1) / 3 = 102 points between groups
  // and three characters for ',00'.
  EXPECT_EQ(Fmt("0.00", std::numeric_limits<double>::quiet_NaN(), es), "NAN");
  EXPECT_EQ(Fmt("0.00", std::numeric_limits<double>::infinity(), es), "INF");
  EXPECT_EQ(Fmt("0.00", -std::numeric_limits<double>::infinity(), es), "-INF");
  EXPECT_EQ(Fmt("#,##0.00", 1.7976931348623157e308, es).size(), 309u + 102u + 3u);
}

TEST(FloatToStr, FifteenSignificantDigits) {
  const TFormatSettings es = TFormatSettings::Spanish();
  // With 15 significant digits, 0.1 + 0.2 shows as 0,3. Plain digits reach 15 integer digits and
  // 0,00001; beyond that comes an exponent with no plus sign or padding, as in 1E15 and 1E-6.
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {0, "0"},
      {1.5, "1,5"},
      {-2.5, "-2,5"},
      {100, "100"},
      {0.1 + 0.2, "0,3"},
      {1.0 / 3, "0,333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1,5E20"},
      {0.00001, "0,00001"},
      {0.000001, "1E-6"},
      {-1.25e-7, "-1,25E-7"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnicodeToUtf8(FloatToStr(c.value, es)), c.expected) << c.value;
}

TEST(StrToFloat, ReadsTheSettingsDecimalSeparator) {
  const TFormatSettings es = TFormatSettings::Spanish();
  const struct {
    const char16_t* text;
    double expected;
  } cases[] = {
      {u"1,5", 1.5},       {u" -2,25 ", -2.25}, {u"+3", 3},          {u"1e3", 1000},
      {u"1,5E-2", 0.015},  {u",5", 0.5},        {u"5,", 5},          {u"1e-999", 0},
      {u"0012", 12},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(StrToFloat(c.text, es), c.expected) << UnicodeToUtf8(c.text);
  EXPECT_DOUBLE_EQ(StrToFloat(u"1.5", TFormatSettings::Invariant()), 1.5);
}

TEST(StrToFloat, RefusesWhatIsNoNumber) {
  const TFormatSettings es = TFormatSettings::Spanish();
  // '1.5' uses a point the Spanish settings don't, and '1.000,5' uses a thousand separator.
  // '1e999' overflows, where '1e-999' was read as 0. 'INF' is refused although FormatFloat writes
  // it.
  for (const char16_t* text : {u"", u"  ", u"1.5", u"1.000,5", u"abc", u"1,5x", u"e5", u"1e", u"1e+", u"--1",
                               u",", u"1e999", u"1 5", u"INF"}) {
    double v = 7;
    EXPECT_FALSE(TryStrToFloat(text, v, es)) << UnicodeToUtf8(text);
    EXPECT_EQ(v, 7);
    EXPECT_THROW(StrToFloat(text, es), EConvertError) << UnicodeToUtf8(text);
  }
  try {
    StrToFloat(u"1.5", es);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, u"'1.5' is not a valid floating point value");
  }
  EXPECT_DOUBLE_EQ(StrToFloatDef(u"x", 4.5), 4.5);
}

TEST(StrToFloat, ReadsBackWhatFloatToStrWrites) {
  const TFormatSettings es = TFormatSettings::Spanish();
  // The tolerance is relative, |v| times 1e-14, since FloatToStr keeps only 15 significant digits.
  for (double v : {0.1, -123.456, 1e-10, 6.02214076e23, 987654321.123, 1.797693134862315e308})
    EXPECT_NEAR(StrToFloat(FloatToStr(v, es), es), v, std::fabs(v) * 1e-14);
  // The largest doubles, which would round up out of range, keep the digits below.
  EXPECT_EQ(FloatToStr(-DBL_MAX, es), u"-1,79769313486231E308");
  // The text reads back as the truncated 1.79769313486231e308, not as DBL_MAX.
  EXPECT_EQ(StrToFloat(FloatToStr(DBL_MAX, es), es), 1.79769313486231e308);
}

}  // namespace
