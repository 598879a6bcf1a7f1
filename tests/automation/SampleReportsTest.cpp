/*
 * Tests for the sample report maker and the data-source catalog. Each invoice kind must build a
 * document with its own table, one header area, one invoice group footer, one width for every
 * section and fields that resolve. Each option must remove or change only the piece its name
 * gives. WriteSampleSet writes the .rpt files and a list file, in ANSI or in UTF-8 behind a
 * byte-order mark. The committed data-source JSON must equal what the maker writes, and the
 * catalog must find DSNs in connection text and search folders in the environment.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/automation/TDataSourceCatalog.h"
#include "platform/automation/TReportDocumentFile.h"
#include "platform/classes/TStringList.h"
#include "platform/rtl/CodePage.h"
#include "tests/support/TempDir.h"
#include "tools/makereports/SampleReports.h"

namespace {

namespace fs = std::filesystem;

// Expected shape of one kind: the first table's name, the area kind searched for as the header,
// the width every section must have, and fields that must all resolve.
struct KindCase {
  const char16_t* kind;
  const char16_t* table;
  CRAreaKind header;  // the area that gets the QR section
  std::int32_t width;
  std::vector<const char16_t*> fields;  // fields the adapter's objects name
};

// Each kind has the invoice table, header and fields that the adaptation
// works on, so the sample reports exercise its whole road.
TEST(SampleReports, EachKindHasWhatTheAdaptationUses) {
  // FACTURATPV and FACTURASIMPLI use a report header and width 4320, while the other two use a
  // page header and width 11520. FACTURASIMPLI reads from TICKET, not from FACTURA.
  const KindCase cases[] = {
      {u"FACTURA", u"FACTURA", crPageHeader, 11520, {u"{FACTURA.VERIFACTU_GUID}"}},
      {u"FACTURATPV", u"FACTURA", crReportHeader, 4320,
       {u"{FACTURA.VERIFACTU_GUID}", u"{FACTURA.MOTIVORECT}", u"{FACTURA.SERIEFRA_RECTIFICADA_}",
        u"{FACTURA.NUMFRA_RECTIFICADA_}", u"{SERIE.RECTIFICATIVA}"}},
      {u"FACTURASIMPLI", u"TICKET", crReportHeader, 4320,
       {u"{TICKET.VERIFACTU_GUID}", u"{TICKET.MOTIVORECT}", u"{TICKET.SERIE_TICKET_RECT}",
        u"{TICKET.NUMERO_TICKET_RECT}", u"{SERIE.RECTIFICATIVA}"}},
      {u"FACTURACOMPRA", u"FACTURACOMPRA", crPageHeader, 11520, {u"{FACTURACOMPRA.VERIFACTU_GUID}"}},
  };
  for (const KindCase& c : cases) {
    // Every failure inside the loop is labelled with the kind that produced it.
    SCOPED_TRACE(UnicodeToUtf8(c.kind));
    const auto doc = SampleReports::MakeInvoiceReport(c.kind);
    ASSERT_FALSE(doc->Tables.empty());
    EXPECT_EQ(doc->Tables[0]->Name, c.table);
    // The default document has no VERIFACTU table; only the AlreadyLinked option, tested below,
    // adds one.
    EXPECT_FALSE(doc->FindTable(u"VERIFACTU"));
    // Fields are looked up in the braced TABLE.FIELD form that report objects use.
    for (const char16_t* field : c.fields) EXPECT_TRUE(doc->ResolveField(field)) << UnicodeToUtf8(field);
    const TReportArea* header = nullptr;
    int invoiceGroups = 0, objects = 0;
    for (const auto& area : doc->Areas) {
      // Only the first area of the header kind is kept, so a later area of the same kind cannot
      // replace it.
      if (!header && area->Kind == c.header) header = area.get();
      // A group footer counts as the invoice group when its condition field contains FACTURA_ or
      // NUMEROFAC_, and exactly one such footer must exist.
      if (area->Kind == crGroupFooter &&
          (area->GroupConditionField.find(u"FACTURA_") != UnicodeString::npos ||
           area->GroupConditionField.find(u"NUMEROFAC_") != UnicodeString::npos))
        ++invoiceGroups;
      for (const auto& section : area->Sections) {
        // Objects are summed over every section of every area, and each of those sections must
        // have the case's width.
        objects += static_cast<int>(section->Objects.size());
        EXPECT_EQ(section->Width, c.width);
      }
    }
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->Sections.empty());
    // A report header must come first in Areas; a page header has no position check here.
    if (c.header == crReportHeader) {
      EXPECT_EQ(doc->Areas[0].get(), header);
    }
    EXPECT_EQ(invoiceGroups, 1);
    // A lower bound, not an exact count of objects.
    EXPECT_GE(objects, 20);
    // What the maker builds is a valid document.
    EXPECT_NO_THROW(ReportDocumentFile::Parse(ReportDocumentFile::Serialize(*doc)));
  }
}

TEST(SampleReports, OptionsTakeOutWhatTheirNameSays) {
  using SampleReports::TOptions;
  // True as soon as any area has the kind asked for.
  auto has = [](const TReportDocument& doc, CRAreaKind kind) {
    for (const auto& area : doc.Areas)
      if (area->Kind == kind) return true;
    return false;
  };
  EXPECT_FALSE(has(*SampleReports::MakeInvoiceReport(u"FACTURA", {.PageHeader = false}), crPageHeader));
  EXPECT_NE(SampleReports::MakeInvoiceReport(u"FACTURATPV", {.ReportHeader = false})->Areas[0]->Kind, crReportHeader);
  // The indexes assume the layout: FACTURACOMPRA has its page header at Areas[1], FACTURASIMPLI
  // its report header at Areas[0]. Either way HeaderSections = false leaves that area with no
  // sections.
  EXPECT_TRUE(SampleReports::MakeInvoiceReport(u"FACTURACOMPRA", {.HeaderSections = false})->Areas[1]->Sections.empty());
  EXPECT_TRUE(SampleReports::MakeInvoiceReport(u"FACTURASIMPLI", {.HeaderSections = false})->Areas[0]->Sections.empty());
  EXPECT_FALSE(SampleReports::MakeInvoiceReport(u"FACTURA", {.VerifactuGuid = false})->Tables[0]->FindField(u"VERIFACTU_GUID"));
  const auto linked = SampleReports::MakeInvoiceReport(u"FACTURA", {.AlreadyLinked = true});
  ASSERT_TRUE(linked->FindTable(u"VERIFACTU"));
  // The link added last must point at the VERIFACTU table the option created.
  EXPECT_EQ(linked->Links.back()->Destination, linked->FindTable(u"VERIFACTU"));
  EXPECT_FALSE(has(*SampleReports::MakeInvoiceReport(u"FACTURA", {.InvoiceGroup = false}), crGroupFooter));
  // 5499 matches neither default width, so it can only come from the option.
  EXPECT_EQ(SampleReports::MakeInvoiceReport(u"FACTURA", {.Width = 5499})->Areas[1]->Sections[0]->Width, 5499);
}

TEST(SampleReports, SetWritesReportsAndAnAnsiListWithCrLf) {
  TempDir dir;
  // Writes the four kinds twice, numbered 0001 and 0002, and returns the path of the list file.
  const fs::path list = SampleReports::WriteSampleSet(dir / "formatos", 2);
  // Binary mode keeps the CR LF bytes exactly as written.
  std::ifstream in(list, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // Paths in the list are absolute.
  const std::string folder = fs::absolute(dir / "formatos").string();
  std::string expected;
  // Number is the outer loop and kind the inner one, so the first line is
  // FACTURA;<folder>/FACTURA_0001.rpt followed by CR LF.
  for (const char* n : {"0001", "0002"})
    for (const char* kind : {"FACTURA", "FACTURATPV", "FACTURASIMPLI", "FACTURACOMPRA"})
      expected += std::string(kind) + ";" + folder + "/" + kind + "_" + n + ".rpt\r\n";
  EXPECT_EQ(s.str(), expected);
  // A file named in the list must load as a report document.
  EXPECT_NO_THROW(ReportDocumentFile::Load(dir / "formatos" / "FACTURASIMPLI_0002.rpt"));
}

// The list is ANSI while its paths fit the code page, and UTF-8 behind a
// byte-order mark when they do not; either way its reader gets the paths back.
TEST(SampleReports, ListIsAnsiUnlessAPathNeedsUtf8) {
  struct Case {
    const char* folder;  // UTF-8
    bool utf8;
  };
  // ñ fits the code page, so "año" stays ANSI. 中 does not, and one such character is enough to
  // switch the whole list to UTF-8.
  const Case cases[] = {{"formatos", false}, {"año", false}, {"c中", true}, {"€ y ñ 中", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    TempDir dir;
    const fs::path folder = fs::absolute(dir / c.folder);
    const fs::path list = SampleReports::WriteSampleSet(folder, 1);
    std::ifstream in(list, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    // rfind at position 0 only matches a prefix, here the UTF-8 byte-order mark.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, c.utf8);
    TStringList lines;
    // TStringList reads both encodings, so the same check covers ANSI and UTF-8 lists.
    lines.LoadFromFile(Utf8ToUnicode(list.string()));
    // One set gives one line per kind.
    ASSERT_EQ(lines.Count(), 4);
    // With a count of 1 the file names carry no number, as in FACTURA.rpt.
    EXPECT_EQ(lines.Strings(0), u"FACTURA;" + Utf8ToUnicode((folder / "FACTURA.rpt").string()));
  }
}

TEST(SampleReports, CommittedDataSourceIsWhatTheMakerWrites) {
  // The committed JSON must match the maker's output byte for byte.
  const fs::path committed = SampleReports::ProjectDataSourceFolder() / "TORVANE_CR_DSN.json";
  std::ifstream in(committed, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), SampleReports::DataSourceDescription());

  // Points the catalog at the project folder for the rest of this test.
  ScopedEnv env("REPORT_DATASOURCE_DIR", SampleReports::ProjectDataSourceFolder().string());
  // Null when the DSN or table is not found, hence the ASSERT before use.
  const auto fields = DataSourceCatalog::TableFields(u"TORVANE_CR_DSN", u"VERIFACTU");
  ASSERT_TRUE(fields);
  // VERIFACTU has three fields: VERIFACTU_GUID first, a blob second and PROD last.
  ASSERT_EQ(fields->size(), 3u);
  EXPECT_EQ((*fields)[0].Name, u"VERIFACTU_GUID");
  EXPECT_EQ((*fields)[1].Type, crBlobField);
  EXPECT_EQ((*fields)[2].Name, u"PROD");
}

TEST(DataSourceCatalog, DsnIsFoundInTheConnectionText) {
  // The key is found in any case and with spaces around it ("dsn = OTRA " gives OTRA). No DSN key
  // gives an empty result, and DSNX is not taken for DSN.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"DSN=TORVANE_CR_DSN;;User ID=SYSDBA;;UseDSNProperties=0", u"TORVANE_CR_DSN"},
      {u"User ID=SYSDBA;;dsn = OTRA ;;", u"OTRA"},
      {u"Server=host;Database=x", u""},
      {u"", u""},
      {u"DSNX=a;DSN=b", u"b"},
  };
  for (const auto& [buffer, dsn] : cases) EXPECT_EQ(DataSourceCatalog::DsnOf(buffer), dsn) << UnicodeToUtf8(buffer);
}

TEST(DataSourceCatalog, FoldersFollowTheOverrideOrTheXdgFolders) {
  {
    // The inner block ends this override before the XDG part begins.
    ScopedEnv a("REPORT_DATASOURCE_DIR", "/x/dsn");
    EXPECT_EQ(DataSourceCatalog::SearchFolders(), std::vector<fs::path>{"/x/dsn"});
  }
  // An empty override counts as no override.
  ScopedEnv a("REPORT_DATASOURCE_DIR", "");
  ScopedEnv b("XDG_CONFIG_HOME", "/home/u/.cfg");
  ScopedEnv c("XDG_CONFIG_DIRS", "/etc/a:/etc/b");
  // XDG_CONFIG_HOME comes first, then each entry of XDG_CONFIG_DIRS split on ':', each with
  // reportserver/datasources appended.
  EXPECT_EQ(DataSourceCatalog::SearchFolders(),
            (std::vector<fs::path>{"/home/u/.cfg/reportserver/datasources", "/etc/a/reportserver/datasources",
                                   "/etc/b/reportserver/datasources"}));
}

}  // namespace
