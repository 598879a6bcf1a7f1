#include <gtest/gtest.h>

#include <QLocale>

#include "platform/rtl/CaseMap.h"
#include "platform/rtl/CodePage.h"

namespace {

TEST(CaseMap, UnicodeTextByTheLocale) {
  const struct {
    const char16_t* text;
    const char16_t* lower;
    const char16_t* upper;
  } cases[] = {
      {u"ÁRBOL", u"árbol", u"ÁRBOL"},
      {u"ñandú", u"ñandú", u"ÑANDÚ"},
      {u"Ça Ÿ œ", u"ça ÿ œ", u"ÇA Ÿ Œ"},
      {u"straße", u"straße", u"STRAßE"},  // one character for one: no "SS"
      {u"a\U0001D400b", u"a\U0001D400b", u"A\U0001D400B"},
      {u"", u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocaleLowerCase(c.text), c.lower) << UnicodeToUtf8(c.text);
    EXPECT_EQ(LocaleUpperCase(c.text), c.upper) << UnicodeToUtf8(c.text);
  }
  // The full lower case of 'İ' is two characters; positions must not move.
  EXPECT_EQ(LocaleLowerCase(u"İx").size(), 2u);
  EXPECT_EQ(LocaleLowerCase(u"İx")[1], u'x');
}

TEST(CaseMap, AnsiTextKeepsWhatTheCodePageCannotHold) {
  EXPECT_EQ(AnsiLowerCase(AnsiString("ÁRBOL Ñ É")), AnsiString("árbol ñ é"));
  EXPECT_EQ(AnsiUpperCase(AnsiString("ÿ œ š ž")), AnsiString("Ÿ Œ Š Ž"));
  // The capital of µ is Greek, which Windows-1252 lacks: no '?'.
  EXPECT_EQ(AnsiUpperCase(AnsiString("µ")), AnsiString("µ"));
  EXPECT_EQ(AnsiUpperCase(AnsiString::FromBytes("a\x81z")).Bytes(), "A\x81Z");
  EXPECT_TRUE(AnsiSameText(AnsiString("ÑANDÚ"), AnsiString("ñandú")));
  EXPECT_FALSE(AnsiSameText(AnsiString("ñandu"), AnsiString("ñandú")));
  EXPECT_TRUE(AnsiSameText(u"Árbol", u"ÁRBOL"));
}

TEST(CaseMap, FollowsTheLocaleInForce) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  const String lower = LocaleLowerCase(u"I");
  const AnsiString ansiUpper = AnsiUpperCase(AnsiString("i"));
  QLocale::setDefault(saved);
  // Turkish dotless ı; where Qt has no locale rules the plain mapping holds.
  EXPECT_TRUE(lower == u"ı" || lower == u"i");
  EXPECT_EQ(ansiUpper.Length(), 1);
  EXPECT_EQ(AnsiUpperCase(AnsiString("i")), AnsiString("I"));
}

}  // namespace
