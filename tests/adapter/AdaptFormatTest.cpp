// The adaptation of one format, line by line of the batch, against the
// in-memory report server.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "support/AdapterFixture.h"
#include "platform/rtl/CodePage.h"

namespace fs = std::filesystem;

namespace {

// Paths are built as UTF-8 std::string; W turns them into String so they compare with logged
// lines.
String W(const std::string& s) { return Utf8ToUnicode(s); }

// Builds the expected log lines from char16_t literals.
std::vector<String> Strs(std::initializer_list<const char16_t*> texts) {
  std::vector<String> out;
  for (const char16_t* t : texts) out.emplace_back(t);
  return out;
}

// Logged just before a report is saved; counting it tells how many formats reached the save.
const String kSaving = u"Salvando informe modificado ...";

}  // namespace

TEST(AdaptFormat, AnInvoiceGetsTheTableTheLinkTheQrSectionABackupAndIsSaved) {
  AdapterFixture f;
  // Four extra group footers are added after those BuildInvoice makes; the expected log lists only
  // PieGrupo3 of them, so the other three must be passed over.
  const std::string path = f.Report("factura.rpt", [](fake::Report& r) {
    BuildInvoice(r, u"FACTURA");
    r.AddGroupFooter(u"PieGrupo3", u"{VISTA.NUMEROFAC_SERIE}");
    r.AddGroupFooter(u"PieGrupo4", u"{FACTURA.NUMEROFACTURA}");  // no "FACTURA_" in it
    r.AddGroupFooter(u"PieGrupo5", u"");                        // no group field
    r.AddTable(u"NO_ES_CAMPO");
    r.AddGroupFooter(u"PieGrupo6", u"")->GroupField = r.TheTables.back();  // not a field definition
  });
  // A batch line is the kind, a semicolon and the report path.
  auto lines = f.RunLines({"FACTURA;" + path});
  EXPECT_EQ(lines, Strs({(u"Procesando informe " + W(path) + u" ...").c_str(),
                         u"\tEncontrada cabecera página: EncabezadoPagina",
                         u"Localizada sección pie de grupo factura: PieGrupo1: {FACTURA_CAB.NUMERO}",
                         u"Localizada sección pie de grupo factura: PieGrupo3: {VISTA.NUMEROFAC_SERIE}",
                         kSaving.c_str()}));
  EXPECT_EQ(f.Count, 1);
  // The backup keeps the file as it was ("original"), and the report file holds what the fake
  // server wrote on save.
  EXPECT_EQ(ReadBytes(path + ".bak"), "original");
  EXPECT_EQ(ReadBytes(path), "saved");

  // The fake server keeps every report it opened.
  ASSERT_EQ(f.server.Opened.size(), 1u);
  EXPECT_EQ(f.server.OpenMethods[0].AsInt(), 1);
  fake::Report& r = *f.server.Opened[0];
  EXPECT_EQ(r.Saves, std::vector<String>{W(path)});
  // The progress dialog, verify-on-print and parameter prompting are switched off, field mapping
  // is automatic and Verify runs once.
  EXPECT_EQ(r.DisplayProgressDialog, 0);
  EXPECT_EQ(r.VerifyOnEveryPrint, 0);
  EXPECT_EQ(r.EnableParameterPrompting, 0);
  EXPECT_EQ(r.FieldMapping, crAutoFieldMapping);
  EXPECT_EQ(r.Verifies, 1);

  // Exactly one table is added, located by the name VERIFACTU.
  ASSERT_EQ(r.TablesAdded.size(), 1u);
  const auto& added = r.TablesAdded[0];
  EXPECT_EQ(added.Location, u"VERIFACTU");
  // Args[0] must be an empty string value, not an empty variant; Args[6] to Args[8], checked
  // below, are empty variants.
  EXPECT_EQ(added.Args[0].AsString(), u"");
  EXPECT_TRUE(added.Args[0].IsString());
  EXPECT_EQ(added.Args[1].AsString(), u"DSN=TORVANE_CR_DSN;;User ID=SYSDBA;;UseDSNProperties=0");
  EXPECT_TRUE(added.Args[2].IsInt());
  EXPECT_EQ(added.Args[2].AsInt(), 0);
  EXPECT_TRUE(added.Args[3].IsString() && added.Args[3].AsString().empty());
  EXPECT_TRUE(added.Args[4].IsString() && added.Args[4].AsString().empty());
  EXPECT_EQ(added.Args[5].AsString(), u"ODBC");
  EXPECT_TRUE(added.Args[6].IsEmpty() && added.Args[7].IsEmpty() && added.Args[8].IsEmpty())
      << "no database name, user or password";

  ASSERT_EQ(r.Links.size(), 1u);
  const auto& link = r.Links[0];
  // TheTables[1] is the invoice table; its field 1 is the link field, which the "no link field"
  // case erases, and it joins field 0 of the added table.
  auto invoice = r.TheTables[1];
  auto verifactu = r.TheTables.back();
  EXPECT_EQ(link.Source, invoice);
  EXPECT_EQ(link.Destination, verifactu);
  EXPECT_EQ(link.SourceFields.AsObject(), std::static_pointer_cast<IUnknown>(invoice->TheFields[1]));
  EXPECT_EQ(link.DestinationFields.AsObject(), std::static_pointer_cast<IUnknown>(verifactu->TheFields[0]));
  // A left outer join keeps invoices that have no matching row in the added table.
  EXPECT_EQ(link.Join, crJTLeftOuter);
  EXPECT_EQ(link.LookUp, crLTLookupParallel);
  EXPECT_EQ(link.Partial, 0);
  EXPECT_EQ(link.Index, 1);

  const fake::Area& pageHeader = *r.TheAreas[1];
  // The page header that receives the section is unsuppressed; the second page header in
  // OnlyTheFirstOfTwoPageHeadersGetsTheSection stays suppressed.
  EXPECT_FALSE(pageHeader.Suppress);
  ASSERT_EQ(pageHeader.TheSections.size(), 3u);
  fake::Section* qr = pageHeader.TheSections[0].get();
  EXPECT_TRUE(qr->NewSection) << "the new section comes first";
  EXPECT_TRUE(qr->Suppress);
  // The QR section hides when the invoice has no GUID or after the first page.
  EXPECT_EQ(qr->Formulas[0], u"IsNull({FACTURA.VERIFACTU_GUID}) or (PageNumber>1)");
  ASSERT_EQ(qr->Objects.size(), 3u);
  EXPECT_EQ(qr->Objects[0]->Content, u"{VERIFACTU.QR}");
  EXPECT_TRUE(r.TheAreas[0]->Suppress) << "the report header is left alone";
  EXPECT_EQ(NewSection(*r.TheAreas[0]), nullptr);

  std::vector<bool> resets;
  for (const auto& a : r.TheAreas) resets.push_back(a->ResetPageNumberAfter);
  // Ten areas and two page number resets, as many as the group footers the log reports as found.
  EXPECT_EQ(resets, (std::vector<bool>{false, false, false, true, false, false, true, false, false, false}));
}

