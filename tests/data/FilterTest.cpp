// Filter expressions of the memory data set, as the data-set filter builds them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/TField.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

namespace {

// The fixture is a memory data set named Memdata with a text, an integer and a date field, holding
// six rows. Spanish format settings are in force, so the dates in filters are read day first.
class FilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.SetName(u"Memdata");
    data.FieldDefs().Add(u"NOMBRE", TFieldType::ftString, 20);
    data.FieldDefs().Add(u"UNIDADES", TFieldType::ftInteger);
    data.FieldDefs().Add(u"ALTA", TFieldType::ftDate);
    data.Open();
    struct Row {
      const char* name;
      const char* units;
      TDateTime date;
    };
    // The rows cover a name with an apostrophe, an empty units value, an empty name with no date,
    // a negative number, and values that sort out of insertion order.
    const Row rows[] = {{"Ana", "5", EncodeDate(2024, 2, 1)},     {"O'Brien", "12", EncodeDate(2024, 2, 29)},
                        {"Beatriz", "", EncodeDate(2024, 3, 1)},   {"", "7", 0},
                        {"Mario", "-3", EncodeDate(2024, 1, 31)}, {"Zoe", "100", EncodeDate(2024, 2, 15)}};
    for (const Row& r : rows) {
      data.Append();
      data.FieldByName(u"NOMBRE")->SetAsString(Utf8ToUnicode(r.name));
      data.FieldByName(u"UNIDADES")->SetAsString(Utf8ToUnicode(r.units));
      // A zero date means the date is not set, so that row's ALTA stays null.
      if (r.date != 0) data.FieldByName(u"ALTA")->SetAsDateTime(r.date);
      data.Post();
    }
  }

  // Sets the filter, switches filtering on and walks from First to Eof, collecting the names. A
  // null name is reported as "(empty)"; the row appended with "" shows up that way.
  std::vector<std::string> Shown(const char16_t* filter) {
    data.SetFilter(filter);
    data.SetFiltered(true);
    std::vector<std::string> names;
    for (data.First(); !data.Eof(); data.Next())
      names.push_back(data.FieldByName(u"NOMBRE")->IsNull() ? "(empty)"
                                                            : UnicodeToUtf8(data.FieldByName(u"NOMBRE")->AsString()));
    return names;
  }

  // The format scope is declared before data, so it is built first and destroyed last, and it
  // covers the data set's whole life.
  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  TJvMemoryData data{nullptr};
};

TEST_F(FilterTest, ConditionsSelectTheRecords) {
  struct Case {
    const char16_t* filter;
    std::vector<std::string> shown;
  };
  // UNIDADES compares as a number: '>= 5 and <= 12' selects 5, 12 and 7, where a text comparison
  // would put '12' before '5'. A trailing asterisk matches a prefix, so 'Ma*' selects Mario.
  const std::vector<Case> cases = {
      {u"(NOMBRE >= 'B' AND NOMBRE <= 'N')", {"Beatriz", "Mario"}},
      {u"(NOMBRE = '' OR NOMBRE <= 'B')", {"Ana", "(empty)"}},
      {u"nombre = 'O''Brien'", {"O'Brien"}},
      {u"(UNIDADES >= '5' AND UNIDADES <= '12')", {"Ana", "O'Brien", "(empty)"}},
      {u"UNIDADES = ''", {"Beatriz"}},
      // An empty value sorts before every other.
      {u"UNIDADES < '0' OR UNIDADES > '50'", {"Beatriz", "Mario", "Zoe"}},
      {u"ALTA >= '01/02/2024' AND ALTA <= '29/02/2024'", {"Ana", "O'Brien", "Zoe"}},
      {u"(NOMBRE >= 'A' AND NOMBRE <= 'M') AND (UNIDADES >= '5' AND UNIDADES <= '100')", {"Ana"}},
      {u"NOT (NOMBRE = 'Ana') AND UNIDADES <> '7'", {"O'Brien", "Beatriz", "Mario", "Zoe"}},
      {u"'Zoe' = NOMBRE", {"Zoe"}},
      {u"UNIDADES >= 5", {"Ana", "O'Brien", "(empty)", "Zoe"}},
      {u"NOMBRE = 'Ma*'", {"Mario"}},
      {u"NOMBRE <> 'Ma*' AND NOMBRE >= 'M'", {"O'Brien", "Zoe"}},
      {u"", {"Ana", "O'Brien", "Beatriz", "(empty)", "Mario", "Zoe"}},
  };
  // RecordCount must match the rows walked, so it counts only the records that pass the filter.
  for (const Case& c : cases) {
    SCOPED_TRACE(UnicodeToUtf8(c.filter));
    EXPECT_EQ(Shown(c.filter), c.shown);
    EXPECT_EQ(data.RecordCount(), static_cast<int>(c.shown.size()));
  }
}

