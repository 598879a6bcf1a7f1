// Firebird access on database files made by the test with the embedded engine.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/classes/TStrings.h"
#include "platform/data/TFloatField.h"
#include "platform/data/TIBDatabase.h"
#include "platform/data/TIBQuery.h"
#include "platform/data/TIBStringField.h"
#include "platform/data/TIBTransaction.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TLargeintField.h"
#include "platform/data/TQuery.h"
#include "platform/data/TDateField.h"
#include "platform/data/TSmallintField.h"
#include "platform/data/TMemoField.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/FirebirdTestDb.h"

namespace {

// The components of the label window, on a test database.
struct Connection {
  // Wires the database, transaction and query together as the label window does: no login prompt,
  // user SYSDBA, a read-committed nowait transaction as the database's default, and a query bound
  // to both. The component names show up in error messages, as in "IBQuery1: Field ... not found".
  explicit Connection(const UnicodeString& name) {
    db.SetName(u"IBDatabase1");
    db.SetDatabaseName(name);
    db.SetLoginPrompt(false);
    db.Params()->Add(u"user_name=SYSDBA");
    tr.SetName(u"IBTransaction1");
    tr.SetDefaultDatabase(&db);
    tr.Params()->Add(u"read_committed");
    tr.Params()->Add(u"rec_version");
    tr.Params()->Add(u"nowait");
    db.SetDefaultTransaction(&tr);
    query.SetName(u"IBQuery1");
    query.SetDatabase(&db);
    query.SetTransaction(&tr);
  }
  // Connects only on first use, then closes any open result before replacing the SQL, so one
  // Connection can run several statements in turn.
  void Open(const char* sql) {
    if (!db.Connected()) db.Open();
    query.Close();
    query.SQL()->Clear();
    query.SQL()->Add(AnsiString(sql));
    query.Open();
  }
  // db is declared first, so it is destroyed after the transaction and the query that point to it.
  TIBDatabase db{nullptr};
  TIBTransaction tr{nullptr};
  TIBQuery query{nullptr};
};

class IBQueryTest : public ::testing::Test {
 protected:
  // The Spanish settings give the decimal comma ("12,5") and the day-first date text that the
  // expectations use.
  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  // Two tables: A1 has a value in every column and a matching brand, while A2 is null everywhere
  // except its key.
  FirebirdTestDb fdb{{
      "create table marca (marca_ integer not null primary key, nombre varchar(40))",
      "create table articulo (articulo_ varchar(15) not null primary key, nombre varchar(60), marca_ integer, "
      "tarifa1 numeric(15,2), unidades smallint, stock bigint, alta date, notas blob sub_type text, "
      "codigo char(6))",
      "insert into marca values (1, 'Señor Pérez')",
      "insert into articulo values ('A1', 'Camión de juguete', 1, 12.50, 3, 10000000000, '2024-02-29', "
      "'Muy bonito', 'AB')",
      "insert into articulo values ('A2', null, null, null, null, null, null, null, null)",
  }};
  // c is declared after fdb, so the database file exists before the connection components are
  // given its name.
  Connection c{fdb.DatabaseName()};
};

// Repeated names take the first free number. m.* repeats MARCA_, giving MARCA_1, and NOMBRE,
// giving NOMBRE1. The alias MARCA_1X clashes with nothing and stays as it is. The last alias,
// nombre, finds NOMBRE and NOMBRE1 taken and becomes NOMBRE2, for 14 fields in all.
TEST_F(IBQueryTest, RepeatedNamesGetTheFirstFreeNumber) {
  c.Open("select a.articulo_ as codigo_articulo, a.*, m.*, m.marca_ as marca_1x, a.nombre as nombre "
         "from articulo a left outer join marca m on (a.marca_ = m.marca_)");
  std::vector<UnicodeString> names;
  for (int i = 0; i < c.query.FieldCount(); ++i) names.push_back(c.query.Fields(i)->FieldName());
  const std::vector<UnicodeString> expected = {u"CODIGO_ARTICULO", u"ARTICULO_", u"NOMBRE", u"MARCA_",
                                               u"TARIFA1", u"UNIDADES", u"STOCK", u"ALTA", u"NOTAS", u"CODIGO",
                                               u"MARCA_1", u"NOMBRE1", u"MARCA_1X", u"NOMBRE2"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(c.query.FieldDefs().Count(), 14);
}

// Each column type maps to a field class: varchar to TIBStringField (size 60), integer,
// numeric(15,2) to TFloatField, smallint, bigint, date, and text blob to TMemoField.
TEST_F(IBQueryTest, TypesSizesAndValuesComeFromTheDatabase) {
  c.Open("select * from articulo order by articulo_");
  TField* nombre = c.query.FieldByName(u"nombre");
  EXPECT_NE(dynamic_cast<TIBStringField*>(nombre), nullptr);
  EXPECT_EQ(nombre->Size(), 60);
  EXPECT_EQ(nombre->AsString(), u"Camión de juguete");
  EXPECT_EQ(nombre->AsAnsiString(), AnsiString("Camión de juguete"));
  EXPECT_NE(dynamic_cast<TIntegerField*>(c.query.FieldByName(u"MARCA_")), nullptr);
  EXPECT_NE(dynamic_cast<TFloatField*>(c.query.FieldByName(u"TARIFA1")), nullptr);
  EXPECT_DOUBLE_EQ(c.query.FieldByName(u"TARIFA1")->AsFloat(), 12.5);
  EXPECT_EQ(c.query.FieldByName(u"TARIFA1")->AsString(), u"12,5");
  EXPECT_NE(dynamic_cast<TSmallintField*>(c.query.FieldByName(u"UNIDADES")), nullptr);
  EXPECT_EQ(c.query.FieldByName(u"UNIDADES")->AsInteger(), 3);
  EXPECT_NE(dynamic_cast<TLargeintField*>(c.query.FieldByName(u"STOCK")), nullptr);
  EXPECT_EQ(c.query.FieldByName(u"STOCK")->AsLargeInt(), 10000000000LL);
  EXPECT_NE(dynamic_cast<TDateField*>(c.query.FieldByName(u"ALTA")), nullptr);
  EXPECT_DOUBLE_EQ(c.query.FieldByName(u"ALTA")->AsDateTime(), EncodeDate(2024, 2, 29));
  EXPECT_EQ(c.query.FieldByName(u"ALTA")->AsString(), u"29/02/2024");
  EXPECT_NE(dynamic_cast<TMemoField*>(c.query.FieldByName(u"NOTAS")), nullptr);
  EXPECT_EQ(c.query.FieldByName(u"NOTAS")->AsString(), u"Muy bonito");
  // CHAR columns lose their padding.
  EXPECT_EQ(c.query.FieldByName(u"CODIGO")->AsString(), u"AB");

  // On row A2 every nullable column is null, reads as an empty string, and reads as zero through
  // the numeric getters.
  c.query.Next();
  ASSERT_FALSE(c.query.Eof());
  for (const char16_t* name : {u"NOMBRE", u"MARCA_", u"TARIFA1", u"UNIDADES", u"STOCK", u"ALTA", u"NOTAS"}) {
    SCOPED_TRACE(UnicodeToUtf8(name));
    EXPECT_TRUE(c.query.FieldByName(name)->IsNull());
    EXPECT_EQ(c.query.FieldByName(name)->AsString(), u"");
  }
  EXPECT_EQ(c.query.FieldByName(u"MARCA_")->AsInteger(), 0);
  EXPECT_EQ(c.query.FieldByName(u"TARIFA1")->AsFloat(), 0.0);
  c.query.Next();
  EXPECT_TRUE(c.query.Eof());
}

// FindField ignores case and returns the same field object. A missing name raises an error whose
// message starts with the query's component name.
TEST_F(IBQueryTest, LooksUpColumnsWithoutRegardToCaseAndNamesTheQueryWhenMissing) {
  c.Open("select articulo_ as codigo_articulo from articulo");
  EXPECT_EQ(c.query.FindField(u"Codigo_Articulo"), c.query.FieldByName(u"CODIGO_ARTICULO"));
  try {
    c.query.FieldByName(u"cantidad");
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"IBQuery1: Field 'cantidad' not found");
  }
}

// A bookmark taken on A1 brings the query back to A1 after Next. A query result is read-only, so
// Append throws.
TEST_F(IBQueryTest, BookmarksAndEndOfRowsOnAQuery) {
  c.Open("select articulo_ from articulo order by articulo_");
  TBookmark first = c.query.GetBookmark();
  c.query.Next();
  EXPECT_EQ(c.query.Fields(0)->AsString(), u"A2");
  c.query.GotoBookmark(first);
  EXPECT_EQ(c.query.Fields(0)->AsString(), u"A1");
  c.query.FreeBookmark(first);
  EXPECT_EQ(c.query.RecordCount(), 2);
  EXPECT_THROW(c.query.Append(), EDatabaseError);  // read-only
}

// After a failed open, the query stays inactive and the same connection runs the next statement.
TEST_F(IBQueryTest, DatabaseErrorsCarryTheServersMessage) {
  c.db.Open();
  c.query.SQL()->Clear();
  c.query.SQL()->Add(u"select * from no_such_table");
  try {
    c.query.Open();
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Message.find(u"Table unknown"), UnicodeString::npos) << e.what();
    EXPECT_NE(e.Message.find(u"NO_SUCH_TABLE"), UnicodeString::npos) << e.what();
  }
  EXPECT_FALSE(c.query.Active());
  // The connection stays usable.
  c.Open("select count(*) from articulo");
  EXPECT_EQ(c.query.Fields(0)->AsInteger(), 2);
}

