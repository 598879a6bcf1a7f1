/*
 * Checks the string helpers on both string types: trimming, integer conversion both ways with its
 * errors, ASCII-only case mapping and comparison, and StringReplace.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

namespace {

TEST(StrUtils, TrimRemovesBlanksAndControls) {
  const struct {
    const char16_t *text, *both, *left, *right;
  } cases[] = {
      {u"  a b  ", u"a b", u"a b  ", u"  a b"},
      {u"\t\r\na\x01", u"a", u"a\x01", u"\t\r\na"},
      {u"   ", u"", u"", u""},
      {u"", u"", u"", u""},
      {u"\u00A0x\u00A0", u"\u00A0x\u00A0", u"\u00A0x\u00A0", u"\u00A0x\u00A0"},  // only codes up to 0x20
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(String(c.text)), c.both);
    EXPECT_EQ(TrimLeft(String(c.text)), c.left);
    EXPECT_EQ(TrimRight(String(c.text)), c.right);
  }
  // On AnsiString the rule works on bytes: 0x01 and the spaces go, and 0xE1, being above 0x20,
  // stays.
  EXPECT_EQ(Trim(AnsiString::FromBytes(" \x01\xE1 ")).Bytes(), "\xE1");
}

TEST(StrUtils, IntegersBothWays) {
  // A sign, blanks around the digits and a '$' or '0x' hexadecimal prefix are all accepted. The
  // sign also applies to hexadecimal, as '-$1' gives -1.
  const struct {
    const char16_t* text;
    std::int64_t value;
  } good[] = {{u"0", 0},
              {u"42", 42},
              {u" -17 ", -17},
              {u"+8", 8},
              {u"$1F", 31},
              {u"0x1f", 31},
              {u"-2147483648", -2147483648LL},
              {u"007", 7},
              // Hexadecimal digits are the int's 32 bits.
              {u"$FFFFFFFF", -1},
              {u"0x80000000", -2147483648LL},
              {u"-$1", -1}};
  for (const auto& c : good) {
    int v = 0;
    EXPECT_TRUE(TryStrToInt(c.text, v)) << UnicodeToUtf8(c.text);
    EXPECT_EQ(v, c.value);
  }
  // Decimal texts outside the int range are refused, while hexadecimal ones are refused only past
  // 32 bits, as '$100000000' is. A refused text leaves v at 5.
  for (const char16_t* text : {u"", u" ", u"12a", u"1 2", u"2147483648", u"-2147483649", u"$", u"0x", u"1,5",
                               u"--1", u"$100000000"}) {
    int v = 5;
    EXPECT_FALSE(TryStrToInt(text, v)) << UnicodeToUtf8(text);
    EXPECT_EQ(v, 5);
    EXPECT_THROW(StrToInt(text), EConvertError) << UnicodeToUtf8(text);
  }
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW(StrToInt64(u"9223372036854775808"), EConvertError);
  // With 64 bits, '$FFFFFFFF' no longer wraps and gives 4294967295, while the 64-bit pattern of
  // ones gives -1.
  EXPECT_EQ(StrToInt64(u"$FFFFFFFF"), 4294967295LL);
  EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_THROW(StrToInt64(u"$10000000000000000"), EConvertError);
  try {
    StrToInt(u"x1");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, u"'x1' is not a valid integer value");
  }
  EXPECT_EQ(StrToIntDef(u"x", -1), -1);
  EXPECT_EQ(StrToInt(AnsiString("12")), 12);
  EXPECT_EQ(IntToStr(-1234567890123LL), u"-1234567890123");
  EXPECT_EQ(IntToStrA(std::numeric_limits<std::int64_t>::min()), AnsiString("-9223372036854775808"));
}

TEST(StrUtils, AsciiCaseLeavesOtherLettersAlone) {
  // Only A to Z change case, so 'Á' and 'ñ' keep theirs and SameText tells 'Ñ' from 'ñ'.
  EXPECT_EQ(LowerCase(String(u"ÁBC def")), u"Ábc def");
  EXPECT_EQ(UpperCase(AnsiString("ábc")), AnsiString("áBC"));
  EXPECT_TRUE(SameText(String(u"Etiquetas"), String(u"ETIQUETAS")));
  EXPECT_FALSE(SameText(String(u"Ñ"), String(u"ñ")));
  EXPECT_FALSE(SameText(String(u"ab"), String(u"abc")));
  EXPECT_FALSE(SameText(AnsiString("Ñ"), AnsiString("ñ")));
  EXPECT_TRUE(SameText(AnsiString("EtqArt"), AnsiString("ETQART")));
  // CompareText ignores ASCII case: 'c' against 'D' is negative, and with equal starts the longer
  // text is greater.
  EXPECT_LT(CompareText(u"abc", u"ABD"), 0);
  EXPECT_GT(CompareText(u"abcd", u"ABC"), 0);
  EXPECT_EQ(CompareText(u"", u""), 0);
}

TEST(StrUtils, StringReplace) {
  EXPECT_EQ(StringReplace(u"a.b.c", u".", u"::"), u"a::b::c");
  // false as the fourth argument replaces only the first match, and true as the fifth ignores
  // case.
  EXPECT_EQ(StringReplace(u"a.b.c", u".", u"", false), u"ab.c");
  EXPECT_EQ(StringReplace(u"Xx-xX", u"x", u"y", true, true), u"yy-yy");
  // Matches are taken left to right and the result is not rescanned: 'aa' of 'aaa' becomes 'a',
  // leaving 'aa'. An empty pattern changes nothing.
  EXPECT_EQ(StringReplace(u"aaa", u"aa", u"a"), u"aa");
  EXPECT_EQ(StringReplace(u"abc", u"", u"z"), u"abc");
  EXPECT_EQ(Str("Añadir"), u"Añadir");
}

}  // namespace
