// The label data set filled from host statements on a database made by the test.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "labels/EtiquetasLIB.h"
#include "platform/classes/TStrings.h"
#include "platform/data/TField.h"
#include "platform/data/TIBQuery.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"
#include "tests/support/FirebirdTestDb.h"
#include "tests/support/HostConnection.h"

namespace {

// Every host column the article fill reads, in a table the tests fill row by row.
const char* const kHostColumns[] = {
    "codigo_articulo varchar(15)", "desglose_articulo integer", "nombre_articulo varchar(60)",
    "cantidad integer", "cantidad_desglose integer",
    "i_m_p_tarifa_d1 numeric(15,2)", "i_m_p_tarifa_d2 numeric(15,2)", "i_m_p_tarifa_d3 numeric(15,2)",
    "i_m_p_tarifa_d1s numeric(15,2)", "i_m_p_tarifa_d2s numeric(15,2)", "i_m_p_tarifa_d3s numeric(15,2)",
    "i_m_p_tarifa_d1_iva numeric(15,2)", "i_m_p_tarifa_d2_iva numeric(15,2)", "i_m_p_tarifa_d3_iva numeric(15,2)",
    "i_m_p_tarifa_d1s_iva numeric(15,2)", "i_m_p_tarifa_d2s_iva numeric(15,2)", "i_m_p_tarifa_d3s_iva numeric(15,2)",
    "i_m_p_tarifa1 numeric(15,2)", "i_m_p_tarifa2 numeric(15,2)", "i_m_p_tarifa3 numeric(15,2)",
    "i_m_p_tarifa1s numeric(15,2)", "i_m_p_tarifa2s numeric(15,2)", "i_m_p_tarifa3s numeric(15,2)",
    "i_m_p_tarifa1_iva numeric(15,2)", "i_m_p_tarifa2_iva numeric(15,2)", "i_m_p_tarifa3_iva numeric(15,2)",
    "i_m_p_tarifa1s_iva numeric(15,2)", "i_m_p_tarifa2s_iva numeric(15,2)", "i_m_p_tarifa3s_iva numeric(15,2)",
    "i_m_p_tarifa_proveedor numeric(15,2)", "i_m_p_precio_coste numeric(15,2)",
    "i_m_p_tarifa_proveedor_iva numeric(15,2)", "i_m_p_precio_coste_iva numeric(15,2)",
    "c_b_codigo_barras varchar(13)", "almacen_desglose varchar(4)", "nombre_propiedad varchar(30)",
    "valor_propiedad varchar(60)", "descripcion_propiedad varchar(80)", "referencia varchar(20)",
    "texto_cantidad varchar(10)",
};

// Builds the DDL for the host table `filas`: `orden` comes first and is the only column that must
// have a value, and every column in `kHostColumns` follows it. Each test fills rows into this
// table, and the host statement sorts them by `orden`.
std::string HostTable() {
  std::string ddl = "create table filas (orden integer not null";
  for (const char* c : kHostColumns) ddl += std::string(", ") + c;
  return ddl + ")";
}

// A host row: the columns given, in SQL literals; the rest stay empty.
using Row = std::map<std::string, std::string>;

// Each test gets a fresh Firebird database with the article tables and the host table. `Insert`
// writes host rows, `Fill` opens the host select and runs one of the two fills into `memdata`, and
// `At` reads one result back.
class LabelDataTest : public ::testing::Test {
 protected:
  // Turns each `Row` into one insert, so any column not named stays null. `orden` keeps counting
  // across calls through `order_`, so rows from a later call sort after earlier ones. For example,
  // a first call with `{codigo_articulo: 'A'}` gives `insert into filas (orden, codigo_articulo)
  // values (1, 'A')`. Names and values come from the same map walk, so they always pair up.
  void Insert(const std::vector<Row>& rows) {
    std::vector<std::string> sql;
    for (const Row& r : rows) {
      std::string names = "orden";
      std::string values = std::to_string(++order_);
      for (const auto& [k, v] : r) {
        names += ", " + k;
        values += ", " + v;
      }
      sql.push_back("insert into filas (" + names + ") values (" + values + ")");
    }
    db.ExecuteBatch(sql);
  }

