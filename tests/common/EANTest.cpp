/*
 * Tests EncodeEANBarcode, which turns a 13-, 12- or 8-digit code into a string of glyph byte
 * codes, and EANGlyph, which maps one letter and one digit to a single glyph. The expected values
 * are compared as lists of integers through Codes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/Uutilidades.h"

namespace {

// Bytes are read as unsigned char so that values above 0x7F compare as positive ints.
std::vector<int> Codes(const AnsiString& s) {
  std::vector<int> out;
  for (unsigned char c : s.Bytes()) out.push_back(c);
  return out;
}

TEST(EncodeEANBarcode, GlyphCodesOfKnownCodes) {
  const struct {
    const char* digits;
    std::vector<int> codes;
  } cases[] = {
      {"5901234123457", {0x26, 0x69, 0x40, 0x41, 0x32, 0x33, 0x44, 0x7C, 0x51, 0x52, 0x53, 0x54, 0x55, 0x77}},
      {"96385074", {0x69, 0x36, 0x33, 0x38, 0x7C, 0x55, 0x50, 0x57, 0x74}},
      {"036000291452", {0x21, 0x60, 0x33, 0x36, 0x30, 0x30, 0x30, 0x7C, 0x52, 0x59, 0x51, 0x54, 0x55, 0x72}},
      {"0036000291452", {0x21, 0x60, 0x33, 0x36, 0x30, 0x30, 0x30, 0x7C, 0x52, 0x59, 0x51, 0x54, 0x55, 0x72}},
      // A wrong check digit is drawn as given.
      {"5901234123450", {0x26, 0x69, 0x40, 0x41, 0x32, 0x33, 0x44, 0x7C, 0x51, 0x52, 0x53, 0x54, 0x55, 0x70}},
      {"00000000", {0x60, 0x30, 0x30, 0x30, 0x7C, 0x50, 0x50, 0x50, 0x70}},
  };
  for (const auto& c : cases) EXPECT_EQ(Codes(EncodeEANBarcode(c.digits)), c.codes) << c.digits;
}

// Every first digit picks its own parity row for the six left-hand digits.
TEST(EncodeEANBarcode, FirstDigitParity) {
  // For first digit d, the five bytes after the second follow rows[d]: with digit 1, 'A' expects
  // 0x31 and 'B' expects 0x41.
  const char* rows[10] = {"AAAAA", "ABABB", "ABBAB", "ABBBA", "BAABB", "BBAAB", "BBBAA", "BABAB", "BABBA", "BBABA"};
  for (int first = 0; first <= 9; ++first) {
    std::string digits = std::to_string(first) + "111111111111";
    const std::string out = EncodeEANBarcode(AnsiString(digits.c_str())).Bytes();
    ASSERT_EQ(out.size(), 14u);
    EXPECT_EQ(out[0], 0x21 + first);
    EXPECT_EQ(out[1], 0x61);  // start guard with set A, always
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[2 + i], rows[first][i] == 'A' ? 0x31 : 0x41) << first << " " << i;
    EXPECT_EQ(out[7], 0x7C);
    EXPECT_EQ(out.substr(8), std::string("\x51\x51\x51\x51\x51\x71"));
  }
}

TEST(EncodeEANBarcode, RefusedInputGivesNothing) {
  // Refused inputs include lengths 0, 1, 7, 9, 11 and 14, as well as spaces, signs, letters or
  // bytes above 0x7F anywhere in the code; each gives an empty result.
  for (const char* digits : {"", "1", "1234567", "123456789", "12345678901", "12345678901234", " 5901234123457",
                             "5901234123457 ", "590123 123457", "-96385074", "9638507A", "+9638507",
                             "5901234\xB2" "23457", "\xD9" "6385074"})
    EXPECT_TRUE(EncodeEANBarcode(AnsiString::FromBytes(digits)).IsEmpty()) << digits;
  // The length is the full 8 bytes, so the embedded NUL is seen as a non-digit and the code is
  // refused.
  EXPECT_TRUE(EncodeEANBarcode(AnsiString::FromBytes(std::string("9638\0" "074", 8))).IsEmpty());
}

TEST(EANGlyph, TableOfLetters) {
  const struct {
    char letter;
    const char* digit;
    int code;
  } cases[] = {{'P', "0", 0x21}, {'P', "9", 0x2A}, {'S', "3", 0x63}, {'A', "7", 0x37}, {'B', "0", 0x40},
               {'B', "9", 0x49}, {'X', "5", 0x7C}, {'X', "0", 0x7C}, {'D', "4", 0x54}, {'C', "9", 0x79}};
  for (const auto& c : cases) {
    const AnsiString g = EANGlyph(c.letter, c.digit);
    ASSERT_EQ(g.Length(), 1) << c.letter << c.digit;
    EXPECT_EQ(static_cast<unsigned char>(g[1]), c.code) << c.letter << c.digit;
  }
  // Letters outside the table, lowercase, a digit, a space and NUL all give an empty string.
  for (char letter : {'Q', 'a', 'x', '0', ' ', '\0'}) EXPECT_TRUE(EANGlyph(letter, "1").IsEmpty()) << letter;
}

}  // namespace