TEST(AdaptFormat, TheKindChoosesTheTableTheHeaderAndTheCorrectiveBlock) {
  struct Case {
    const char* kind;
    const char16_t* table;
    bool pageHeader;
    bool corrective;
  };
  // FACTURATPV and FACTURASIMPLI read another table's name, use the report header (index 0)
  // instead of the page header (index 1) and get a second, corrective section.
  const Case cases[] = {
      {"FACTURA", u"FACTURA", true, false},
      {"FACTURACOMPRA", u"FACTURACOMPRA", true, false},
      {"FACTURATPV", u"FACTURA", false, true},
      {"FACTURASIMPLI", u"TICKET", false, true},
  };
  for (const Case& c : cases) {
    AdapterFixture f;
    const String table = c.table;
    const std::string path = f.Report("r.rpt", [&](fake::Report& r) { BuildInvoice(r, table); });
    auto lines = f.RunLines({std::string(c.kind) + ";" + path});
    EXPECT_EQ(f.Count, 1) << c.kind;
    ASSERT_EQ(f.server.Opened.size(), 1u);
    fake::Report& r = *f.server.Opened[0];
    // With a page header the header is area 1 and the report header area 0; otherwise it is the
    // other way round.
    const fake::Area& header = *r.TheAreas[c.pageHeader ? 1 : 0];
    const fake::Area& other = *r.TheAreas[c.pageHeader ? 0 : 1];
    EXPECT_EQ(lines.at(1), c.pageHeader ? u"\tEncontrada cabecera página: EncabezadoPagina"
                                        : u"\tEncontrada cabecera informe: EncabezadoInforme")
        << c.kind;
    EXPECT_EQ(NewSection(other), nullptr) << c.kind;
    fake::Section* qr = NewSection(header);
    ASSERT_NE(qr, nullptr) << c.kind;
    EXPECT_EQ(header.TheSections[0].get(), qr) << c.kind;
    // For FACTURASIMPLI this is IsNull({TICKET.VERIFACTU_GUID}) with no page number clause.
    EXPECT_EQ(qr->Formulas[0], u"IsNull({" + table + u".VERIFACTU_GUID})" +
                                   (c.pageHeader ? String(u" or (PageNumber>1)") : String()))
        << c.kind;
    // Index 1 asks for a second new section, present only for the corrective kinds.
    fake::Section* corrective = NewSection(header, 1);
    EXPECT_EQ(corrective != nullptr, c.corrective) << c.kind;
    if (corrective) {
      EXPECT_EQ(header.TheSections[1].get(), corrective) << c.kind << ": right after the QR";
    }
    // Area 3 resets the page number only for the kinds with a page header.
    EXPECT_EQ(r.TheAreas[3]->ResetPageNumberAfter, c.pageHeader) << c.kind << ": group footers only with page headers";
    EXPECT_EQ(r.Links.at(0).Source, r.TheTables[1]) << c.kind;
  }
}