  // Opens the host statement as the label window does, then runs a fill.
  void Fill(int mode, const std::string& columns = "*") {
    // Connects only on the first fill; later fills reuse the connection. Tests that fill twice
    // close `query` before the next fill so that `Select` runs on a closed query.
    if (!host.database.Connected()) Connect();
    // Grouping in the article fill depends on row order, so the rows are read back in the order
    // they were inserted.
    host.Select("select " + columns + " from filas order by orden");
    // The fill names the field components it creates from this name. The first test finds
    // `MemdataVALOR_PROPIEDAD5` this way.
    memdata.SetName(u"Memdata");
    // Mode 1 runs the generic fill, which copies the host structure; any other value runs the
    // article fill.
    if (mode == 1)
      FillGenericLabelData(&memdata, &query);
    else
      FillArticleLabelData(&memdata, &query);
  }

  void Connect() { host.Open(db.DatabaseName()); }

  // `MoveBy` counts from the first record, so `record` is zero-based: 0 is the first label.
  UnicodeString At(int record, const char16_t* column) {
    memdata.First();
    memdata.MoveBy(record);
    return memdata.FieldByName(column)->AsString();
  }

  // Spanish format settings stay in force for the fixture's lifetime, so text and numbers are
  // converted the way the label window converts them.
  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  // The article fill queries `marca`, `articulo`, `desglose` and `codigobarras` alongside the host
  // rows. Dropping one of them makes the article statement itself fail.
  FirebirdTestDb db{{
      "create table marca (marca_ integer not null primary key, nombre varchar(40), web varchar(60))",
      "create table articulo (articulo_ varchar(15) not null primary key, nombre varchar(60), marca_ integer, "
      "referencia varchar(20), tarifa1 numeric(15,2), tarifa2 numeric(15,2), tarifa3 numeric(15,2), "
      "tarifa1s numeric(15,2), tarifa2s numeric(15,2), tarifa3s numeric(15,2), ptp numeric(15,2), "
      "preciocoste numeric(15,2))",
      "create table desglose (desglose_ integer not null primary key, articulo_ varchar(15), talla varchar(10))",
      "create table codigobarras (codigo_ varchar(13) not null, articulo_ varchar(15), desglose_ integer)",
      HostTable(),
  }};
  HostConnection host;
  // This is the data set both fills read the host rows from. After a fill, its position shows how
  // far the fill read.
  TIBQuery& query = host.query;
  // Has no owner; the fill adds its fields and opens it.
  TJvMemoryData memdata{nullptr};
  // The last `orden` written; `Insert` increments it before each row.
  int order_ = 0;
};

// Puts the quantity where the fill looks for it: in `cantidad_desglose` when the variant is above
// 0, otherwise in `cantidad`. For example, `Article("A", 1, 2)` sets `cantidad_desglose` = 2 and
// leaves `cantidad` null.
Row Article(const char* code, int desglose, int quantity, const char* warehouse = "'A1'") {
  Row r = {{"codigo_articulo", std::string("'") + code + "'"},
           {"desglose_articulo", std::to_string(desglose)},
           {"almacen_desglose", warehouse}};
  r[desglose > 0 ? "cantidad_desglose" : "cantidad"] = std::to_string(quantity);
  return r;
}

// Works on a copy of `r`, so the base row can be reused with different overrides.
Row With(Row r, const Row& more) {
  for (const auto& [k, v] : more) r[k] = v;
  return r;
}

// With no host rows, the article fill still builds every field, makes none of them required, and
// opens `memdata` with no records. Five groups of property fields follow, sized 15, 30 and 45.
TEST_F(LabelDataTest, ArticleFillColumnsInOrderWithPropertyGroupsAndNoRecordForAnEmptyHost) {
  Fill(0);
  std::vector<UnicodeString> names;
  for (int i = 0; i < memdata.FieldCount(); ++i) {
    names.push_back(memdata.Fields(i)->FieldName());
    EXPECT_FALSE(memdata.Fields(i)->Required()) << UnicodeToUtf8(names.back());
  }
  // Host article columns come first, then the `articulo` columns, then the `marca` columns. Names
  // already used get a suffix, as in `MARCA_1` and `NOMBRE1`. Prices follow with the base names
  // only, then the bar code, then the five property groups.
  const std::vector<UnicodeString> expected = {
      u"CODIGO_ARTICULO", u"DESGLOSE_ARTICULO", u"NOMBRE_ARTICULO", u"ARTICULO_", u"NOMBRE", u"MARCA_",
      u"REFERENCIA", u"TARIFA1", u"TARIFA2", u"TARIFA3", u"TARIFA1S", u"TARIFA2S", u"TARIFA3S", u"PTP",
      u"PRECIOCOSTE", u"MARCA_1", u"NOMBRE1", u"WEB", u"I_M_P_TARIFA1", u"I_M_P_TARIFA2", u"I_M_P_TARIFA3",
      u"I_M_P_TARIFA1S", u"I_M_P_TARIFA2S", u"I_M_P_TARIFA3S", u"I_M_P_TARIFA_PROVEEDOR", u"I_M_P_PRECIO_COSTE",
      u"I_M_P_TARIFA1_IVA", u"I_M_P_TARIFA2_IVA", u"I_M_P_TARIFA3_IVA", u"I_M_P_TARIFA1S_IVA",
      u"I_M_P_TARIFA2S_IVA", u"I_M_P_TARIFA3S_IVA", u"I_M_P_TARIFA_PROVEEDOR_IVA", u"I_M_P_PRECIO_COSTE_IVA",
      u"C_B_CODIGO_BARRAS", u"NOMBRE_PROPIEDAD1", u"VALOR_PROPIEDAD1", u"DESCRIPCION_PROPIEDAD1",
      u"NOMBRE_PROPIEDAD2", u"VALOR_PROPIEDAD2", u"DESCRIPCION_PROPIEDAD2", u"NOMBRE_PROPIEDAD3",
      u"VALOR_PROPIEDAD3", u"DESCRIPCION_PROPIEDAD3", u"NOMBRE_PROPIEDAD4", u"VALOR_PROPIEDAD4",
      u"DESCRIPCION_PROPIEDAD4", u"NOMBRE_PROPIEDAD5", u"VALOR_PROPIEDAD5", u"DESCRIPCION_PROPIEDAD5"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(memdata.FieldByName(u"NOMBRE_PROPIEDAD3")->Size(), 15);
  EXPECT_EQ(memdata.FieldByName(u"VALOR_PROPIEDAD3")->Size(), 30);
  EXPECT_EQ(memdata.FieldByName(u"DESCRIPCION_PROPIEDAD3")->Size(), 45);
  EXPECT_EQ(memdata.FieldByName(u"C_B_CODIGO_BARRAS")->Size(), 13);
  EXPECT_EQ(memdata.FindComponent(u"MemdataVALOR_PROPIEDAD5"), memdata.FieldByName(u"VALOR_PROPIEDAD5"));
  EXPECT_TRUE(memdata.Active());
  EXPECT_EQ(memdata.RecordCount(), 0);
  EXPECT_TRUE(query.Eof());
}

// A variant above 0 reads `cantidad_desglose`, while a variant of 0, null or below 0 reads
// `cantidad`. A quantity of 0, below 0 or null gives no label. For example, `{"1", "9", "2"}`
// reads 2 and gives two records; `{"-1", "1", "9"}` reads `cantidad` and gives one.
TEST_F(LabelDataTest, QuantityComesFromCantidadOrCantidadDesglose) {
  struct Case {
    const char* desglose;
    const char* cantidad;
    const char* cantidadDesglose;
    int labels;
  };
  const Case cases[] = {
      {"0", "2", "9", 2},    {"null", "3", "9", 3}, {"-1", "1", "9", 1}, {"1", "9", "2", 2},
      {"7", "9", "0", 0},    {"0", "0", "5", 0},    {"0", "-4", "5", 0}, {"2", "9", "-1", 0},
      {"0", "null", "5", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.desglose) + " " + k.cantidad + " " + k.cantidadDesglose);
    // Clears the previous case's row. `orden` keeps rising, which does not affect the order of a
    // single row.
    db.Execute("delete from filas");
    Insert({{{"codigo_articulo", "'A'"},
             {"desglose_articulo", k.desglose},
             {"cantidad", k.cantidad},
             {"cantidad_desglose", k.cantidadDesglose}}});
    query.Close();
    Fill(0);
    EXPECT_EQ(memdata.RecordCount(), k.labels);
    EXPECT_TRUE(query.Eof());
  }
}

// Each price field named after a base price takes the variant price, unless the variant is 0 or
// null. Then it keeps the base price.
TEST_F(LabelDataTest, VariantPriceUnlessItIsZeroOrEmptyThenTheBasePrice) {
  const char* const bases[] = {"1", "2", "3", "1s", "2s", "3s", "1_iva", "2_iva", "3_iva", "1s_iva", "2s_iva", "3s_iva"};
  // Variant prices by position: 0, empty, negative, positive, and so on.
  const char* const variants[] = {"0", "null", "-2.5", "4.25", "0.00", "null", "7", "-1", "0", "8.5", "null", "9"};
  Row r = Article("P", 3, 1);
  for (int i = 0; i < 12; ++i) {
    r[std::string("i_m_p_tarifa") + bases[i]] = std::to_string(100 + i);
    r[std::string("i_m_p_tarifa_d") + bases[i]] = variants[i];
  }
  r["i_m_p_tarifa_proveedor"] = "50";
  r["i_m_p_precio_coste"] = "40.5";
  r["i_m_p_tarifa_proveedor_iva"] = "60.5";
  Insert({r});
  Fill(0);
  ASSERT_EQ(memdata.RecordCount(), 1);
  // Traced case by case: index 0's variant is 0, so base 100 stays. Index 2's -2.5 replaces 102.
  // Index 4's "0.00" keeps 104, and index 5's null keeps 105.
  const double expected[] = {100, 101, -2.5, 4.25, 104, 105, 7, -1, 108, 8.5, 110, 9};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(bases[i]);
    EXPECT_DOUBLE_EQ(memdata.FieldByName(Utf8ToUnicode(std::string("i_m_p_tarifa") + bases[i]))->AsFloat(),
                     expected[i]);
  }
  EXPECT_DOUBLE_EQ(memdata.FieldByName(u"i_m_p_tarifa_proveedor")->AsFloat(), 50);
  EXPECT_DOUBLE_EQ(memdata.FieldByName(u"i_m_p_precio_coste")->AsFloat(), 40.5);
  EXPECT_DOUBLE_EQ(memdata.FieldByName(u"i_m_p_tarifa_proveedor_iva")->AsFloat(), 60.5);
  // An empty price is written as the number it reads as.
  EXPECT_EQ(memdata.FieldByName(u"i_m_p_precio_coste_iva")->AsString(), u"0");
  // A positive variant number is copied as it stands.
  EXPECT_EQ(memdata.FieldByName(u"DESGLOSE_ARTICULO")->AsInteger(), 3);
}