// The count afterwards proves that neither statement ran: A1 is still joined to a brand that still
// has its name, so the count is 1.
TEST_F(IBQueryTest, AStatementThatReturnsNoRowsIsRefusedBeforeItRuns) {
  for (const char* sql : {"delete from articulo", "update marca set nombre = 'x'"}) {
    SCOPED_TRACE(sql);
    EXPECT_THROW(c.Open(sql), EDatabaseError);
    EXPECT_FALSE(c.query.Active());
  }
  c.Open("select count(*) from articulo a join marca m on (m.marca_ = a.marca_) where m.nombre = 'Señor Pérez'");
  EXPECT_EQ(c.query.Fields(0)->AsInteger(), 1);
}

// A commit closes the query. Closing the database also closes the query and ends the transaction.
TEST_F(IBQueryTest, EndingTheTransactionOrDisconnectingClosesTheQuery) {
  c.Open("select * from marca");
  c.tr.Commit();
  EXPECT_FALSE(c.query.Active());
  c.Open("select * from marca");
  c.db.Close();
  EXPECT_FALSE(c.query.Active());
  EXPECT_FALSE(c.tr.InTransaction());
}

// After an explicit Prepare, Close keeps the statement prepared; only Unprepare drops it.
TEST_F(IBQueryTest, TheOlderQueryPreparesAndOpensOnTheSameClient) {
  c.db.Open();
  TQuery q(nullptr);
  q.SetDatabase(&c.db);
  q.SQL()->Add(u"select nombre from marca");
  q.Prepare();
  EXPECT_TRUE(q.Prepared());
  q.Open();
  EXPECT_EQ(q.Fields(0)->AsString(), u"Señor Pérez");
  q.Close();
  EXPECT_TRUE(q.Prepared());
  q.Unprepare();
  EXPECT_FALSE(q.Prepared());
  q.SQL()->Clear();
  q.SQL()->Add(u"select count(*) from marca where nombre = 'Señor Pérez'");
  q.Open();
  EXPECT_EQ(q.Fields(0)->AsInteger(), 1);
  q.Close();
  // Opened without Prepare: the statement goes with the close.
  EXPECT_FALSE(q.Prepared());
}