TEST(AdaptFormat, FormatsThatAreNotChangedAreNeitherCopiedNorSaved) {
  struct Case {
    const char* name;
    std::string kind;
    std::function<void(fake::Report&)> build;
    std::vector<String> afterFirstLine;
  };
  auto invoice = [](fake::Report& r) { BuildInvoice(r, u"FACTURA"); };
  const String noInvoice = u"Error: No se encuentra tabla factura en el formato";
  // Each case stops before any change: kinds and table names must match in case, an existing
  // VERIFACTU table with its GUID field only warns, and missing headers or sections end the
  // format.
  const std::vector<Case> cases = {
      {"kind in lower case", "factura", invoice, {noInvoice}},
      {"unknown kind", "ALBARAN", invoice, {noInvoice}},
      {"empty kind", "", invoice, {noInvoice}},
      {"table named in another case", "FACTURA", [](fake::Report& r) { BuildInvoice(r, u"Factura"); }, {noInvoice}},
      {"already linked", "FACTURA",
       [](fake::Report& r) {
         BuildInvoice(r, u"FACTURA");
         r.AddTable(u"VERIFACTU", {u"VERIFACTU_GUID"});
       },
       {u"Advertencia: El formato ya está vinculado con datos Verifactu"}},
      {"no link field", "FACTURA",
       [](fake::Report& r) {
         BuildInvoice(r, u"FACTURA");
         // Erases field 1, the VERIFACTU_GUID field the error message then reports missing.
         r.TheTables[1]->TheFields.erase(r.TheTables[1]->TheFields.begin() + 1);
       },
       {u"Error: No se encuentra el campo VERIFACTU_GUID en la tabla FACTURA en el formato"}},
      {"link field in another case", "FACTURA",
       [](fake::Report& r) {
         BuildInvoice(r, u"FACTURA");
         // The field name is matched in case, so the lower case name is not found.
         r.TheTables[1]->TheFields[1]->Name = u"{FACTURA.verifactu_guid}";
       },
       {u"Error: No se encuentra el campo VERIFACTU_GUID en la tabla FACTURA en el formato"}},
      {"link field without a point", "FACTURA",
       [](fake::Report& r) {
         BuildInvoice(r, u"FACTURA");
         // Without a point the bare name is empty (as {SINPUNTO} gives "" in
         // ThreeFieldNameFormsAreReducedToTheBareName), so nothing matches.
         r.TheTables[1]->TheFields[1]->Name = u"VERIFACTU_GUID";
       },
       {u"Error: No se encuentra el campo VERIFACTU_GUID en la tabla FACTURA en el formato"}},
      {"no areas", "FACTURA", [](fake::Report& r) { r.AddTable(u"FACTURA", {u"VERIFACTU_GUID"}); }, {}},
      {"no page header", "FACTURA",
       [](fake::Report& r) {
         r.AddTable(u"FACTURA", {u"VERIFACTU_GUID"});
         r.AddArea(u"EncabezadoInforme", crReportHeader);
         // A group footer is still logged after the missing page header, but nothing is saved.
         r.AddGroupFooter(u"PieGrupo1", u"{FACTURA_CAB.NUMERO}");
       },
       {u"Error: No se encuentra cabecera de página",
        u"Localizada sección pie de grupo factura: PieGrupo1: {FACTURA_CAB.NUMERO}"}},
      {"page header without sections", "FACTURACOMPRA",
       [](fake::Report& r) {
         r.AddTable(u"FACTURACOMPRA", {u"VERIFACTU_GUID"});
         // The trailing 0 leaves the area with no sections, as the case name says; the header is
         // found and logged, then the format ends unchanged.
         r.AddArea(u"EncabezadoPagina", crPageHeader, 0);
       },
       {u"\tEncontrada cabecera página: EncabezadoPagina"}},
      {"first area not a report header", "FACTURATPV",
       [](fake::Report& r) {
         r.AddTable(u"FACTURA", {u"VERIFACTU_GUID"});
         r.AddArea(u"EncabezadoPagina", crPageHeader);
         // For these kinds only area 0 is taken as the report header; one in second place is not
         // found.
         r.AddArea(u"EncabezadoInforme", crReportHeader);
       },
       {u"Error: No se encuentra cabecera del informe"}},
      {"report header without sections", "FACTURASIMPLI",
       [](fake::Report& r) {
         r.AddTable(u"TICKET", {u"VERIFACTU_GUID"});
         r.AddArea(u"EncabezadoInforme", crReportHeader, 0);
       },
       {u"\tEncontrada cabecera informe: EncabezadoInforme"}},
  };
  // In every case the first line names the report and the rest match exactly; nothing is counted,
  // copied or saved, yet the report was opened once.
  for (const Case& c : cases) {
    AdapterFixture f;
    const std::string path = f.Report("r.rpt", c.build);
    auto lines = f.RunLines({c.kind + ";" + path});
    ASSERT_FALSE(lines.empty()) << c.name;
    EXPECT_EQ(lines[0], u"Procesando informe " + W(path) + u" ...") << c.name;
    EXPECT_EQ(std::vector<String>(lines.begin() + 1, lines.end()), c.afterFirstLine) << c.name;
    EXPECT_EQ(f.Count, 0) << c.name;
    EXPECT_EQ(ReadBytes(path), "original") << c.name;
    // No backup is made when the format is not going to be saved.
    EXPECT_FALSE(fs::exists(path + ".bak")) << c.name;
    ASSERT_EQ(f.server.Opened.size(), 1u) << c.name;
    EXPECT_TRUE(f.server.Opened[0]->Saves.empty()) << c.name;
  }
}