// Consecutive rows with the same code, variant and warehouse form a group that holds up to five
// property names. The group's first row sets how many label records are written. A's first group
// starts with quantity 2 and gives two records. B's first five rows start with 1 and give one
// record; its sixth row starts a new group with 3 and gives three records. That makes seven
// records in all.
TEST_F(LabelDataTest, PropertyRowsMakeGroupsOfAtMostFiveByArticleVariantAndWarehouse) {
  auto prop = [](Row r, const char* name) { return With(std::move(r), {{"nombre_propiedad", name}}); };
  Insert({
      prop(Article("A", 1, 2), "'Talla'"),            // group 1: three rows, two labels
      prop(Article("A", 1, 9), "'Color'"),
      prop(Article("A", 1, 9), "'Tejido'"),
      prop(Article("A", 1, 1, "'A2'"), "'Talla'"),     // same variant, other warehouse
      prop(Article("B", 0, 1), "'p1'"),                // seven rows: five, then two
      prop(Article("B", 0, 9), "'p2'"), prop(Article("B", 0, 9), "'p3'"), prop(Article("B", 0, 9), "'p4'"),
      prop(Article("B", 0, 9), "'p5'"), prop(Article("B", 0, 3), "'p6'"), prop(Article("B", 0, 9), "'p7'"),
  });
  Fill(0);
  struct Expected {
    const char16_t* code;
    const char16_t* warehouse;
    std::vector<UnicodeString> names;
  };
  const std::vector<Expected> expected = {
      {u"A", u"A1", {u"Talla", u"Color", u"Tejido", u"", u""}},
      {u"A", u"A1", {u"Talla", u"Color", u"Tejido", u"", u""}},
      {u"A", u"A2", {u"Talla", u"", u"", u"", u""}},
      {u"B", u"A1", {u"p1", u"p2", u"p3", u"p4", u"p5"}},
      {u"B", u"A1", {u"p6", u"p7", u"", u"", u""}},
      {u"B", u"A1", {u"p6", u"p7", u"", u"", u""}},
      {u"B", u"A1", {u"p6", u"p7", u"", u"", u""}},
  };
  ASSERT_EQ(memdata.RecordCount(), static_cast<int>(expected.size()));
  memdata.First();
  for (const Expected& e : expected) {
    // Names the record a failure belongs to.
    SCOPED_TRACE(memdata.RecNo());
    EXPECT_EQ(memdata.FieldByName(u"codigo_articulo")->AsString(), e.code);
    std::vector<UnicodeString> names;
    for (int n = 1; n <= 5; ++n) names.push_back(memdata.FieldByName(u"nombre_propiedad" + IntToStr(n))->AsString());
    EXPECT_EQ(names, e.names);
    memdata.Next();
  }
  // The fill reads the host select to its end.
  EXPECT_TRUE(query.Eof());
}

