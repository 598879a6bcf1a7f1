/*
 * Checks conversion between Unicode, UTF-8 and Windows-1252 ANSI bytes, plus AnsiString's
 * one-based editing.
 */
#include <gtest/gtest.h>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/CodePage.h"

TEST(CodePage, SourceTextConvertsToAnsiBytes) {
  // Each character becomes one byte: 'á' becomes 0xE1 and '€' becomes 0x80.
  const AnsiString s("Página €");
  EXPECT_EQ(s.Bytes(), std::string("P\xE1gina \x80"));
  EXPECT_EQ(s.ToUtf8(), "Página €");
  EXPECT_EQ(s.ToUnicode(), u"Página €");
}

TEST(CodePage, CharactersTheCodePageLacksBecomeQuestionMarks) {
  // The non-BMP emoji is a surrogate pair, yet it yields a single '?'.
  EXPECT_EQ(UnicodeToAnsi(u"a\u4E2Db\U0001F600c"), "a?b?c");
}

TEST(CodePage, UndefinedAnsiBytesMapToC1Controls) {
  // Bytes with no Windows-1252 character round-trip through the C1 code points of the same value.
  EXPECT_EQ(AnsiToUnicode("\x81\x8D"), u"\u0081\u008D");
  EXPECT_EQ(UnicodeToAnsi(u"\u0081\u008D"), "\x81\x8D");
}

TEST(CodePage, MalformedUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(Utf8ToUnicode("a\xC3"), u"a\uFFFD");
  // An encoded surrogate is invalid, and each of its three bytes becomes one replacement
  // character.
  EXPECT_EQ(Utf8ToUnicode("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
  EXPECT_FALSE(IsValidUtf8("\xE1"));
}

TEST(AnsiString, OneBasedSubStringPosInsertDelete) {
  AnsiString s("abcdef");
  EXPECT_EQ(s.SubString(2, 3), AnsiString("bcd"));
  EXPECT_EQ(s.SubString(5, 10), AnsiString("ef"));
  // Start 0 is counted as a position before the first character, so a length of 2 yields only "a".
  EXPECT_EQ(s.SubString(0, 2), AnsiString("a"));
  EXPECT_TRUE(s.SubString(7, 1).IsEmpty());
  EXPECT_EQ(s.Pos("cd"), 3);
  EXPECT_EQ(s.Pos("x"), 0);
  // Inserting at 3 gives "abXYcdef"; deleting the first character then gives "bXYcdef".
  s.Insert("XY", 3).Delete(1, 1);
  EXPECT_EQ(s, AnsiString("bXYcdef"));
}