TEST(AdaptFormat, OnlyTheFirstOfTwoPageHeadersGetsTheSection) {
  AdapterFixture f;
  const std::string path = f.Report("r.rpt", [](fake::Report& r) {
    r.AddTable(u"FACTURA", {u"VERIFACTU_GUID"});
    r.AddArea(u"PH1", crPageHeader);
    r.AddArea(u"PH2", crPageHeader);
  });
  auto lines = f.RunLines({"FACTURA;" + path});
  EXPECT_EQ(lines.at(1), u"\tEncontrada cabecera página: PH1");
  fake::Report& r = *f.server.Opened.at(0);
  EXPECT_NE(NewSection(*r.TheAreas[0]), nullptr);
  EXPECT_EQ(NewSection(*r.TheAreas[1]), nullptr);
  // The second page header keeps the suppressed state it was built with.
  EXPECT_TRUE(r.TheAreas[1]->Suppress);
}

TEST(AdaptFormat, MissingFilesAndLinesWithoutPathAreReportedAndTheBatchGoesOn) {
  AdapterFixture f;
  const std::string good = f.Report("bueno.rpt", [](fake::Report& r) { BuildInvoice(r, u"FACTURA"); });
  const std::string missing = (f.dir / "no-esta.rpt").string();
  // The middle line has no semicolon, so its path is empty and is logged with two spaces before
  // the dots.
  auto lines = f.RunLines({"FACTURA;" + missing, "FACTURA", "FACTURA;" + good});
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], u"Procesando informe " + W(missing) + u" ...");
  EXPECT_EQ(lines[1], u"Excepción tratando informe " + W(missing) + u":No se encuentra el fichero de formato " +
                          W(missing));
  // The exception for the empty path leaves the path empty on both sides of the colon.
  EXPECT_EQ(lines[2], u"Procesando informe  ...");
  EXPECT_EQ(lines[3], u"Excepción tratando informe :No se encuentra el fichero de formato ");
  EXPECT_EQ(lines[4], u"Procesando informe " + W(good) + u" ...");
  EXPECT_EQ(lines.back(), kSaving);
  EXPECT_EQ(f.Count, 1);
  // Only the good file reaches the server; the view still gets all three paths, the empty one too.
  EXPECT_EQ(f.server.Opened.size(), 1u);
  EXPECT_EQ(f.view.Formats, (std::vector<String>{W(missing), u"", W(good)}));
}