// Code, variant and warehouse are compared with their letter case: texts
// that differ only in case start a group of their own.
TEST_F(LabelDataTest, CodesAndWarehousesThatDifferOnlyInCaseAreGroupsOfTheirOwn) {
  // Only rows equal in code, variant and warehouse, letter for letter, share a group. For example,
  // `art`/`aLm2` with `Tela` and `Forro` is the one pair that merges.
  struct Case {
    const char* code;
    const char* warehouse;
    const char* property;
  };
  const Case rows[] = {
      {"ART", "ALM2", "Talla"}, {"ART", "alm2", "Color"}, {"art", "alm2", "Peso"},
      {"art", "aLm2", "Tela"},  {"art", "aLm2", "Forro"}, {"art", "AÑ", "Año"},
      {"art", "añ", "Uña"},
  };
  // Every row has variant 3 and quantity 1, so each group gives one record.
  std::vector<Row> inserts;
  for (const Case& r : rows)
    inserts.push_back(With(Article(r.code, 3, 1, ("'" + std::string(r.warehouse) + "'").c_str()),
                           {{"nombre_propiedad", "'" + std::string(r.property) + "'"}}));
  Insert(inserts);
  Fill(0);
  const std::vector<std::vector<UnicodeString>> expected = {
      {u"ART", u"Talla", u""}, {u"ART", u"Color", u""}, {u"art", u"Peso", u""}, {u"art", u"Tela", u"Forro"},
      {u"art", u"Año", u""},   {u"art", u"Uña", u""},
  };
  std::vector<std::vector<UnicodeString>> got;
  for (memdata.First(); !memdata.Eof(); memdata.Next())
    got.push_back({memdata.FieldByName(u"codigo_articulo")->AsString(),
                   memdata.FieldByName(u"nombre_propiedad1")->AsString(),
                   memdata.FieldByName(u"nombre_propiedad2")->AsString()});
  EXPECT_EQ(got, expected);
}

