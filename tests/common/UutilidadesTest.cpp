/*
 * Tests three text helpers for codes: removing a leading character, dropping spaces, and
 * zero-padding to a fixed width.
 */
#include <gtest/gtest.h>

#include "common/Uutilidades.h"

namespace {

struct TextCase {
  const char* text;
  const char* expected;
};

// The leading character is stripped together with any blanks or control characters between its
// repeats, so "0 0 1" gives "1"; a space before the first zero stops it, so " 0012" is kept.
TEST(StripLeadingChar, LeadingCharactersAndWhatFollowsThem) {
  const TextCase cases[] = {
      {"00 12", "12"},     {" 0012", " 0012"}, {"000", ""},  {"", ""},        {"0\t\x01" "7", "7"},
      {"120", "120"},      {"0a0", "a0"},      {"0 0 1", "1"}, {"0 ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StripLeadingChar(c.text, '0').Bytes(), c.expected) << c.text;
  EXPECT_EQ(StripLeadingChar("xxab", 'x'), AnsiString("ab"));
  // Bytes above 0x7F are not controls.
  EXPECT_EQ(StripLeadingChar(AnsiString::FromBytes("0\xA0" "5"), '0').Bytes(), "\xA0" "5");
}

// Spaces are removed everywhere and whitespace is trimmed at the ends, but an inner tab stays.
TEST(RemoveSpaces, EndsTrimmedInnerBlanksDropped) {
  const TextCase cases[] = {
      {" 1 2 3 ", "123"}, {"\t12\r\n", "12"}, {"1\t2", "1\t2"}, {"   ", ""}, {"", ""}, {"a  b", "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(RemoveSpaces(c.text).Bytes(), c.expected) << c.text;
}

// Spaces are removed and leading zeros stripped before padding, so "00 12" at width 2 gives "12";
// longer codes are not cut, and a width of 0 or less only strips.
TEST(ZeroPad, FixedWidthCodes) {
  const struct {
    const char* text;
    int width;
    const char* expected;
  } cases[] = {
      {" 12 ", 6, "000012"}, {"0012", 3, "012"},   {"1234567", 4, "1234567"}, {"", 4, "0000"},
      {"0000", 2, "00"},     {" 0 0 ", 3, "000"},   {"0012", 0, "12"},         {"0012", -3, "12"},
      {"1 2", 4, "0012"},    {"00 12", 2, "12"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZeroPad(c.text, c.width).Bytes(), c.expected) << c.text << " " << c.width;
}

}  // namespace