TEST(AdaptFormat, ASemicolonInThePathBelongsToThePath) {
  AdapterFixture f;
  const std::string path = f.Report("a;b.rpt", [](fake::Report& r) { BuildInvoice(r, u"FACTURA"); });
  // Only the first semicolon splits kind from path, so a;b.rpt stays whole.
  auto lines = f.RunLines({"FACTURA;" + path});
  EXPECT_EQ(lines.at(0), u"Procesando informe " + W(path) + u" ...");
  EXPECT_EQ(f.Count, 1);
  EXPECT_TRUE(fs::exists(path + ".bak"));
}

TEST(AdaptFormat, AFailedSaveIsLoggedAfterTheBackupAndStillCounts) {
  AdapterFixture f;
  const std::string path = f.Report("r.rpt", [](fake::Report& r) {
    BuildInvoice(r, u"FACTURA");
    r.SaveStatus = E_ACCESSDENIED;
  });
  // A stale backup shows the copy is made, replacing it, before the failing save.
  WriteBytes(path + ".bak", "old backup");
  auto lines = f.RunLines({"FACTURA;" + path});
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], kSaving);
  EXPECT_EQ(lines.back(),
            u"Error: No se ha podido guardar el informe. Revise que el fichero no esté en uso y vuelva a intentar "
            u"ejecutar el proceso");
  // The format was changed before the save failed, so it still counts.
  EXPECT_EQ(f.Count, 1);
  EXPECT_EQ(ReadBytes(path + ".bak"), "original") << "an earlier backup is replaced";
  EXPECT_EQ(ReadBytes(path), "original");
}

// Without its backup a report is not saved: the original would be lost with
// no copy. The batch says so and goes on with the next format.
TEST(AdaptFormat, AReportWhoseBackupCannotBeMadeIsLeftAsItWas) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
    std::function<bool(const std::string&)> unchanged;
  } cases[] = {
      {"a folder in the backup's place",
       [](const std::string& bak) {
         // A directory with one file sits in the backup's place; unchanged checks it still holds
         // exactly that one entry.
         fs::create_directory(bak);
         WriteBytes(bak + "/dentro", "de la carpeta");
       },
       [](const std::string& bak) {
         return fs::is_directory(bak) && ReadBytes(bak + "/dentro") == "de la carpeta" &&
                std::distance(fs::directory_iterator(bak), fs::directory_iterator()) == 1;
       }},
      {"a read-only backup",
       [](const std::string& bak) {
         WriteBytes(bak, "copia anterior");
         // Read bits only; unchanged checks both the content and these permissions afterwards.
         fs::permissions(bak, fs::perms::owner_read | fs::perms::group_read);
       },
       [](const std::string& bak) {
         return ReadBytes(bak) == "copia anterior" &&
                fs::status(bak).permissions() == (fs::perms::owner_read | fs::perms::group_read);
       }},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE adds the case description to every failure inside the loop body.
    SCOPED_TRACE(c.what);
    AdapterFixture f;
    const std::string bad = f.Report("sin-copia.rpt", [](fake::Report& r) { BuildInvoice(r, u"FACTURA"); });
    const std::string good = f.Report("bueno.rpt", [](fake::Report& r) { BuildInvoice(r, u"FACTURA"); });
    c.make(bad + ".bak");
    const std::vector<String> lines = f.RunLines({"FACTURA;" + bad, "FACTURA;" + good});
    const String refused = u"Error: No se ha podido crear la copia de seguridad " + W(bad) +
                           u".bak. El informe no se ha modificado";
    // The refusal line must be followed straight away by the next format's first line.
    const auto at = std::find(lines.begin(), lines.end(), refused);
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(at[1], u"Procesando informe " + W(good) + u" ...") << "the batch goes on with the next format";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), kSaving), 1) << "only the next format is saved";
    EXPECT_EQ(ReadBytes(bad), "original");
    EXPECT_TRUE(c.unchanged(bad + ".bak"));
    // Opened[0] is the refused report: its save was never called.
    EXPECT_EQ(f.server.Opened[0]->Saves.size(), 0u);
    EXPECT_EQ(ReadBytes(good), "saved");
    EXPECT_EQ(ReadBytes(good + ".bak"), "original");
    EXPECT_EQ(f.Count, 1) << "the report left as it was is not counted as modified";
  }
}