// The host's text is Windows-1252: accents and the euro sign reach the labels
// as the same characters, and a cut counts characters, not bytes.
TEST_F(LabelDataTest, WindowsAnsiTextKeepsItsCharactersThroughBothFills) {
  const std::string fifteen = "ÁÉÍÓÚáéíóúñÑüÜ€";  // fills a column of 15 characters
  Insert({With(Article(fifteen.c_str(), 0, 1), {{"nombre_articulo", "'Camión grúa, 12,50 €'"},
                                                {"referencia", "'Ñandú-€'"},
                                                {"nombre_propiedad", "'" + fifteen + "ç'"},
                                                {"valor_propiedad", "'€ ¡Olé! ¿Qué? «ÿ»'"}})});
  struct Expected {
    const char16_t* column;
    std::u16string value;
  };
  // The expected value is the same 15 characters in UTF-16.
  const std::u16string fifteenText = Utf8ToUnicode(fifteen);
  const std::vector<Expected> article = {
      {u"CODIGO_ARTICULO", fifteenText},
      {u"NOMBRE_ARTICULO", u"Camión grúa, 12,50 €"},
      {u"REFERENCIA", u"Ñandú-€"},
      {u"NOMBRE_PROPIEDAD1", fifteenText},  // the 16th character is cut
      {u"VALOR_PROPIEDAD1", u"€ ¡Olé! ¿Qué? «ÿ»"},
  };
  // The article fill's `NOMBRE_PROPIEDAD1` holds 15 characters, so the `ç` appended to the
  // sixteenth position is cut off.
  Fill(0);
  ASSERT_EQ(memdata.RecordCount(), 1);
  for (const Expected& e : article) EXPECT_EQ(At(0, e.column), e.value) << UnicodeToUtf8(e.column);

  // The generic fill runs on the same row with its own select, which needs the query closed first.
  query.Close();
  // The generic fill copies each host column with its width, so `nombre_propiedad` keeps its 30
  // characters and the `ç` survives.
  Fill(1, "codigo_articulo, nombre_articulo, nombre_propiedad");
  ASSERT_EQ(memdata.RecordCount(), 1);
  const std::vector<Expected> generic = {
      {u"CODIGO_ARTICULO", fifteenText},
      {u"NOMBRE_ARTICULO", u"Camión grúa, 12,50 €"},
      {u"NOMBRE_PROPIEDAD", fifteenText + u"ç"},  // its own column holds 30
  };
  for (const Expected& e : generic) EXPECT_EQ(At(0, e.column), e.value) << UnicodeToUtf8(e.column);
  EXPECT_EQ(memdata.FieldByName(u"CODIGO_ARTICULO")->AsAnsiString().Bytes(),
            "\xC1\xC9\xCD\xD3\xDA\xE1\xE9\xED\xF3\xFA\xF1\xD1\xFC\xDC\x80");
}

