// The sample host database and its statements, through the label fills.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "labels/EtiquetasLIB.h"
#include "platform/classes/TStrings.h"
#include "platform/data/TField.h"
#include "platform/data/TIBQuery.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/rtl/CodePage.h"
#include "tests/support/HostConnection.h"
#include "tests/support/TempDir.h"
#include "tools/makehostdb/HostDbMaker.h"

namespace {

// The whole suite shares one database made in a temporary folder. Each test opens its own
// connection to it.
class SampleHostDbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new TempDir;
    MakeHostDatabase((dir->Path() / "host.fdb").string(), {80, 7});
  }
  static void TearDownTestSuite() {
    delete dir;
    // Reset so that no dangling pointer remains after the folder's object is freed.
    dir = nullptr;
  }
  // The UTF-8 path is converted to the UnicodeString that the connection takes.
  void SetUp() override { host.Open(Utf8ToUnicode((dir->Path() / "host.fdb").string())); }
  void Run(const std::string& sql) { host.Select(sql); }

  static TempDir* dir;
  HostConnection host;
  // Bound to the connection's query, so every Run leaves its results here.
  TIBQuery& query = host.query;
  TJvMemoryData memdata{nullptr};
};

TempDir* SampleHostDbTest::dir = nullptr;

TEST_F(SampleHostDbTest, BarCodesAreValidEan13AndNamesKeepTheirAccents) {
  // The standard EAN-13 weights are 1 and 3 in turn. For 400638133393 the weighted sum is 89, and
  // (10 - 9) % 10 = 1.
  EXPECT_EQ(Ean13CheckDigit("400638133393"), 1);  // 4006381333931
  EXPECT_EQ(Ean13CheckDigit("841234567890"), 5);
  Run("select codigo_ from codigobarras");
  int codes = 0;
  for (; !query.Eof(); query.Next(), ++codes) {
    const std::string code = UnicodeToUtf8(query.Fields(0)->AsString());
    ASSERT_EQ(code.size(), 13u) << code;
    // The thirteenth digit must equal the check digit computed from the first twelve.
    EXPECT_EQ(code[12] - '0', Ean13CheckDigit(code.substr(0, 12))) << code;
  }
  EXPECT_GT(codes, 80);
  Run("select count(*) from marca where nombre = 'Hermanos Muñoz'");
  EXPECT_EQ(query.Fields(0)->AsInteger(), 1);
  // Only the highest count of properties per article is checked.
  Run("select max(n), min(n) from (select articulo_, count(*) as n from articulo_propiedad group by articulo_)");
  EXPECT_LE(query.Fields(0)->AsInteger(), 7);
  Run("select count(distinct almacen_) from existencias");
  EXPECT_EQ(query.Fields(0)->AsInteger(), 3);
}

TEST_F(SampleHostDbTest, ArticleStatementGivesLabelsWithPropertiesOfTheirArticle) {
  Run(HostArticleStatement());
  FillArticleLabelData(&memdata, &query);
  ASSERT_GT(memdata.RecordCount(), 0);
  // Every label's first property is the article's first one, when it has properties.
  TIBQuery check(nullptr);
  check.SetDatabase(&host.database);
  check.SQL()->Add(u"select ap.articulo_, p.nombre from articulo_propiedad ap join propiedad p on "
                   u"(p.propiedad_ = ap.propiedad_) where ap.orden = 1");
  check.Open();
  std::map<UnicodeString, UnicodeString> first;
  // Maps each article code to the name of its first property (orden = 1).
  for (; !check.Eof(); check.Next()) first[check.Fields(0)->AsString()] = check.Fields(1)->AsString();
  std::set<UnicodeString> withoutLabels;
  for (memdata.First(); !memdata.Eof(); memdata.Next()) {
    const UnicodeString code = memdata.FieldByName(u"codigo_articulo")->AsString();
    const auto it = first.find(code);
    const UnicodeString property = memdata.FieldByName(u"nombre_propiedad1")->AsString();
    // An article without properties must give labels with an empty first property.
    if (it == first.end()) {
      EXPECT_TRUE(property.empty());
    } else if (property != it->second) {
      // A sixth or seventh property starts a label group of its own.
      EXPECT_TRUE(property == u"Garantía" || property == u"Planchado") << UnicodeToUtf8(property);
    }
    EXPECT_EQ(memdata.FieldByName(u"c_b_codigo_barras")->AsString().size(), 13u);
    EXPECT_GT(memdata.FieldByName(u"i_m_p_tarifa1")->AsFloat(), 0);
  }
  // The fill reads the query right to its end.
  EXPECT_TRUE(query.Eof());
}

TEST_F(SampleHostDbTest, GenericStatementAndOneLabelPerRow) {
  Run(HostGenericStatement());
  FillGenericLabelData(&memdata, &query);
  EXPECT_GE(memdata.RecordCount(), 80);
  EXPECT_NE(memdata.FindField(u"C_B_EAN13"), nullptr);

  Run(HostOneLabelPerRowStatement(50));
  FillArticleLabelData(&memdata, &query);
  // The earlier fill left at least 80 records, so getting exactly 50 shows that a fill replaces
  // what the set held.
  EXPECT_EQ(memdata.RecordCount(), 50);
}

}  // namespace