TEST(AdaptFormat, AFailedCheckedCallEndsTheFormatWithItsMessage) {
  struct Case {
    const char* failing;
    const char16_t* callText;  // the call as the message quotes it
    bool countsAsModified;     // the flag had been set when it failed
  };
  // Only the GroupConditionField failure comes after the report counts as modified, so Count is 2
  // for it and 1, from the good report, for the rest.
  const Case cases[] = {
      {"Tables.Item", u"tables->Item(i, &table)", false},
      {"GetItemByName", u"verifactuFields->GetItemByName(kLinkField, &destinationField)", false},
      {"Links.Add", u"links->Add(", false},
      {"Areas.Count", u"areas->get_Count(&areaCount)", false},
      {"Sections.Add", u"sections->Add(0, &section)", false},
      {"AddTextObject", u"section->AddTextObject(", false},
      {"GroupConditionField", u"area->get_GroupConditionField(&condition)", true},
      {"ParameterFields", u"FReport->get_ParameterFields(&fields)", false},
  };
  for (const Case& c : cases) {
    AdapterFixture f;
    const std::string failing = c.failing;
    const std::string bad = f.Report("malo.rpt", [&](fake::Report& r) {
      BuildInvoice(r, u"FACTURA");
      r.Failing.insert(failing);
    });
    const std::string good = f.Report("bueno.rpt", [](fake::Report& r) { BuildInvoice(r, u"FACTURA"); });
    auto lines = f.RunLines({"FACTURA;" + bad, "FACTURA;" + good});
    String exception;
    for (const auto& l : lines) {
      if (l.starts_with(u"Excepción")) exception = l;
    }
    // A checked call's failure message starts with a quote, quotes the call and contains "@ ".
    const String head = u"Excepción tratando informe " + W(bad) + u":'";
    EXPECT_TRUE(exception.starts_with(head)) << c.failing << ": " << U8(exception);
    EXPECT_NE(exception.find(c.callText), String::npos) << c.failing << ": " << U8(exception);
    EXPECT_NE(exception.find(u"@ "), String::npos) << c.failing;
    EXPECT_EQ(f.Count, c.countsAsModified ? 2 : 1) << c.failing;
    // Neither backup nor save happens after a failed call.
    EXPECT_EQ(ReadBytes(bad), "original") << c.failing << ": nothing saved";
    EXPECT_FALSE(fs::exists(bad + ".bak")) << c.failing;
    EXPECT_EQ(ReadBytes(good), "saved") << c.failing << ": the next format is worked on";
    // The report application is created once per batch, even after a failure.
    EXPECT_EQ(f.server.Created, 1) << c.failing << ": one application for the batch";
  }
}