// Rows with a null variant are read with variant 0, carry no property name, and never join the row
// before them. The first row gives one record; the second starts its own group with quantity 2 and
// gives two records, for 3 in all.
TEST_F(LabelDataTest, AnEmptyVariantTakesNoPropertyAndTheNextRowStartsAGroup) {
  Row empty = {{"codigo_articulo", "'C'"}, {"cantidad", "1"}, {"almacen_desglose", "'A1'"},
               {"nombre_propiedad", "'Uno'"}};
  Insert({empty, With(empty, {{"nombre_propiedad", "'Dos'"}, {"cantidad", "2"}})});
  Fill(0);
  ASSERT_EQ(memdata.RecordCount(), 3);
  EXPECT_EQ(At(0, u"NOMBRE_PROPIEDAD1"), u"");
  EXPECT_EQ(At(0, u"DESGLOSE_ARTICULO"), u"0");
  EXPECT_EQ(At(1, u"NOMBRE_PROPIEDAD1"), u"");
  EXPECT_EQ(At(2, u"NOMBRE_PROPIEDAD1"), u"");
}

// The second row matches the first in code, variant 4 and warehouse, so it adds only its property
// name. Its quantity 7 and its article name are ignored. Property texts are cut to their field
// sizes: "Composición textil" becomes its first 15 characters, "Composición tex", and 35 and 50
// letters become 30 and 45.
TEST_F(LabelDataTest, ValuesOfTheFirstRowOfAGroupAndPropertyTextsCutToSize) {
  Insert({
      With(Article("D", 4, 1), {{"nombre_articulo", "'Camiseta de algodón'"},
                                {"c_b_codigo_barras", "'8412345678905'"},
                                {"referencia", "'REF-Ñ'"},
                                {"nombre_propiedad", "'Composición textil'"},
                                {"valor_propiedad", "'" + std::string(35, 'v') + "'"},
                                {"descripcion_propiedad", "'" + std::string(50, 'd') + "'"}}),
      With(Article("D", 4, 7), {{"nombre_articulo", "'otro nombre'"}, {"nombre_propiedad", "'Talla'"}}),
  });
  Fill(0);
  ASSERT_EQ(memdata.RecordCount(), 1);
  memdata.First();
  EXPECT_EQ(memdata.FieldByName(u"NOMBRE_ARTICULO")->AsString(), u"Camiseta de algodón");
  EXPECT_EQ(memdata.FieldByName(u"C_B_CODIGO_BARRAS")->AsString(), u"8412345678905");
  EXPECT_EQ(memdata.FieldByName(u"NOMBRE_PROPIEDAD1")->AsString(), u"Composición tex");
  EXPECT_EQ(memdata.FieldByName(u"VALOR_PROPIEDAD1")->AsString(), UnicodeString(30, u'v'));
  EXPECT_EQ(memdata.FieldByName(u"DESCRIPCION_PROPIEDAD1")->AsString(), UnicodeString(45, u'd'));
  EXPECT_EQ(memdata.FieldByName(u"NOMBRE_PROPIEDAD2")->AsString(), u"Talla");
  // A host column named like an article column is copied; the others stay empty.
  EXPECT_EQ(memdata.FieldByName(u"REFERENCIA")->AsString(), u"REF-Ñ");
  // `articulo` and `marca` have no rows here, so their fields stay null.
  EXPECT_TRUE(memdata.FieldByName(u"NOMBRE")->IsNull());
  EXPECT_TRUE(memdata.FieldByName(u"MARCA_1")->IsNull());
}

