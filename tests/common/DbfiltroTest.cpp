/*
 * Tests TDBFiltro, which shows the TFVentanaFiltro dialog for a list of TFiltroDef and builds a
 * condition from the entered bounds. It applies the condition either as the Filter of a memory
 * data set or as a WHERE clause rebuilt into a TQuery statement on an embedded Firebird database.
 * In these tests Execute returns 1 when rows remain or no definitions are given, and 2 on Cancel,
 * on no rows left or on a failing query. Execute blocks in the modal dialog, so each test queues
 * its answer with AnswerDialog before calling Execute. TScriptedServices records message boxes,
 * and the Spanish format settings make typed dates day/month/year.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Dbfiltro.h"
#include "common/Filtro.h"
#include "common/uVentanaFiltro.h"
#include "platform/classes/TStrings.h"
#include "platform/data/TField.h"
#include "platform/data/TIBDatabase.h"
#include "platform/data/TIBTransaction.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/data/TQuery.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/TMaskEdit.h"
#include "platform/ui/TScriptedServices.h"
#include "tests/support/FirebirdTestDb.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// Exact message texts compared against the recorded boxes; both end in two line breaks.
const UnicodeString kNoRows = u"No hay ning\u00fan registro que cumple los criterios de filtro...\n\n";
const UnicodeString kQueryError = u"Error en Query...\n\n";

// Answers the filter dialog once it is shown: `fill` sets the entries, then
// OK (or Cancel when `confirm` is false) is pressed.
void AnswerDialog(std::function<void(TFVentanaFiltro&)> fill, bool confirm = true) {
  // The queued call runs only once the event loop turns inside the dialog's modal loop. That is
  // why it can find the dialog as the active modal widget even though it is queued before Execute
  // is called.
  QMetaObject::invokeMethod(
      qApp,
      [fill = std::move(fill), confirm] {
        auto* dialog = qobject_cast<TFVentanaFiltro*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // fill may be null; then the dialog's entries are left as they are and only the button is
        // pressed.
        if (fill) fill(*dialog);
        (confirm ? dialog->BBAceptar : dialog->BBCancelar)->Click();
      },
      Qt::QueuedConnection);
}

// Sets the lower and upper bound of row `row`.
std::function<void(TFVentanaFiltro&)> Entries(std::vector<std::pair<const char*, const char*>> rows) {
  // rows is captured by value because the lambda runs later, after Entries has returned.
  return [rows](TFVentanaFiltro& dialog) {
    for (size_t i = 0; i < rows.size(); ++i) {
      // The suffix is one character '0' + i, so row 0 maps to IniEdit0/FinEdit0, row 1 to
      // IniEdit1/FinEdit1, and so on up to row 9.
      const std::u16string n = std::u16string(u"") + char16_t(u'0' + i);
      qobject_cast<TMaskEdit*>(dialog.FindComponent(u"IniEdit" + n))
          ->SetText(AnsiString(rows[i].first).ToUnicode());
      qobject_cast<TMaskEdit*>(dialog.FindComponent(u"FinEdit" + n))
          ->SetText(AnsiString(rows[i].second).ToUnicode());
    }
  };
}

// Five rows: a name with a quote, a name sharing its prefix, an accented name, an empty name, and
// a 29 February date, so quoting, ordering, empty values and leap days are all exercised.
class DataSetFilter : public testing::Test {
 protected:
  void SetUp() override {
    QtTestApp();
    data.FieldDefs().Add(u"NOMBRE", TFieldType::ftString, 30);
    data.FieldDefs().Add(u"ALTA", TFieldType::ftDate);
    data.Open();
    const struct {
      const char* name;
      int day, month;
    } rows[] = {{"O'Brien", 1, 2}, {"Obrero", 15, 2}, {"Pérez", 29, 2}, {"", 1, 3}, {"Zamora", 31, 1}};
    for (const auto& r : rows) {
      data.Append();
      data.FieldByName(u"NOMBRE")->SetAsString(AnsiString(r.name).ToUnicode());
      data.FieldByName(u"ALTA")->SetAsDateTime(EncodeDate(2024, r.month, r.day));
      data.Post();
    }
  }
  // defs only holds raw pointers, so owned keeps each definition alive for the whole test; 30 is
  // passed as the width of every entry.
  TFiltroDef* Add(const char* column, unsigned char kind, const char* caption, const char* from = "",
                  const char* to = "", const char* mask = "") {
    owned.push_back(std::make_unique<TFiltroDef>(column, kind, 30, caption, from, to, mask));
    defs.Add(owned.back().get());
    return owned.back().get();
  }
  // Walks the data set from First to Eof, so it moves the cursor and lists only the rows the
  // filter lets through.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (data.First(); !data.Eof(); data.Next())
      names.push_back(AnsiString::FromUnicode(data.FieldByName(u"NOMBRE")->AsString()).ToUtf8());
    return names;
  }

  // Declared first, so the Spanish settings are in place before the other members are built and
  // stay in place until after they are destroyed.
  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  TScriptedServices services;
  TJvMemoryData data{nullptr};
  TFiltroDefs defs;
  std::vector<std::unique_ptr<TFiltroDef>> owned;
};

TEST_F(DataSetFilter, WithoutDefinitionsGoesOnAtOnce) {
  // With no definition list, Execute returns 1 without showing a dialog or any box and leaves
  // every row visible; a null data set also returns 1.
  TDBFiltro filter(&data, nullptr);
  EXPECT_EQ(filter.Execute(), 1);
  EXPECT_TRUE(services.MessageBoxes.empty());
  EXPECT_EQ(filter.Description().ToUtf8(), "");
  EXPECT_EQ(data.RecordCount(), 5);
  TDBFiltro nothing(static_cast<TDataSet*>(nullptr), nullptr);
  EXPECT_EQ(nothing.Execute(), 1);
}

TEST_F(DataSetFilter, ANameWithAQuoteSelectsItsRow) {
  Add("NOMBRE", 0, "Nombre");
  TDBFiltro filter(&data, &defs);
  AnswerDialog(Entries({{"O'Brien", "O'Brien"}}));
  EXPECT_EQ(filter.Execute(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"O'Brien"}));
  // The quote in the entered bound is doubled in the filter text, and each definition's condition
  // is wrapped in parentheses.
  EXPECT_EQ(AnsiString::FromUnicode(data.Filter()).ToUtf8(),
            "(NOMBRE >= 'O''Brien' AND NOMBRE <= 'O''Brien')");
  EXPECT_TRUE(data.Filtered());
  EXPECT_EQ(filter.Description().ToUtf8(), "Nombre : O'Brien - O'Brien");
  EXPECT_TRUE(services.MessageBoxes.empty());
  // Dialog() is null after Execute returns, so the dialog lives only for one run.
  EXPECT_EQ(filter.Dialog(), nullptr);  // freed with the run
}

struct RangeCase {
  const char* name;
  const char* from;
  const char* to;
  std::vector<std::string> rows;
};

std::ostream& operator<<(std::ostream& out, const RangeCase& c) {
  return out << c.name;
}

class DataSetRanges : public DataSetFilter, public testing::WithParamInterface<RangeCase> {};

TEST_P(DataSetRanges, SelectTheRowsOfTheBounds) {
  const RangeCase& c = GetParam();
  Add("NOMBRE", 0, "Nombre");
  TDBFiltro filter(&data, &defs);
  AnswerDialog(Entries({{c.from, c.to}}));
  EXPECT_EQ(filter.Execute(), 1);
  EXPECT_EQ(Names(), c.rows);
}

// "Both" keeps O'Brien and Obrero but not "Pérez", which sorts after "P". An empty lower bound
// also takes the empty name. An empty upper bound takes everything from "P" on.
INSTANTIATE_TEST_SUITE_P(
    Bounds, DataSetRanges,
    testing::Values(RangeCase{"Both", "O", "P", {"O'Brien", "Obrero"}},
                    RangeCase{"NoLowerBoundTakesEmptyValuesToo", "", "Obrero", {"O'Brien", "Obrero", ""}},
                    RangeCase{"NoUpperBoundHasNoUpperLimit", "P", "", {"Pérez", "Zamora"}},
                    RangeCase{"NoBoundsTakeEveryRow", "", "", {"O'Brien", "Obrero", "Pérez", "", "Zamora"}}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST_F(DataSetFilter, DatesAreFilteredAsDayMonthYear) {
  // The mask lets a date be typed as eight digits without separators; the filter then shows it as
  // day/month/year.
  Add("ALTA", fkDate, "Alta", "", "", "!99/99/0000;0;_");
  TDBFiltro filter(&data, &defs);
  AnswerDialog(Entries({{"01022024", "29022024"}}));
  EXPECT_EQ(filter.Execute(), 1);
  EXPECT_EQ(AnsiString::FromUnicode(data.Filter()).ToUtf8(), "ALTA >= '01/02/2024' AND ALTA <= '29/02/2024'");
  EXPECT_EQ(Names(), (std::vector<std::string>{"O'Brien", "Obrero", "Pérez"}));
}

TEST_F(DataSetFilter, TwoDefinitionsJoinConditionsAndDescriptions) {
  // Both definitions use the same column, so no row can lie in both A..M and B..C. Execute
  // therefore returns 2, while the description and filter still join both parts.
  Add("NOMBRE", 0, "Código");
  Add("NOMBRE", 0, "Nombre");
  TDBFiltro filter(&data, &defs);
  AnswerDialog(Entries({{"A", "M"}, {"B", "C"}}));
  EXPECT_EQ(filter.Execute(), 2);  // nothing is both A..M and B..C here
  EXPECT_EQ(filter.Description().ToUtf8(), "Código : A - M ** Nombre : B - C");
  EXPECT_EQ(AnsiString::FromUnicode(data.Filter()).ToUtf8(),
            "(NOMBRE >= 'A' AND NOMBRE <= 'M') AND (NOMBRE >= 'B' AND NOMBRE <= 'C')");
}

TEST_F(DataSetFilter, NoRowsLeftShowsTheMessageAndStops) {
  Add("NOMBRE", 0, "Nombre");
  TDBFiltro filter(&data, &defs);
  AnswerDialog(Entries({{"X", "Y"}}));
  EXPECT_EQ(filter.Execute(), 2);
  EXPECT_TRUE(filter.Empty());
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Text, kNoRows);
  EXPECT_EQ(services.MessageBoxes[0].Caption, u"Aviso");
  EXPECT_EQ(services.MessageBoxes[0].Icon, TMsgIcon::Information);
  EXPECT_EQ(services.MessageBoxes[0].Buttons, (std::vector<int>{mrOk}));
  // The data set stays filtered and open.
  EXPECT_TRUE(data.Active());
  EXPECT_TRUE(data.Filtered());
}

TEST_F(DataSetFilter, CancelLeavesDataSetAndDefinitionsAsTheyWere) {
  // The definition starts with bounds "A" and "B"; after Cancel they must still be those, not the
  // "X"/"Y" typed in the dialog.
  TFiltroDef* def = Add("NOMBRE", 0, "Nombre", "A", "B");
  TDBFiltro filter(&data, &defs);
  AnswerDialog(Entries({{"X", "Y"}}), false);
  EXPECT_EQ(filter.Execute(), 2);
  EXPECT_EQ(def->FFrom.ToUtf8(), "A");
  EXPECT_EQ(def->FTo.ToUtf8(), "B");
  EXPECT_FALSE(data.Filtered());
  EXPECT_EQ(data.RecordCount(), 5);
  EXPECT_EQ(filter.Description().ToUtf8(), "");
  EXPECT_TRUE(services.MessageBoxes.empty());
}

TEST_F(DataSetFilter, DefinitionsWithNoLinesApplyAnEmptyCondition) {
  // An empty but non-null list still shows the dialog; pressing OK applies an empty condition and
  // keeps all five rows.
  TDBFiltro filter(&data, &defs);
  AnswerDialog(nullptr);
  EXPECT_EQ(filter.Execute(), 1);
  EXPECT_EQ(data.RecordCount(), 5);
}

TEST_F(DataSetFilter, ConstructorAndDestructorClearTheFilterAndKeepTheRecords) {
  // A filter already on the data set before construction must be removed by the constructor and
  // not restored by the destructor.
  data.SetFilter(u"NOMBRE = 'Zamora'");
  data.SetFiltered(true);
  ASSERT_EQ(data.RecordCount(), 1);
  Add("NOMBRE", 0, "Nombre");
  {
    TDBFiltro filter(&data, &defs);
    EXPECT_FALSE(data.Filtered());
    EXPECT_EQ(data.Filter(), u"");
    EXPECT_EQ(data.RecordCount(), 5);
    AnswerDialog(Entries({{"O'Brien", "O'Brien"}}));
    EXPECT_EQ(filter.Execute(), 1);
    EXPECT_EQ(data.RecordCount(), 1);
  }
  EXPECT_FALSE(data.Filtered());
  EXPECT_EQ(data.Filter(), u"");
  EXPECT_TRUE(data.Active());
  EXPECT_EQ(data.RecordCount(), 5);
}

// The query path on a real database made with the embedded engine.
class QueryFilter : public testing::Test {
 protected:
  // A real database is opened because this path rewrites and reopens the query's SQL. OrderBy is
  // appended as ORDER BY after any WHERE.
  void SetUp() override {
    QtTestApp();
    db.SetDatabaseName(fdb.DatabaseName());
    db.SetLoginPrompt(false);
    db.Params()->Add(u"user_name=SYSDBA");
    tr.SetDefaultDatabase(&db);
    db.SetDefaultTransaction(&tr);
    db.Open();
    query.SetDatabase(&db);
    query.SQL()->Add(u"SELECT NOMBRE, ALTA FROM CLIENTE");
    defs.OrderBy = "NOMBRE DESC";
  }
  TFiltroDef* Add(const char* column, unsigned char kind, const char* caption, const char* mask = "") {
    owned.push_back(std::make_unique<TFiltroDef>(column, kind, 30, caption, "", "", mask));
    defs.Add(owned.back().get());
    return owned.back().get();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (query.First(); !query.Eof(); query.Next())
      names.push_back(AnsiString::FromUnicode(query.FieldByName(u"NOMBRE")->AsString()).ToUtf8());
    return names;
  }

  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  TScriptedServices services;
  // Declared before db, so the database file exists when SetUp opens it. Unlike the memory data
  // set, it has four rows and no empty name.
  FirebirdTestDb fdb{{
      "create table cliente (nombre varchar(30), alta date)",
      "insert into cliente values ('O''Brien', '2024-02-01')",
      "insert into cliente values ('Obrero', '2024-02-15')",
      "insert into cliente values ('Pérez', '2024-02-29')",
      "insert into cliente values ('Zamora', '2024-01-31')",
  }};
  TIBDatabase db{nullptr};
  TIBTransaction tr{nullptr};
  TQuery query{nullptr};
  TFiltroDefs defs;
  std::vector<std::unique_ptr<TFiltroDef>> owned;
};

TEST_F(QueryFilter, RebuildsTheStatementWithTheQuotedConditionAndPutsItBack) {
  Add("NOMBRE", 0, "Nombre");
  {
    TDBFiltro filter(&query, &defs, false);
    AnswerDialog(Entries({{"O'Brien", "Obrero"}}));
    EXPECT_EQ(filter.Execute(), 1);
    EXPECT_EQ(filter.Where().ToUtf8(), "(NOMBRE >= 'O''Brien' AND NOMBRE <= 'Obrero')");
    // The rebuilt statement is the bound SQL, then WHERE with the condition, then ORDER BY from
    // defs, each line ending in CRLF.
    EXPECT_EQ(query.SQL()->Text(),
              u"SELECT NOMBRE, ALTA FROM CLIENTE\r\nWHERE (NOMBRE >= 'O''Brien' AND NOMBRE <= 'Obrero')\r\n"
              u"ORDER BY NOMBRE DESC\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Obrero", "O'Brien"}));
    EXPECT_TRUE(services.MessageBoxes.empty());
    // A second run starts again from the statement as it was bound.
    AnswerDialog(Entries({{"O'Brien", "O'Brien"}}));
    EXPECT_EQ(filter.Execute(), 1);
    // Only the second run's bounds apply, showing the first WHERE was not kept in the statement.
    EXPECT_EQ(Names(), (std::vector<std::string>{"O'Brien"}));
  }
  // Once the filter is destroyed the original statement is back and the query is closed and
  // unprepared.
  EXPECT_EQ(query.SQL()->Text(), u"SELECT NOMBRE, ALTA FROM CLIENTE\r\n");
  EXPECT_FALSE(query.Active());
  EXPECT_FALSE(query.Prepared());
}

// The same dates typed day/month/year are written into the WHERE as month/day/year; Zamora's 31
// January falls outside.
TEST_F(QueryFilter, DatesGoToTheDatabaseAsMonthDayYear) {
  Add("ALTA", fkDate, "Alta", "!99/99/0000;0;_");
  TDBFiltro filter(&query, &defs, false);
  AnswerDialog(Entries({{"01022024", "29022024"}}));
  EXPECT_EQ(filter.Execute(), 1);
  EXPECT_EQ(filter.Where().ToUtf8(), "ALTA >= '02/01/2024' AND ALTA <= '02/29/2024'");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Pérez", "Obrero", "O'Brien"}));
}

// With both bounds empty no WHERE line is written, but ORDER BY still is, and all four rows come
// back.
TEST_F(QueryFilter, AnEmptyConditionRunsTheStatementWithoutWhere) {
  Add("NOMBRE", 0, "Nombre");
  TDBFiltro filter(&query, &defs, false);
  AnswerDialog(Entries({{"", ""}}));
  EXPECT_EQ(filter.Execute(), 1);
  EXPECT_EQ(query.SQL()->Text(), u"SELECT NOMBRE, ALTA FROM CLIENTE\r\nORDER BY NOMBRE DESC\r\n");
  EXPECT_EQ(Names().size(), 4u);
}

// An unknown column makes the query fail: the error box is shown first, then the no-rows box, and
// Execute returns 2.
TEST_F(QueryFilter, AFailingQueryShowsBothMessagesAndStops) {
  Add("NO_SUCH_COLUMN", 0, "Nombre");
  TDBFiltro filter(&query, &defs, false);
  AnswerDialog(Entries({{"A", "Z"}}));
  EXPECT_EQ(filter.Execute(), 2);
  EXPECT_TRUE(filter.Empty());
  EXPECT_EQ(services.MessageTexts(), (std::vector<UnicodeString>{kQueryError, kNoRows}));
  EXPECT_EQ(services.MessageBoxes[0].Caption, u"Aviso");
  EXPECT_EQ(services.MessageBoxes[0].Icon, TMsgIcon::Information);
}

TEST_F(QueryFilter, NoRowsShowsTheMessage) {
  Add("NOMBRE", 0, "Nombre");
  TDBFiltro filter(&query, &defs, false);
  AnswerDialog(Entries({{"X", "Y"}}));
  EXPECT_EQ(filter.Execute(), 2);
  EXPECT_EQ(services.MessageTexts(), (std::vector<UnicodeString>{kNoRows}));
  // After an empty result the query is left open.
  EXPECT_TRUE(query.Active());
}

// With the third argument true, Execute only builds the condition: the statement is unchanged and
// the query stays closed.
TEST_F(QueryFilter, WhereOnlyKeepsTheConditionAndLeavesTheQuery) {
  Add("NOMBRE", 0, "Nombre");
  TDBFiltro filter(&query, &defs, true);
  AnswerDialog(Entries({{"O'Brien", "O'Brien"}}));
  EXPECT_EQ(filter.Execute(), 1);
  EXPECT_EQ(filter.Where().ToUtf8(), "(NOMBRE >= 'O''Brien' AND NOMBRE <= 'O''Brien')");
  EXPECT_EQ(query.SQL()->Text(), u"SELECT NOMBRE, ALTA FROM CLIENTE\r\n");
  EXPECT_FALSE(query.Active());
}

}  // namespace