TEST(AdaptFormat, AStatusWithoutSystemMessageIsShownInHexAndDecimal) {
  AdapterFixture f;
  const std::string path = f.Report("r.rpt", [](fake::Report& r) {
    BuildInvoice(r, u"FACTURA");
    r.Failing.insert("Areas.Count");
    // 0x80047123 read as a signed 32-bit value is -2147192541, the decimal the message shows after
    // the hex digits.
    r.FailStatus = static_cast<HRESULT>(0x80047123u);
  });
  auto lines = f.RunLines({"FACTURA;" + path});
  const String expectedHead =
      u"Excepción tratando informe " + W(path) + u":(areas->get_Count(&areaCount)) Error: 80047123 (-2147192541) @ ";
  EXPECT_TRUE(lines.back().starts_with(expectedHead)) << U8(lines.back());
}

TEST(AdaptFormat, WithoutAServerEveryFormatLogsTheFailureAndNothingCounts) {
  AdapterFixture f;
  f.server.FailCreate = true;
  const std::string a = f.Report("a.rpt", [](fake::Report& r) { BuildInvoice(r, u"FACTURA"); });
  const std::string b = f.Report("b.rpt", [](fake::Report& r) { BuildInvoice(r, u"FACTURA"); });
  auto lines = f.RunLines({"FACTURA;" + a, "FACTURA;" + b});
  // Two lines per format: the Procesando line and its exception.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[1].starts_with(u"Excepción tratando informe " + W(a) + u":")) << U8(lines[1]);
  EXPECT_TRUE(lines[3].starts_with(u"Excepción tratando informe " + W(b) + u":")) << U8(lines[3]);
  // Count stays 0 because the server could not be created for either format.
  EXPECT_EQ(f.Count, 0);
}

TEST(AdaptFormat, AFileThatIsNoReportFailsToOpenAndTheNextOneOpens) {
  AdapterFixture f;
  const std::string notReport = (f.dir / "texto.rpt").string();
  WriteBytes(notReport, "no soy un informe");  // the server has no report for it
  const std::string good = f.Report("bueno.rpt", [](fake::Report& r) { BuildInvoice(r, u"TICKET"); });
  // Opening the first file fails, yet the second format is still adapted and saved.
  auto lines = f.RunLines({"FACTURASIMPLI;" + notReport, "FACTURASIMPLI;" + good});
  EXPECT_TRUE(lines.at(1).starts_with(u"Excepción tratando informe " + W(notReport) + u":'")) << U8(lines.at(1));
  EXPECT_EQ(f.Count, 1);
  EXPECT_EQ(ReadBytes(good), "saved");
}

TEST(AdaptFormat, ThreeFieldNameFormsAreReducedToTheBareName) {
  struct Case {
    String name, bare;
  };
  // BareFieldName takes what follows the first point up to a closing brace: {A.B.C} gives B.C,
  // {T.F}extra.x gives F, and no point gives an empty name.
  const std::vector<Case> cases = {
      {u"{FACTURA.VERIFACTU_GUID}", u"VERIFACTU_GUID"},
      {u"{A.B.C}", u"B.C"},
      {u"{SINPUNTO}", u""},
      {u"T.F", u"F"},
      {u"{T.F}extra.x", u"F"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(TAdaptadorVerifactu::BareFieldName(c.name), c.bare) << U8(c.name);
}

TEST(AdaptFormat, APathWithAZeroCharacterNamesNoFile) {
  AdapterFixture f;
  const std::string good = f.Report("bueno.rpt", [](fake::Report& r) { BuildInvoice(r, u"FACTURA"); });
  // In the logged lines the path keeps the zero character and the x.
  const String path = W(good) + u'\0' + u"x";
  // std::string("\0x", 2) is needed because a plain literal would end at the zero byte.
  auto lines = f.RunLines({"FACTURA;" + good + std::string("\0x", 2)});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], u"Excepción tratando informe " + path + u":No se encuentra el fichero de formato " + path);
  // The path names no file, so the server is never asked to open anything.
  EXPECT_TRUE(f.server.Opened.empty());
  EXPECT_EQ(ReadBytes(good), "original");
  // The log file line stops at the zero byte and still ends in CR LF.
  const std::string log = ReadBytes((f.dir / "base" / "log" / "rpts_verifactu.log").string());
  // The expected text is converted with UnicodeToAnsi to match the log file's bytes.
  EXPECT_NE(log.find(UnicodeToAnsi(u"Excepción tratando informe " + W(good)) + "\r\n"), std::string::npos);
}