// The first select leaves out `cantidad`, but the only row has variant 2, so the fill reads
// `cantidad_desglose` and never asks for the missing column.
TEST_F(LabelDataTest, AMissingColumnFailsOnlyWhenItIsRead) {
  Insert({Article("E", 2, 1)});
  // Only variants: cantidad is never read.
  Fill(0, "codigo_articulo, desglose_articulo, cantidad_desglose, nombre_articulo, c_b_codigo_barras, "
          "almacen_desglose, nombre_propiedad, valor_propiedad, descripcion_propiedad, i_m_p_tarifa_d1, "
          "i_m_p_tarifa_d2, i_m_p_tarifa_d3, i_m_p_tarifa_d1s, i_m_p_tarifa_d2s, i_m_p_tarifa_d3s, "
          "i_m_p_tarifa_d1_iva, i_m_p_tarifa_d2_iva, i_m_p_tarifa_d3_iva, i_m_p_tarifa_d1s_iva, "
          "i_m_p_tarifa_d2s_iva, i_m_p_tarifa_d3s_iva, i_m_p_tarifa1, i_m_p_tarifa2, i_m_p_tarifa3, "
          "i_m_p_tarifa1s, i_m_p_tarifa2s, i_m_p_tarifa3s, i_m_p_tarifa1_iva, i_m_p_tarifa2_iva, "
          "i_m_p_tarifa3_iva, i_m_p_tarifa1s_iva, i_m_p_tarifa2s_iva, i_m_p_tarifa3s_iva, "
          "i_m_p_tarifa_proveedor, i_m_p_precio_coste, i_m_p_tarifa_proveedor_iva, i_m_p_precio_coste_iva");
  EXPECT_EQ(memdata.RecordCount(), 1);

  // With variant 0 the fill has to read `cantidad`. The lookup then fails with the query's
  // database error, raised by a query named `IBQuery1`.
  db.Execute("update filas set desglose_articulo = 0");
  query.Close();
  try {
    Fill(0, "codigo_articulo, desglose_articulo, cantidad_desglose");
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, u"IBQuery1: Field 'cantidad' not found");
  }
}

