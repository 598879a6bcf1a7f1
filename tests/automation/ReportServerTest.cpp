/*
 * Exercises the automation report server end to end. Each test writes a sample report with
 * SampleReports into a fresh temporary directory, opens it through the application object and
 * changes it through the COM-style collections. Many tests then save and reopen the report to
 * check what was written. The fixture points TMPDIR and REPORT_DATASOURCE_DIR at subfolders of
 * that directory, so temporary copies can be counted and added tables take their fields from the
 * data-source descriptions written there. Helpers walk report, database, tables and fields, or
 * report, areas and sections, and checks compare HRESULTs and GetLastErrorDescription text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/automation/AutomationStatus.h"
#include "platform/automation/ReportServer.h"
#include "platform/rtl/CodePage.h"
#include "tests/support/TempDir.h"
#include "tools/makereports/SampleReports.h"

namespace {

namespace fs = std::filesystem;

// Connection buffer given to Tables()->Add; its DSN value picks the description in the data-source
// folder, and the test at 226 reads it back unchanged from the new table.
const UnicodeString kConnection = u"DSN=TORVANE_CR_DSN;;User ID=SYSDBA;;UseDSNProperties=0";

// Reads the whole file as raw bytes, so tests can compare contents before and after a save or
// search the saved text for a name.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Server calls take UnicodeString paths, so each std::filesystem path goes through UTF-8 first.
UnicodeString U(const fs::path& path) { return Utf8ToUnicode(path.string()); }

// Works for any wrapped object with get_Name. It uses EXPECT, not ASSERT, so a failing call still
// returns whatever name was set and the test goes on.
template <class T>
UnicodeString NameOf(const ComPtr<T>& object) {
  UnicodeString name;
  EXPECT_EQ(object->get_Name(&name), S_OK);
  return name;
}

class ReportServerTest : public testing::Test {
 protected:
  // Runs after the members below are built, so TMPDIR and the data-source folder already point
  // into dir_ when the application is created.
  void SetUp() override {
    fs::create_directories(dir_ / "tmp");
    SampleReports::WriteDataSource(dir_ / "dsn");
    ASSERT_EQ(CoCreateInstance(CLSID_Application, &app_), S_OK);
    ASSERT_TRUE(app_);
  }

  // The file is named after the report kind, so writing the same kind twice in one test overwrites
  // the earlier file.
  fs::path Write(const UnicodeString& kind, const SampleReports::TOptions& options = {}) {
    const fs::path path = dir_ / (UnicodeToUtf8(kind) + ".rpt");
    SampleReports::WriteInvoiceReport(path, kind, options);
    return path;
  }

  // Open method 1 works on a temporary copy, as the first test checks by counting files in tmp. On
  // failure the server's last error description is printed with the status.
  IReportPtr Open(const fs::path& path) {
    IReportPtr report;
    EXPECT_EQ(app_->OpenReport(U(path), 1, &report), S_OK) << UnicodeToUtf8(GetLastErrorDescription());
    return report;
  }

  IDatabaseTablesPtr Tables(const IReportPtr& report) {
    IDatabasePtr db;
    IDatabaseTablesPtr tables;
    EXPECT_EQ(report->get_Database(&db), S_OK);
    EXPECT_EQ(db->get_Tables(&tables), S_OK);
    return tables;
  }

  // Item indexes start at 1; index 0 or one past Count gives DISP_E_BADINDEX, as the parameter and
  // area tests show.
  IDatabaseTablePtr Table(const IReportPtr& report, std::int32_t index) {
    IDatabaseTablePtr table;
    EXPECT_EQ(Tables(report)->Item(index, &table), S_OK);
    return table;
  }

  // Uses Count as the index because Item is 1-based, so this is the most recently added table.
  IDatabaseTablePtr LastTable(const IReportPtr& report) {
    std::int32_t count = 0;
    EXPECT_EQ(Tables(report)->get_Count(&count), S_OK);
    return Table(report, count);
  }

  std::vector<UnicodeString> FieldNames(const IDatabaseTablePtr& table) {
    IDatabaseFieldDefinitionsPtr fields;
    EXPECT_EQ(table->get_Fields(&fields), S_OK);
    std::int32_t count = 0;
    EXPECT_EQ(fields->get_Count(&count), S_OK);
    std::vector<UnicodeString> names;
    for (std::int32_t i = 1; i <= count; ++i) {
      IDatabaseFieldDefinitionPtr field;
      EXPECT_EQ(fields->Item(i, &field), S_OK);
      names.push_back(NameOf(field));
    }
    return names;
  }

  // In these sample reports index 1 is the report header (RH) and index 2 the page header (PH),
  // per the area list checked at 401.
  IAreaPtr Area(const IReportPtr& report, std::int32_t index) {
    IAreasPtr areas;
    IAreaPtr area;
    EXPECT_EQ(report->get_Areas(&areas), S_OK);
    EXPECT_EQ(areas->Item(index, &area), S_OK);
    return area;
  }

  // A new section at the top of the page header of a FACTURA report.
  ISectionPtr NewHeaderSection(const IReportPtr& report) {
    ISectionsPtr sections;
    ISectionPtr section;
    EXPECT_EQ(Area(report, 2)->get_Sections(&sections), S_OK);
    EXPECT_EQ(sections->Add(0, &section), S_OK);
    return section;
  }

  std::vector<std::string> TempFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_ / "tmp")) names.push_back(e.path().filename().string());
    return names;
  }

  // Declared before the ScopedEnv members because members are built in declaration order, and
  // those initialisers read dir_.
  TempDir dir_;
  ScopedEnv tmp_{"TMPDIR", (dir_ / "tmp").string()};
  ScopedEnv dsn_{"REPORT_DATASOURCE_DIR", (dir_ / "dsn").string()};
  IApplicationPtr app_;
};

// Open method 1 makes exactly one copy in tmp. Edits go to that copy, so the .rpt on disk is
// byte-for-byte unchanged until Save.
TEST_F(ReportServerTest, OpenByTemporaryCopyLeavesTheFileAloneUntilSaved) {
  const fs::path path = Write(u"FACTURA");
  const std::string before = ReadAll(path);
  IReportPtr report = Open(path);
  EXPECT_EQ(TempFiles().size(), 1u);
  IFormulaFieldDefinitionsPtr formulas;
  IFormulaFieldDefinitionPtr formula;
  ASSERT_EQ(report->get_FormulaFields(&formulas), S_OK);
  ASSERT_EQ(formulas->Add(u"fNueva", u"1", &formula), S_OK);
  EXPECT_EQ(ReadAll(path), before);

  // A child keeps its report (and the copy) alive, as a COM reference does.
  IAreaPtr area = Area(report, 1);
  // Only the area is held after these resets. The temp copy stays because the area still refers to
  // its report, and get_Parent returns that report for saving.
  report.reset();
  formulas.reset();
  formula.reset();
  EXPECT_EQ(TempFiles().size(), 1u);
  IReportPtr parent;
  ASSERT_EQ(area->get_Parent(&parent), S_OK);
  ASSERT_EQ(parent->Save(U(path)), S_OK);
  parent.reset();
  area.reset();
  // The copy is deleted once the last object that refers to the report is released.
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_NE(ReadAll(path).find("fNueva"), std::string::npos);
}

// Each failing open must set a specific status, leave the out pointer empty and put a description
// in the last error. The description names the file the caller gave, never the temporary copy.
TEST_F(ReportServerTest, OpenFailsWithAStatusAndSaysWhy) {
  const fs::path notReport = dir_ / "binary.rpt";
  // Writes a short binary file that is not a report document, for the HRESULT_FILE_CORRUPT case.
  std::ofstream(notReport, std::ios::binary) << std::string("\xD0\xCF\x11\xE0 Crystal", 12);
  const fs::path later = dir_ / "later.rpt";
  // A report-document header with a version the server refuses as HRESULT_UNSUPPORTED_TYPE.
  std::ofstream(later) << R"({"format": "report-document", "version": 3})";
  const fs::path good = Write(u"FACTURA");
  struct Case {
    const char* what;
    UnicodeString path;
    Variant method;
    HRESULT status;
    const char* says;
  } cases[] = {
      {"missing file", U(dir_ / "none.rpt"), 1, HRESULT_FILE_NOT_FOUND, "none.rpt"},
      {"missing file in place", U(dir_ / "none.rpt"), 0, HRESULT_FILE_NOT_FOUND, "none.rpt"},
      {"no name", u"", 1, HRESULT_FILE_NOT_FOUND, ""},
      {"no report document", U(notReport), 1, HRESULT_FILE_CORRUPT, "binary.rpt: not a report document"},
      {"later version", U(later), 1, HRESULT_UNSUPPORTED_TYPE, "version 3"},
      {"unknown open method", U(good), 7, E_INVALIDARG, "open method"},
      {"open method as text", U(good), u"1", DISP_E_TYPEMISMATCH, "open method"},
  };
  // Open method 0 covers the case without a temporary copy, 7 is out of range and the text "1"
  // checks that the method must be numeric, not text that converts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IReportPtr report;
    EXPECT_EQ(app_->OpenReport(c.path, c.method, &report), c.status);
    EXPECT_FALSE(report);
    const std::string description = UnicodeToUtf8(GetLastErrorDescription());
    EXPECT_NE(description.find(c.says), std::string::npos) << description;
    EXPECT_EQ(description.find("/tmp/report-"), std::string::npos) << "names the copy: " << description;
  }
  // None of the failed opens may leave a temporary copy behind.
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(ReportServerTest, ApplicationIsCreatedByItsClassIdentifierOnly) {
  IApplicationPtr app;
  // The application's class identifier as text creates it; an identifier that is not registered
  // gives REGDB_E_CLASSNOTREG and clears the pointer.
  EXPECT_EQ(CoCreateInstance(u"{0bc59388-6740-4d7e-b7d9-b5f20eeabdcd}", &app), S_OK);
  EXPECT_TRUE(app);
  EXPECT_EQ(CoCreateInstance(u"{00000000-0000-0000-0000-000000000000}", &app), REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(app);

  int calls = 0;
  // SetApplicationFactory returns the factory it replaces. The replacement here counts calls to
  // show CoCreateInstance goes through it exactly once.
  auto previous = SetApplicationFactory([&](IApplicationPtr*) {
    ++calls;
    return REGDB_E_CLASSNOTREG;
  });
  EXPECT_EQ(CoCreateInstance(CLSID_Application, &app), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(calls, 1);
  // Restoring the previous factory is what lets the next creation succeed again.
  SetApplicationFactory(std::move(previous));
  EXPECT_EQ(CoCreateInstance(CLSID_Application, &app), S_OK);
}

// The put_ setters must accept these values, and get_EnableParameterPrompting must read back the 0
// just stored, not its starting value of 1.
TEST_F(ReportServerTest, SettingsAndParameterFields) {
  IReportPtr report = Open(Write(u"FACTURA"));
  EXPECT_EQ(report->put_DisplayProgressDialog(0), S_OK);
  EXPECT_EQ(report->put_VerifyOnEveryPrint(0), S_OK);
  EXPECT_EQ(report->put_EnableParameterPrompting(0), S_OK);
  EXPECT_EQ(report->put_FieldMappingType(crAutoFieldMapping), S_OK);
  VARIANT_BOOL flag = 1;
  EXPECT_EQ(report->get_EnableParameterPrompting(&flag), S_OK);
  EXPECT_EQ(flag, 0);

  IParameterFieldDefinitionsPtr params;
  ASSERT_EQ(report->get_ParameterFields(&params), S_OK);
  std::int32_t count = 0;
  ASSERT_EQ(params->get_Count(&count), S_OK);
  ASSERT_EQ(count, 2);
  const char16_t* expected[] = {u"Copias", u"Empresa"};
  for (std::int32_t i = 1; i <= count; ++i) {
    IParameterFieldDefinitionPtr param;
    ASSERT_EQ(params->Item(i, &param), S_OK);
    UnicodeString name;
    EXPECT_EQ(param->get_ParameterFieldName(&name), S_OK);
    EXPECT_EQ(name, expected[i - 1]);
    // The object name wraps the parameter name in {? }, so "Copias" is named "{?Copias}".
    EXPECT_EQ(NameOf(param), u"{?" + name + u"}");
  }
  IParameterFieldDefinitionPtr none;
  EXPECT_EQ(params->Item(0, &none), DISP_E_BADINDEX);
  EXPECT_EQ(params->Item(3, &none), DISP_E_BADINDEX);
  // A null out pointer is refused with E_POINTER, not dereferenced.
  EXPECT_EQ(params->get_Count(nullptr), E_POINTER);
}

TEST_F(ReportServerTest, TableAddedThroughTheDataSourceGetsItsFieldsAndNoPassword) {
  const fs::path path = Write(u"FACTURA");
  IReportPtr report = Open(path);
  IDatabasePtr db;
  ASSERT_EQ(report->get_Database(&db), S_OK);
  EXPECT_EQ(db->Verify(), S_OK);
  std::int32_t before = 0;
  Tables(report)->get_Count(&before);
  // Adds a table by location and connection. Its fields come from the data-source description
  // chosen by the DSN, and the last argument, a password, is used but not stored.
  EXPECT_EQ(Tables(report)->Add(u"VERIFACTU", u"", kConnection, 0, u"", u"", u"ODBC", Variant(), Variant(),
                                u"masterkey"),
            S_OK);
  std::int32_t after = 0;
  Tables(report)->get_Count(&after);
  EXPECT_EQ(after, before + 1);
  IDatabaseTablePtr table = LastTable(report);
  EXPECT_EQ(NameOf(table), u"VERIFACTU");
  // Field names are fully qualified as {TABLE.FIELD}, in the order the description lists them.
  EXPECT_EQ(FieldNames(table),
            (std::vector<UnicodeString>{u"{VERIFACTU.VERIFACTU_GUID}", u"{VERIFACTU.QR}", u"{VERIFACTU.PROD}"}));
  UnicodeString text;
  table->get_ConnectBufferString(&text);
  EXPECT_EQ(text, kConnection);
  table->get_ServerType(&text);
  EXPECT_EQ(text, u"ODBC");

  IDatabaseFieldDefinitionsPtr fields;
  IDatabaseFieldDefinitionPtr guid;
  ASSERT_EQ(table->get_Fields(&fields), S_OK);
  ASSERT_EQ(fields->GetItemByName(u"VERIFACTU_GUID", &guid), S_OK);
  EXPECT_EQ(NameOf(guid), u"{VERIFACTU.VERIFACTU_GUID}");
  // Lookup by name is case-sensitive, so the lowercase name is an unknown field.
  EXPECT_EQ(fields->GetItemByName(u"verifactu_guid", &guid), CRERR_UNKNOWN_FIELD);

  // A second table of that location gets a name of its own.
  EXPECT_EQ(Tables(report)->Add(u"VERIFACTU", u"", kConnection), S_OK);
  EXPECT_EQ(NameOf(LastTable(report)), u"VERIFACTU_1");

  ASSERT_EQ(report->Save(U(path)), S_OK);
  const std::string saved = ReadAll(path);
  // The password passed to Add must not appear anywhere in the saved file.
  EXPECT_EQ(saved.find("masterkey"), std::string::npos);
  report = Open(path);
  // After reopening, the first added table is at before + 1 and still has its three fields, so the
  // fields themselves were saved.
  EXPECT_EQ(FieldNames(Table(report, before + 1)).size(), 3u);
}

// For every case Add returns S_FALSE, not a failure. The table is still added under its location
// name, has no fields, and the last error says why.
TEST_F(ReportServerTest, UnknownDataSourceOrTableLeavesTheTableWithoutFields) {
  std::ofstream(dir_ / "dsn" / "BROKEN.json") << "{ not json";
  // Written one folder above the data-source directory; the ../secret case must not reach it.
  std::ofstream(dir_ / "secret.json") << R"({"format": "report-datasource", "version": 1, "tables": [)"
                                         R"({"name": "VERIFACTU", "fields": [{"name": "VERIFACTU_GUID"}]}]})";
  struct Case {
    const char* what;
    UnicodeString location;
    UnicodeString connection;
    const char* says;
  } cases[] = {
      {"unknown data source", u"VERIFACTU", u"DSN=OTRA_DSN;;User ID=SYSDBA", "unknown data source"},
      {"unknown table", u"NOEXISTE", kConnection, "no table NOEXISTE"},
      {"broken description", u"VERIFACTU", u"DSN=BROKEN", "not a data-source description"},
      {"a name that climbs out of the folder", u"VERIFACTU", u"DSN=../secret", "no data source can be named"},
      {"an absolute name", u"VERIFACTU", u"DSN=/etc/passwd", "no data source can be named"},
  };
  const fs::path path = Write(u"FACTURA");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IReportPtr report = Open(path);
    EXPECT_EQ(Tables(report)->Add(c.location, u"", c.connection, 0, u"", u"", u"ODBC"), S_FALSE);
    EXPECT_NE(UnicodeToUtf8(GetLastErrorDescription()).find(c.says), std::string::npos)
        << UnicodeToUtf8(GetLastErrorDescription());
    IDatabaseTablePtr table = LastTable(report);
    EXPECT_EQ(NameOf(table), c.location);
    EXPECT_TRUE(FieldNames(table).empty());
    IDatabaseFieldDefinitionsPtr fields;
    IDatabaseFieldDefinitionPtr field;
    ASSERT_EQ(table->get_Fields(&fields), S_OK);
    // OLECHECK turns the failing HRESULT into an EOleSysError, so a found field reaches
    // ADD_FAILURE and an unknown one lands in the catch.
    try {
      OLECHECK(fields->GetItemByName(u"VERIFACTU_GUID", &field));
      ADD_FAILURE() << "found a field";
    } catch (const EOleSysError& e) {
      // rfind with position 0 is a prefix test. The message must start with the checked
      // expression, then the status in hex and decimal, then the "@ " location.
      EXPECT_EQ(UnicodeToUtf8(e.Message).rfind("(fields->GetItemByName(u\"VERIFACTU_GUID\", &field)) Error: "
                                               "80047001 (-2147192831) @ ",
                                               0),
                0u)
          << UnicodeToUtf8(e.Message);
    }
  }
}

// An empty location is refused, and arguments of the wrong type give DISP_E_TYPEMISMATCH rather
// than being converted.
TEST_F(ReportServerTest, TablesRefuseArgumentsOfTheWrongType) {
  IReportPtr report = Open(Write(u"FACTURA"));
  EXPECT_EQ(Tables(report)->Add(u""), E_INVALIDARG);
  EXPECT_EQ(Tables(report)->Add(u"X", 5), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(Tables(report)->Add(u"X", u"", kConnection, u"zero"), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(Tables(report)->Add(u"dbo.X{1}"), S_OK);
  // Dots and braces in the location become underscores, so "dbo.X{1}" becomes "dbo_X_1_".
  EXPECT_EQ(NameOf(LastTable(report)), u"dbo_X_1_");  // no character that would split a field reference
}

// Links join a field of one table to a field of another in the same report. Bad arguments are
// refused before anything is added, and a good link must keep its tables, fields, join, lookup and
// flags through a save and reopen.
TEST_F(ReportServerTest, LinksJoinFieldsOfTwoTablesOfTheReport) {
  const fs::path path = Write(u"FACTURA");
  IReportPtr report = Open(path);
  ASSERT_EQ(Tables(report)->Add(u"VERIFACTU", u"", kConnection, 0, u"", u"", u"ODBC"), S_OK);
  IDatabaseTablePtr invoice = Table(report, 1);
  IDatabaseTablePtr verifactu = LastTable(report);
  auto field = [](const IDatabaseTablePtr& table, const char16_t* name) {
    IDatabaseFieldDefinitionsPtr fields;
    IDatabaseFieldDefinitionPtr f;
    EXPECT_EQ(table->get_Fields(&fields), S_OK);
    EXPECT_EQ(fields->GetItemByName(name, &f), S_OK);
    return f;
  };
  IDatabaseFieldDefinitionPtr source = field(invoice, u"VERIFACTU_GUID");
  IDatabaseFieldDefinitionPtr destination = field(verifactu, u"VERIFACTU_GUID");
  IDatabasePtr db;
  ITableLinksPtr links;
  ASSERT_EQ(report->get_Database(&db), S_OK);
  ASSERT_EQ(db->get_Links(&links), S_OK);
  std::int32_t before = 0;
  links->get_Count(&before);

  // A second open report supplies a table that belongs to a different report.
  IReportPtr other = Open(Write(u"FACTURACOMPRA"));
  IDatabaseTablePtr foreign = Table(other, 1);
  struct Bad {
    const char* what;
    IDatabaseTablePtr from, to;
    Variant fromField, toField;
    CRLinkJoinType join;
    CRLinkLookUpType lookup;
  } bad[] = {
      {"table of another report", foreign, verifactu, source, destination, crJTLeftOuter, crLTLookupParallel},
      {"null table", nullptr, verifactu, source, destination, crJTLeftOuter, crLTLookupParallel},
      {"a table with itself", invoice, invoice, source, source, crJTLeftOuter, crLTLookupParallel},
      {"fields swapped", invoice, verifactu, destination, source, crJTLeftOuter, crLTLookupParallel},
      {"no field", invoice, verifactu, Variant(), destination, crJTLeftOuter, crLTLookupParallel},
      {"a table for a field", invoice, verifactu, invoice, destination, crJTLeftOuter, crLTLookupParallel},
      {"unknown join", invoice, verifactu, source, destination, static_cast<CRLinkJoinType>(3), crLTLookupParallel},
      {"unknown lookup", invoice, verifactu, source, destination, crJTLeftOuter, static_cast<CRLinkLookUpType>(0)},
  };
  // Every bad case must return E_INVALIDARG and leave the out pointer empty; the count check after
  // the loop shows none was partly added.
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    ITableLinkPtr link;
    EXPECT_EQ(links->Add(b.from, b.to, b.fromField, b.toField, b.join, b.lookup, 0, 1, &link), E_INVALIDARG);
    EXPECT_FALSE(link);
  }
  std::int32_t count = 0;
  links->get_Count(&count);
  EXPECT_EQ(count, before);

  ITableLinkPtr link;
  // The arguments after the lookup type are partial match 0 and index in use 1, read back below as
  // get_PartialMatchEnabled and get_IndexInUse.
  ASSERT_EQ(links->Add(invoice, verifactu, source, destination, crJTLeftOuter, crLTLookupParallel, 0, 1, &link), S_OK);
  ASSERT_EQ(report->Save(U(path)), S_OK);
  report = Open(path);
  ASSERT_EQ(report->get_Database(&db), S_OK);
  ASSERT_EQ(db->get_Links(&links), S_OK);
  links->get_Count(&count);
  ASSERT_EQ(count, before + 1);
  ASSERT_EQ(links->Item(count, &link), S_OK);
  IDatabaseTablePtr table;
  link->get_SourceTable(&table);
  EXPECT_EQ(NameOf(table), u"FACTURA");
  link->get_DestinationTable(&table);
  EXPECT_EQ(NameOf(table), u"VERIFACTU");
  IDatabaseFieldDefinitionPtr f;
  // Link fields are read with a 1-based index; this link has one field on each side.
  ASSERT_EQ(link->SourceField(1, &f), S_OK);
  EXPECT_EQ(NameOf(f), u"{FACTURA.VERIFACTU_GUID}");
  ASSERT_EQ(link->DestinationField(1, &f), S_OK);
  EXPECT_EQ(NameOf(f), u"{VERIFACTU.VERIFACTU_GUID}");
  CRLinkJoinType join{};
  CRLinkLookUpType lookup{};
  VARIANT_BOOL partial = 1, index = 0;
  link->get_JoinType(&join);
  link->get_LookUpType(&lookup);
  link->get_PartialMatchEnabled(&partial);
  link->get_IndexInUse(&index);
  EXPECT_EQ(join, crJTLeftOuter);
  EXPECT_EQ(lookup, crLTLookupParallel);
  EXPECT_EQ(partial, 0);
  EXPECT_EQ(index, 1);
}

// The FACTURA sample has eight areas in print order, and each of the three group areas reports the
// field it groups on. For the other areas, get_GroupConditionField still succeeds, but the object
// it returns has no IFieldDefinition interface.
TEST_F(ReportServerTest, AreasTellTheirKindAndGroupField) {
  IReportPtr report = Open(Write(u"FACTURA"));
  IAreasPtr areas;
  ASSERT_EQ(report->get_Areas(&areas), S_OK);
  std::int32_t count = 0;
  ASSERT_EQ(areas->get_Count(&count), S_OK);
  struct Expect {
    const char16_t* name;
    CRAreaKind kind;
    const char16_t* group;
  } expected[] = {{u"RH", crReportHeader, nullptr}, {u"PH", crPageHeader, nullptr},
                  {u"GH1", crGroupHeader, u"{FACTURA.NUMEROFAC_SERIE}"}, {u"D", crDetail, nullptr},
                  {u"GF2", crGroupFooter, u"{LINEAFACTURA.CODARTICULO}"},
                  {u"GF1", crGroupFooter, u"{FACTURA.NUMEROFAC_SERIE}"}, {u"PF", crPageFooter, nullptr},
                  {u"RF", crReportFooter, nullptr}};
  ASSERT_EQ(count, 8);
  for (std::int32_t i = 1; i <= count; ++i) {
    const Expect& e = expected[i - 1];
    SCOPED_TRACE(UnicodeToUtf8(e.name));
    IAreaPtr area = Area(report, i);
    EXPECT_EQ(NameOf(area), e.name);
    CRAreaKind kind{};
    EXPECT_EQ(area->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, e.kind);
    ComPtr<IDispatch> group;
    EXPECT_EQ(area->get_GroupConditionField(&group), S_OK);
    IFieldDefinitionPtr field;
    if (e.group) {
      ASSERT_EQ(QueryInterface(group, &field), S_OK);
      EXPECT_EQ(NameOf(field), e.group);
    } else {
      EXPECT_EQ(QueryInterface(group, &field), E_NOINTERFACE);
    }
  }
  // Index 6 is GF1, the outer group footer in the list above.
  IAreaPtr gf = Area(report, 6);
  EXPECT_EQ(gf->put_ResetPageNumberAfter(1), S_OK);
  VARIANT_BOOL reset = 0;
  gf->get_ResetPageNumberAfter(&reset);
  EXPECT_EQ(reset, 1);
  IAreaPtr none;
  EXPECT_EQ(areas->Item(9, &none), DISP_E_BADINDEX);
}

// Sections are inserted at a 0-based position. A position past the end appends, and a negative one
// is refused. New sections take the area width (5000 here) and a height of 240.
TEST_F(ReportServerTest, SectionsAreAddedAtTheirPositionWithTheAreaWidth) {
  const fs::path path = Write(u"FACTURATPV", {.Width = 5000});
  IReportPtr report = Open(path);
  IAreaPtr header = Area(report, 1);
  ISectionsPtr sections;
  ASSERT_EQ(header->get_Sections(&sections), S_OK);
  ISectionPtr qr, corrective, last;
  ASSERT_EQ(sections->Add(0, &qr), S_OK);
  ASSERT_EQ(sections->Add(1, &corrective), S_OK);
  ASSERT_EQ(sections->Add(99, &last), S_OK);
  ISectionPtr refused;
  EXPECT_EQ(sections->Add(-1, &refused), DISP_E_BADINDEX);
  std::int32_t count = 0;
  sections->get_Count(&count);
  // One existing section plus the three accepted additions; the refused -1 added nothing.
  ASSERT_EQ(count, 4);
  auto at = [&](std::int32_t i) {
    ISectionPtr s;
    EXPECT_EQ(sections->Item(i, &s), S_OK);
    return NameOf(s);
  };
  EXPECT_EQ(at(1), NameOf(qr));
  EXPECT_EQ(at(2), NameOf(corrective));
  // Adding at 0 and then 1 pushes the area's existing section from first place to third.
  EXPECT_EQ(at(3), u"ReportHeaderSection1");
  EXPECT_EQ(at(4), NameOf(last));
  EXPECT_NE(NameOf(qr), NameOf(corrective));
  std::int32_t width = 0, height = 0;
  qr->get_Width(&width);
  qr->get_Height(&height);
  EXPECT_EQ(width, 5000);
  EXPECT_EQ(height, 240);
  IAreaPtr parent;
  ASSERT_EQ(qr->get_Parent(&parent), S_OK);
  EXPECT_EQ(NameOf(parent), u"RH");

  qr->put_Suppress(1);
  // Suppression, its condition formula and a height change must all survive a save and reopen,
  // checked by position below.
  qr->put_ConditionFormula(0, u"IsNull({FACTURA.VERIFACTU_GUID})");
  corrective->put_Height(288);
  ASSERT_EQ(report->Save(U(path)), S_OK);
  report = Open(path);
  ASSERT_EQ(Area(report, 1)->get_Sections(&sections), S_OK);
  ISectionPtr s;
  ASSERT_EQ(sections->Item(1, &s), S_OK);
  VARIANT_BOOL suppress = 0;
  UnicodeString formula;
  s->get_Suppress(&suppress);
  s->get_ConditionFormula(0, &formula);
  EXPECT_EQ(suppress, 1);
  EXPECT_EQ(formula, u"IsNull({FACTURA.VERIFACTU_GUID})");
  ASSERT_EQ(sections->Item(2, &s), S_OK);
  s->get_Height(&height);
  EXPECT_EQ(height, 288);
}

struct SizeCase {
  const char16_t* text;
  double points;
  bool bold;
  std::int32_t width, height;
};

// Sizes follow the rule above. "QR tributario:" has 14 characters: 14 x 10 x 11 + 40 = 1580, bold
// 1540 x 1.1 + 40 = 1734, and the height of one 10-point line is 240. For "Línea uno\nDos" the
// longer line has 9 characters, so 9 x 12 x 11 + 40 = 1228, and 2 x 12 x 24 = 576.
TEST_F(ReportServerTest, TextObjectsAreSizedFromTheirTextAndFont) {
  // width = characters x points x 11 (x 1.1 bold) + 40, rounded up; height = lines x points x 24
  const SizeCase cases[] = {
      {u"QR tributario:", 10, false, 1580, 240}, {u"QR tributario:", 8, false, 1272, 192},
      {u"QR tributario:", 10, true, 1734, 240},  {u"", 10, false, 40, 240},
      {u"Línea uno\nDos", 12, false, 1228, 576},
  };
  IReportPtr report = Open(Write(u"FACTURA"));
  // All the text objects go into one new section. Only their own sizes are checked, so the
  // section's growth does not matter here.
  ISectionPtr section = NewHeaderSection(report);
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(UnicodeToUtf8(c.text));
    ITextObjectPtr text;
    ASSERT_EQ(section->AddTextObject(c.text, 100, 100, Variant(), &text), S_OK);
    IFontDispPtr disp;
    IFontPtr font;
    ASSERT_EQ(text->get_Font(&disp), S_OK);
    ASSERT_EQ(QueryInterface(disp, &font), S_OK);
    // CY holds the size in ten-thousandths of a point, so 10 points is 100000. The size is read
    // after the font change, so the object must resize itself.
    font->put_Size(CY{static_cast<std::int64_t>(c.points * 10000)});
    font->put_Bold(c.bold ? 1 : 0);
    std::int32_t width = 0, height = 0;
    text->get_Width(&width);
    text->get_Height(&height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

// Object adders resolve their field reference before adding anything. A blob object needs a blob
// field, a field object needs any known field, and a refused add leaves neither an object nor a
// change to the section.
TEST_F(ReportServerTest, ObjectAddersCheckTheirFieldAndGrowTheSection) {
  IReportPtr report = Open(Write(u"FACTURA"));
  ASSERT_EQ(Tables(report)->Add(u"VERIFACTU", u"", kConnection, 0, u"", u"", u"ODBC"), S_OK);
  IFormulaFieldDefinitionsPtr formulas;
  IFormulaFieldDefinitionPtr formula;
  ASSERT_EQ(report->get_FormulaFields(&formulas), S_OK);
  ASSERT_EQ(formulas->Add(u"fVF_TextoAEAT", u"'x'", &formula), S_OK);
  ISectionPtr section = NewHeaderSection(report);

  IBlobFieldObjectPtr blob;
  // A blob object's default size is 1440 by 1440, and a negative left position is kept as given.
  ASSERT_EQ(section->AddBlobFieldObject(u"{VERIFACTU.QR}", -49, 350, &blob), S_OK);
  std::int32_t left = 0, width = 0, height = 0;
  blob->get_Left(&left);
  blob->get_Width(&width);
  blob->get_Height(&height);
  EXPECT_EQ(left, -49);
  EXPECT_EQ(width, 1440);
  EXPECT_EQ(height, 1440);
  blob->put_Height(1800);
  blob->put_Width(1800);
  // A negative width is refused; the 1800 set just before stays.
  EXPECT_EQ(blob->put_Width(-1), E_INVALIDARG);

  IFieldObjectPtr text;
  // NameOf(formula) gives the {@fVF_TextoAEAT} reference used to place the formula field.
  ASSERT_EQ(section->AddFieldObject(NameOf(formula), 0, 2200, &text), S_OK);
  text->get_Width(&width);
  text->get_Height(&height);
  EXPECT_EQ(width, 1440);
  EXPECT_EQ(height, 240);  // one line of the report's 10-point font
  text->put_Height(2 * height);
  std::int32_t sectionHeight = 0;
  section->get_Height(&sectionHeight);
  // The object's top is 2200 and its new height 480, so the section grows to the object's bottom
  // at 2680.
  EXPECT_EQ(sectionHeight, 2200 + 480);

  struct Refused {
    const char16_t* field;
    bool blob;
    HRESULT status;
  } refused[] = {{u"{VERIFACTU.PROD}", true, DISP_E_TYPEMISMATCH}, {u"{@fVF_TextoAEAT}", true, DISP_E_TYPEMISMATCH},
                 {u"{VERIFACTU.NADA}", true, CRERR_UNKNOWN_FIELD},  {u"{VERIFACTU.NADA}", false, CRERR_UNKNOWN_FIELD},
                 {u"{@nada}", false, CRERR_UNKNOWN_FIELD},          {u"VERIFACTU.QR", false, CRERR_UNKNOWN_FIELD},
                 {u"{TICKET.MOTIVORECT}", false, CRERR_UNKNOWN_FIELD}};
  for (const Refused& r : refused) {
    SCOPED_TRACE(UnicodeToUtf8(r.field));
    if (r.blob) {
      IBlobFieldObjectPtr o;
      EXPECT_EQ(section->AddBlobFieldObject(r.field, 0, 0, &o), r.status);
      EXPECT_FALSE(o);
    } else {
      IFieldObjectPtr o;
      EXPECT_EQ(section->AddFieldObject(r.field, 0, 0, &o), r.status);
      EXPECT_FALSE(o);
    }
  }
  IReportObjectsPtr objects;
  ASSERT_EQ(section->get_ReportObjects(&objects), S_OK);
  std::int32_t count = 0;
  objects->get_Count(&count);
  // Only the blob and the formula field were added, and the first object is the blob, reachable
  // only as a blob.
  EXPECT_EQ(count, 2);
  IReportObjectPtr first;
  ASSERT_EQ(objects->Item(1, &first), S_OK);
  IBlobFieldObjectPtr asBlob;
  ITextObjectPtr asText;
  EXPECT_EQ(QueryInterface(first, &asBlob), S_OK);
  EXPECT_EQ(QueryInterface(first, &asText), E_NOINTERFACE);
}

// A server-chosen width or height follows the font until it is set. After that, font changes leave
// it alone: 8 points gives a caption height of 8 x 24 = 192 and 12 points gives 288, but once 100
// is set, a 20-point font keeps 100.
TEST_F(ReportServerTest, ServerChosenSizesFollowTheFontUntilSet) {
  IReportPtr report = Open(Write(u"FACTURA"));
  ISectionPtr section = NewHeaderSection(report);
  ITextObjectPtr caption;
  IFieldObjectPtr reason;
  ASSERT_EQ(section->AddTextObject(u"QR tributario:", 100, 100, Variant(), &caption), S_OK);
  ASSERT_EQ(section->AddFieldObject(u"{FACTURA.MOTIVORECT}", 0, 0, &reason), S_OK);
  caption->put_Width(5000);  // the caption's width is now the report's, not the server's
  auto setFont = [](const IFormattedObjectPtr& object, const char16_t* name, std::int64_t points) {
    IFontDispPtr disp;
    IFontPtr font;
    ASSERT_EQ(object->get_Font(&disp), S_OK);
    ASSERT_EQ(QueryInterface(disp, &font), S_OK);
    EXPECT_EQ(font->put_Name(name), S_OK);
    EXPECT_EQ(font->put_Size(CY{points * 10000}), S_OK);
    // A zero size and an empty name are refused and keep the values just set, as the reads below
    // check.
    EXPECT_EQ(font->put_Size(CY{0}), E_INVALIDARG);
    EXPECT_EQ(font->put_Name(u""), E_INVALIDARG);
    UnicodeString read;
    CY size;
    font->get_Name(&read);
    font->get_Size(&size);
    EXPECT_EQ(read, name);
    EXPECT_EQ(size.int64, points * 10000);
  };
  setFont(caption, u"Arial", 8);
  setFont(reason, u"Arial", 12);
  std::int32_t width = 0, height = 0;
  caption->get_Width(&width);
  caption->get_Height(&height);
  EXPECT_EQ(width, 5000);
  EXPECT_EQ(height, 192);
  reason->get_Height(&height);
  EXPECT_EQ(height, 288);
  reason->put_Height(100);
  setFont(reason, u"Tahoma", 20);
  reason->get_Height(&height);
  EXPECT_EQ(height, 100);

  EXPECT_EQ(reason->put_HorAlignment(crHorCenterAlign), S_OK);
  // Alignment values outside the enumeration and colours above 0xFFFFFF are refused with
  // E_INVALIDARG.
  EXPECT_EQ(reason->put_HorAlignment(static_cast<CRAlignment>(9)), E_INVALIDARG);
  EXPECT_EQ(reason->put_TextColor(255), S_OK);
  EXPECT_EQ(reason->put_TextColor(0x1000000), E_INVALIDARG);
  EXPECT_EQ(reason->put_CanGrow(1), S_OK);
  OLE_COLOR color = 0;
  VARIANT_BOOL grow = 0;
  reason->get_TextColor(&color);
  reason->get_CanGrow(&grow);
  EXPECT_EQ(color, 255u);
  EXPECT_EQ(grow, 1);
}

// Formula text must come back after a save and reopen exactly as given, with its tab, newlines,
// quotes and spacing unchanged.
TEST_F(ReportServerTest, FormulaFieldsKeepTheirTextExactly) {
  const fs::path path = Write(u"FACTURASIMPLI");
  IReportPtr report = Open(path);
  IFormulaFieldDefinitionsPtr formulas;
  ASSERT_EQ(report->get_FormulaFields(&formulas), S_OK);
  const UnicodeString text =
      u"\tif {SERIE.RECTIFICATIVA}='S'\nthen \"Rectifica fra simp: \"+ CStr ({TICKET.SERIE_TICKET_RECT},'0000')"
      u"+'/'+CStr ({TICKET.NUMERO_TICKET_RECT}, '0000000')\nelse \"\"";
  IFormulaFieldDefinitionPtr formula;
  ASSERT_EQ(formulas->Add(u"fRectificativa", text, &formula), S_OK);
  EXPECT_EQ(NameOf(formula), u"{@fRectificativa}");
  // An empty name, a name with a space or braces, and the name just added are all refused, so
  // formula names are unique and fit inside {@...}.
  const char16_t* badNames[] = {u"", u"f Rect", u"f{x}", u"fRectificativa"};
  for (const char16_t* name : badNames) {
    SCOPED_TRACE(UnicodeToUtf8(name));
    IFormulaFieldDefinitionPtr f;
    EXPECT_EQ(formulas->Add(name, u"1", &f), E_INVALIDARG);
    EXPECT_FALSE(f);
  }
  ASSERT_EQ(report->Save(U(path)), S_OK);
  report = Open(path);
  ASSERT_EQ(report->get_FormulaFields(&formulas), S_OK);
  std::int32_t count = 0;
  formulas->get_Count(&count);
  // The new formula is the last one, at index Count.
  ASSERT_EQ(formulas->Item(count, &formula), S_OK);
  UnicodeString back;
  formula->get_Text(&back);
  EXPECT_EQ(back, text);
}

// A save that fails returns its status and leaves the target as it was. A read-only file keeps its
// bytes, and a save into a missing folder gives HRESULT_PATH_NOT_FOUND without creating that
// folder.
TEST_F(ReportServerTest, FailedSaveReturnsAFailureAndKeepsTheFile) {
  const fs::path path = Write(u"FACTURA");
  const std::string before = ReadAll(path);
  IReportPtr report = Open(path);
  IFormulaFieldDefinitionsPtr formulas;
  IFormulaFieldDefinitionPtr formula;
  ASSERT_EQ(report->get_FormulaFields(&formulas), S_OK);
  ASSERT_EQ(formulas->Add(u"fNueva", u"1", &formula), S_OK);
  fs::permissions(path, fs::perms::owner_read);
  EXPECT_EQ(report->Save(U(path)), E_ACCESSDENIED);
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_EQ(report->Save(U(dir_ / "missing" / "F.rpt")), HRESULT_PATH_NOT_FOUND);
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
