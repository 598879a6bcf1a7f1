/*
 * Tests how filter definitions become condition text and descriptions, how values are quoted, and
 * how a definition list maps its lines to definitions. The parameterized suite builds a one-field
 * TFiltroDef from each table row and compares the condition produced for a query or for a data
 * set. The other tests check QuotedFilterValue, FilterDescription and the lookups of TFiltroDefs.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/Dbfiltro.h"
#include "common/Filtro.h"

namespace {

// One row of the condition table: the bounds as typed, the definition kind, whether the condition
// is for a query or a data set, and the exact text expected.
struct ConditionCase {
  const char* name;
  unsigned char kind;
  const char* from;
  const char* to;
  bool forQuery;
  const char* condition;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const ConditionCase& c) {
  return out << c.name;
}

class Conditions : public testing::TestWithParam<ConditionCase> {};

TEST_P(Conditions, AreBuiltFromTheBoundsAsQuotedLiterals) {
  const ConditionCase& c = GetParam();
  // Field NOMBRE with width 10 and label "Nombre"; only the kind and the two bounds change between
  // cases.
  TFiltroDef def("NOMBRE", c.kind, 10, "Nombre", c.from, c.to);
  // Compared as UTF-8 so the accented expectations in this source match byte for byte.
  EXPECT_EQ(FilterCondition(def, c.forQuery).ToUtf8(), c.condition);
}

// An empty lower bound becomes "= '' OR"; an empty upper bound drops the upper limit; eight-digit
// dates become slashed dates without parentheses, month first for queries and day first for data
// sets; a date bound that is not eight digits, such as "1234567", is dropped.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Conditions,
    testing::Values(
        ConditionCase{"BothBounds", 0, "A", "M", false, "(NOMBRE >= 'A' AND NOMBRE <= 'M')"},
        ConditionCase{"BothBoundsQuery", 0, "A", "M", true, "(NOMBRE >= 'A' AND NOMBRE <= 'M')"},
        ConditionCase{"NoLowerBound", 0, "", "M", false, "(NOMBRE = '' OR NOMBRE <= 'M')"},
        ConditionCase{"NoUpperBoundHasNoUpperLimit", 0, "A", "", false, "(NOMBRE >= 'A')"},
        ConditionCase{"NoBoundsTestNothing", 0, "", "", true, ""},
        ConditionCase{"NumericCode", fkNumericCode, "000010", "000200", true,
                      "(NOMBRE >= '000010' AND NOMBRE <= '000200')"},
        ConditionCase{"ChoiceValue", fkChoice, "1", "1", false, "(NOMBRE >= '1' AND NOMBRE <= '1')"},
        ConditionCase{"QuoteDoubled", 0, "O'Brien", "O'Brien", true,
                      "(NOMBRE >= 'O''Brien' AND NOMBRE <= 'O''Brien')"},
        // An entry shaped to break out of its literal stays one literal.
        ConditionCase{"InjectionStaysALiteral", 0, "x') OR (1=1", "z", true,
                      "(NOMBRE >= 'x'') OR (1=1' AND NOMBRE <= 'z')"},
        ConditionCase{"AccentsKept", 0, "Ñandú", "Ñandú", false, "(NOMBRE >= 'Ñandú' AND NOMBRE <= 'Ñandú')"},
        ConditionCase{"DateForQueryIsMonthDayYear", fkDate, "01022024", "29022024", true,
                      "NOMBRE >= '02/01/2024' AND NOMBRE <= '02/29/2024'"},
        ConditionCase{"DateForDataSetIsDayMonthYear", fkDate, "01022024", "29022024", false,
                      "NOMBRE >= '01/02/2024' AND NOMBRE <= '29/02/2024'"},
        ConditionCase{"DateWithoutUpperBound", fkDate, "01022024", "", false, "NOMBRE >= '01/02/2024'"},
        ConditionCase{"DateWithoutLowerBound", fkDate, "1234567", "29022024", true, "NOMBRE <= '02/29/2024'"},
        ConditionCase{"DateWithoutBounds", fkDate, "", "", true, ""}),
    [](const testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

// Each quote is doubled and the whole value wrapped once: "a''b" gives 'a''''b'.
TEST(QuotedFilterValue, DoublesEveryQuote) {
  EXPECT_EQ(QuotedFilterValue("").ToUtf8(), "''");
  EXPECT_EQ(QuotedFilterValue("'").ToUtf8(), "''''");
  EXPECT_EQ(QuotedFilterValue("a''b").ToUtf8(), "'a''''b'");
}

TEST(FilterDescription, ShowsTheEntriesAsTyped) {
  // Label, " : ", lower bound, " - ", upper bound, all raw: the date keeps its typed digits and
  // the empty upper bound leaves a trailing "- ".
  TFiltroDef def("FECHA", fkDate, 8, "Fecha", "01022024", "");
  EXPECT_EQ(FilterDescription(def).ToUtf8(), "Fecha : 01022024 - ");
}

// The definitions are owned by the test; the list only stores their pointers.
TEST(TFiltroDefs, GiveTheDefinitionsOfTheirLines) {
  TFiltroDefs defs;
  TFiltroDef code("CODIGO", 0, 10, "Código");
  TFiltroDef name("NOMBRE", 0, 40, "Nombre");
  defs.Add(&code);
  defs.Add(&name);
  // A line added straight to Items with no object still counts in DefCount, and DefAt gives
  // nullptr for it.
  defs.Items->AddObject(AnsiString("otro"), nullptr);
  EXPECT_EQ(defs.DefCount(), 3);
  EXPECT_EQ(defs.DefAt(0), &code);
  EXPECT_EQ(defs.DefAt(1), &name);
  EXPECT_EQ(defs.DefAt(2), nullptr);
}

}  // namespace