// The text 'dos' is renamed to `cantidad` and read as a quantity, which raises a conversion error
// that the fill passes on.
TEST_F(LabelDataTest, AValueThatDoesNotConvertRaisesTheConversionError) {
  Insert({With(Article("F", 0, 1), {{"texto_cantidad", "'dos'"}})});
  EXPECT_THROW(Fill(0, "codigo_articulo, desglose_articulo, texto_cantidad as cantidad"), EConvertError);
  // After the failed fill, the query is closed and the bad row deleted. The next fill of `*` reads
  // the real `cantidad` of G, 1, and gives one record.
  query.Close();
  Insert({With(Article("G", 0, 1), {{"texto_cantidad", "'3'"}})});
  db.Execute("delete from filas where codigo_articulo = 'F'");
  Fill(0, "*");
  EXPECT_EQ(memdata.RecordCount(), 1);
}

TEST_F(LabelDataTest, TheArticleStatementFailingIsTheDatabaseError) {
  // The article fill's own statement reads this table, so dropping it makes the fill raise
  // `EDatabaseError`.
  db.Execute("drop table codigobarras");
  EXPECT_THROW(Fill(0), EDatabaseError);
}

// The generic fill copies the host select's columns, sizes included: `codigo_articulo` stays 15
// wide. A `NUMBULTOS` column sets how many copies a row gives, and 0, a negative number or null
// still gives one. 3, 1, 0, -2 and null give 3 + 1 + 1 + 1 + 1 = 7 records. The last record is
// `Nnull`, whose `NUMBULTOS` is empty.
TEST_F(LabelDataTest, GenericFillCopiesTheHostStructureAndNumbultosCopies) {
  struct Case {
    const char* numbultos;
    int labels;
  };
  const Case cases[] = {{"3", 3}, {"1", 1}, {"0", 1}, {"-2", 1}, {"null", 1}};
  std::vector<Row> rows;
  for (const Case& k : cases)
    rows.push_back({{"codigo_articulo", "'N" + std::string(k.numbultos) + "'"}, {"cantidad", k.numbultos}});
  Insert(rows);
  Fill(1, "codigo_articulo, cantidad as numbultos, i_m_p_tarifa1 as i_m_p_pvp");
  ASSERT_EQ(memdata.FieldCount(), 3);
  EXPECT_EQ(memdata.Fields(1)->FieldName(), u"NUMBULTOS");
  EXPECT_EQ(memdata.Fields(0)->Size(), 15);
  std::vector<UnicodeString> codes;
  for (memdata.First(); !memdata.Eof(); memdata.Next()) codes.push_back(memdata.Fields(0)->AsString());
  const std::vector<UnicodeString> expected = {u"N3", u"N3", u"N3", u"N1", u"N0", u"N-2", u"Nnull"};
  EXPECT_EQ(codes, expected);
  EXPECT_TRUE(At(6, u"NUMBULTOS").empty());

  // Without NUMBULTOS every row gives one label.
  query.Close();
  // Without `NUMBULTOS`, the five host rows give five records and only the selected column.
  Fill(1, "codigo_articulo");
  EXPECT_EQ(memdata.RecordCount(), 5);
  EXPECT_EQ(memdata.FieldCount(), 1);

  query.Close();
  // A `NUMBULTOS` that is not a number raises a conversion error instead of falling back to one
  // copy.
  db.Execute("update filas set texto_cantidad = 'x'");
  EXPECT_THROW(Fill(1, "codigo_articulo, texto_cantidad as numbultos"), EConvertError);
}

}  // namespace
