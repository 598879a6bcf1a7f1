/*
 * Tests the conversion of typed date digits to slashed dates, date validation under the current
 * regional formats, and capitalization of single-byte text, including accented and other non-ASCII
 * letters.
 */
#include <gtest/gtest.h>

#include "common/Ustringsutils.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// Exactly eight characters are converted; any other length, or text that already has slashes,
// gives an empty result.
TEST(DigitsToDate, EightTypedDigits) {
  EXPECT_EQ(DigitsToDateMDY("31122024"), AnsiString("12/31/2024"));
  EXPECT_EQ(DigitsToDateDMY("31122024"), AnsiString("31/12/2024"));
  // The characters are moved, not checked.
  EXPECT_EQ(DigitsToDateDMY("ab cdefg"), AnsiString("ab/ c/defg"));
  for (const char* text : {"", "3112202", "311220245", "31/12/2024"}) {
    EXPECT_TRUE(DigitsToDateMDY(text).IsEmpty()) << text;
    EXPECT_TRUE(DigitsToDateDMY(text).IsEmpty()) << text;
  }
}

TEST(IsValidDateTime, UnderTheCurrentRegionalFormats) {
  // The scope switches the regional formats: day first, with an optional time, and 29 February
  // only in a leap year.
  TFormatSettingsScope es(TFormatSettings::Spanish());
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"31/12/2024", true}, {"31/12/2024 23:59:59", true}, {"29/02/2024", true}, {"", false},
      {"29/02/2023", false}, {"12/31/2024", false},         {"31122024", false},  {"hoy", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidDateTime(c.text), c.valid) << c.text;
  // Under the invariant formats the order flips to month first.
  TFormatSettingsScope us(TFormatSettings::Invariant());
  EXPECT_FALSE(IsValidDateTime("31/12/2024"));
  EXPECT_TRUE(IsValidDateTime("12/31/2024"));
}

// Only the first character is raised, and only when it is a letter; "ÿ" becomes "Ÿ", while "µ" has
// no upper form and stays.
TEST(Capitalize, LowerCaseWithTheFirstCharacterUpper) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"hOLA MUNDO", "Hola mundo"}, {"ñandú", "Ñandú"}, {"ÁRBOL", "Árbol"}, {" abc", " abc"},
      {"", ""},                     {"1ABC", "1abc"},   {"-X", "-x"},       {"a", "A"},
      {"ÿES", "Ÿes"},               {"µM", "µm"},       {"éLITE", "Élite"},
  };
  for (const auto& c : cases) EXPECT_EQ(Capitalize(c.text), AnsiString(c.expected)) << c.text;
  // Bytes that are no letters pass through.
  EXPECT_EQ(Capitalize(AnsiString::FromBytes("\x81Q\x01")).Bytes(), "\x81q\x01");
}

}  // namespace