TEST_F(FilterTest, AQuotedValueCannotChangeTheCondition) {
  // The value of a name such as x' OR 'a' = 'a, quoted with its quotes doubled.
  EXPECT_TRUE(Shown(u"NOMBRE = 'x'' OR ''a'' = ''a'").empty());
}

// A filter that matches nothing leaves the data set both empty and at Eof, and switching filtering
// off brings all six rows back.
TEST_F(FilterTest, FilterAppliesOnlyWhileFilteredAndNothingLeftIsEmpty) {
  EXPECT_EQ(Shown(u"NOMBRE = 'Nadie'").size(), 0u);
  EXPECT_TRUE(data.IsEmpty());
  EXPECT_TRUE(data.Eof());
  data.SetFiltered(false);
  EXPECT_EQ(data.RecordCount(), 6);
  // Closing and opening keeps the filter in force.
  data.SetFilter(u"NOMBRE = 'Ana'");
  data.SetFiltered(true);
  // After reopening, of the two rows appended only Ana passes the filter that is still set, which
  // gives a count of 1.
  data.Close();
  data.Open();
  EXPECT_EQ(data.RecordCount(), 0);  // the memory data set starts empty again
  data.Append();
  data.FieldByName(u"NOMBRE")->SetAsString(u"Ana");
  data.Post();
  data.Append();
  data.FieldByName(u"NOMBRE")->SetAsString(u"Eva");
  data.Post();
  EXPECT_EQ(data.RecordCount(), 1);
}

// Comparison is case-sensitive by default. foCaseInsensitive also applies to prefix patterns.
// Setting foNoPartialCompare alone replaces the options, so the asterisk no longer matches a
// prefix and 'Zo*' finds nothing.
TEST_F(FilterTest, CaseInsensitiveAndPartialCompareOptions) {
  EXPECT_TRUE(Shown(u"NOMBRE = 'ana'").empty());
  data.SetFilterOptions(foCaseInsensitive);
  EXPECT_EQ(Shown(u"NOMBRE = 'ana'"), std::vector<std::string>{"Ana"});
  EXPECT_EQ(Shown(u"NOMBRE = 'zo*'"), std::vector<std::string>{"Zoe"});
  data.SetFilterOptions(foNoPartialCompare);
  EXPECT_TRUE(Shown(u"NOMBRE = 'Zo*'").empty());
}

// Each expression is refused for a different reason: an unterminated quote, a missing operator, a
// dangling AND, an unclosed parenthesis, an unknown field, a value the field's type cannot take,
// an impossible date, trailing text, or a comparison of two fields.
TEST_F(FilterTest, MalformedExpressionsAreRefusedWithAClearError) {
  const char16_t* const bad[] = {
      u"NOMBRE = 'Ana",  u"NOMBRE 'Ana'",      u"NOMBRE = 'Ana' AND", u"(NOMBRE = 'Ana'",
      u"PRECIO = '1'",   u"UNIDADES = 'cinco'", u"ALTA = '31/02/2024'", u"NOMBRE = 'a' ; DROP",
      u"NOMBRE = ALTA",
  };
  for (const char16_t* f : bad) {
    SCOPED_TRACE(UnicodeToUtf8(f));
    // Filtering is switched off before each new filter is set, so the error is raised by
    // SetFiltered(true), and Filtered must still be false afterwards.
    data.SetFiltered(false);
    data.SetFilter(f);
    try {
      data.SetFiltered(true);
      FAIL() << "accepted";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message.rfind(u"Memdata: Error in filter expression", 0), 0u) << e.what();
    }
    EXPECT_FALSE(data.Filtered());
  }
  // Deep nesting is refused, not a crash.
  std::u16string deep(5000, u'(');
  data.SetFilter(deep + u"NOMBRE = 'Ana'" + std::u16string(5000, u')'));
  EXPECT_THROW(data.SetFiltered(true), EDatabaseError);
}

}  // namespace