// Each bad target must raise EDatabaseError naming the expected part of the server's message, and
// must leave the database disconnected.
TEST(IBDatabaseErrors, AFileThatCannotBeOpenedRaisesTheDatabaseError) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string name;
    const char16_t* mention;  // part of the server's message
  };
  std::filesystem::create_directories(dir.Path() / "folder");
  std::ofstream(dir / "garbage.fdb") << "this is no database";
  const Case cases[] = {
      {"missing file", (dir / "missing.fdb").string(), u"No such file or directory"},
      {"not a database", (dir / "garbage.fdb").string(), u""},
      {"a folder", (dir / "folder").string(), u""},
      // A server part goes to that server; none listens on this port.
      {"no server", "localhost/3999:" + (dir / "missing.fdb").string(), u"network request to host \"localhost\""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TIBDatabase db(nullptr);
    db.SetDatabaseName(Utf8ToUnicode(k.name));
    db.SetLoginPrompt(false);
    try {
      db.Open();
      ADD_FAILURE() << "connected";
    } catch (const EDatabaseError& e) {
      EXPECT_NE(e.Message.find(k.mention), UnicodeString::npos) << e.what();
    }
    EXPECT_FALSE(db.Connected());
  }
  // A database given no name at all also refuses to open.
  TIBDatabase unnamed(nullptr);
  EXPECT_THROW(unnamed.Open(), EDatabaseError);
}

// read_comitted is not a known option, so StartTransaction throws and no transaction is left open.
TEST(IBDatabaseErrors, UnknownTransactionOptionsAreRefused) {
  FirebirdTestDb fdb;
  TIBDatabase db(nullptr);
  db.SetDatabaseName(fdb.DatabaseName());
  db.Open();
  TIBTransaction tr(nullptr);
  tr.SetDefaultDatabase(&db);
  tr.Params()->Add(u"read_comitted");
  EXPECT_THROW(tr.StartTransaction(), EDatabaseError);
  EXPECT_FALSE(tr.InTransaction());
}

}  // namespace
