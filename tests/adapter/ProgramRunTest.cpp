// Whole runs of the program on Qt's offscreen platform, with the real
// report-document server and the sample invoice reports: the batch runs on
// the first activation, the test presses "Cerrar" and looks at the log file
// byte for byte, the saved reports, the backups and the list file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>

#include "adapter/OstrevanMain.h"
#include "adapter/uFKESTRAVA.h"
#include "platform/automation/TReportDocumentFile.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/TScriptedServices.h"
#include "support/RecordingView.h"
#include "tests/support/TempDir.h"
#include "tools/makereports/SampleReports.h"

namespace fs = std::filesystem;

namespace {

// One QApplication for the whole test binary, built on first use; argc and argv are static because
// the application keeps referring to them.
QApplication& App() {
  static int argc = 1;
  static char name[] = "test_adapter_ProgramRunTest";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// What the window showed when its batch was over.
struct Seen {
  // Defaults are the opposite of what a good run shows, so a window that was never recorded fails
  // the checks.
  bool shown = false;
  bool alwaysOnTop = false;
  bool hasCloseBox = true;
  bool refusedOtherClose = false;
  std::vector<std::string> formats;
  std::vector<std::string> log;
  std::string panel1;
  int progress = -1;
  int progressMinimum = -1;
  int progressMaximum = -1;
  QSize size;
  std::string title;
};

// Runs the program with `params`; once "Cerrar" is enabled, records what
// the window shows, tries another way of closing, activates it again and
// presses "Cerrar".
Seen RunProgram(const std::vector<std::string>& params) {
  // Once the window exists and "Cerrar" is enabled, the poll records the window, tries close() to
  // see it refused, calls FormActivate again to check that nothing reruns, and clicks "Cerrar";
  // after 120 seconds without that it fails the test and leaves the event loop.
  App();
  Seen seen;
  // The program name comes first, as on a real command line; argv ends with a null pointer and
  // points into args, which must not change after this.
  std::vector<std::string> args = {"Ostrevan"};
  args.insert(args.end(), params.begin(), params.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (clock.elapsed() > 120000) {
      ADD_FAILURE() << "the window never became ready to close";
      QApplication::exit(0);
      return;
    }
    TFKESTRAVA* w = FKESTRAVA;
    if (!w || !w->btnClose->isEnabled()) return;
    poll.stop();
    seen.shown = w->isVisible();
    seen.alwaysOnTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // Either flag would give the window a close control of the system's own.
    seen.hasCloseBox = w->windowHandle()->flags().testFlag(Qt::WindowCloseButtonHint) ||
                       w->windowHandle()->flags().testFlag(Qt::WindowSystemMenuHint);
    seen.size = w->size();
    seen.title = w->windowTitle().toStdString();
    for (int i = 0; i < w->lbFormatos->count(); ++i) seen.formats.push_back(w->lbFormatos->item(i)->text().toStdString());
    for (int i = 0; i < w->lvExceptions->topLevelItemCount(); ++i)
      seen.log.push_back(w->lvExceptions->topLevelItem(i)->text(0).toStdString());
    seen.panel1 = w->sbProcesoPanel1->text().toStdString();
    seen.progress = w->pbProceso->value();
    seen.progressMinimum = w->pbProceso->minimum();
    seen.progressMaximum = w->pbProceso->maximum();
    // Counts as refused only when close() reports false and the window is still on screen.
    seen.refusedOtherClose = !w->close() && w->isVisible();
    w->FormActivate();  // a later activation runs nothing again
    if (w->lvExceptions->topLevelItemCount() != static_cast<int>(seen.log.size())) {
      ADD_FAILURE() << "a second activation logged again";
    }
    w->btnClose->click();
  });
  poll.start();
  EXPECT_EQ(OstrevanMain(static_cast<int>(args.size()), argv.data()), 0);
  EXPECT_EQ(FKESTRAVA, nullptr) << "the window freed itself";
  return seen;
}

// Log files hold ANSI bytes, so expected lines are converted before comparing.
std::string Ansi(const String& text) { return UnicodeToAnsi(text); }

// Splits at CR LF; a tail without CR LF is kept with a "<no CR LF>" mark so a missing line ending
// fails the comparison; empty input gives no lines.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Start and end lines carry a date and time stamp, so they are matched by pattern.
const std::regex kStart(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d \| Comienzo proceso de incorporaci\xF3n de datos Verifactu en facturas \.\.\.)");
const std::regex kEnd(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d \| Finalizado proceso de incorporaci\xF3n de datos Verifactu en facturas)");

// The log file of a run must be: start line, empty, `formatLines`, empty,
// end line, count line.
void ExpectLog(const fs::path& log, const std::vector<std::string>& formatLines, int count) {
  const std::vector<std::string> lines = SplitCrLf(ReadBytes(log.string()));
  // Five frame lines surround the format lines: start, blank, blank, end and count.
  ASSERT_EQ(lines.size(), formatLines.size() + 5) << ReadBytes(log.string());
  EXPECT_TRUE(std::regex_match(lines[0], kStart)) << lines[0];
  EXPECT_EQ(lines[1], "");
  for (size_t i = 0; i < formatLines.size(); ++i) EXPECT_EQ(lines[2 + i], formatLines[i]) << "line " << 2 + i;
  EXPECT_EQ(lines[lines.size() - 3], "");
  EXPECT_TRUE(std::regex_match(lines[lines.size() - 2], kEnd)) << lines[lines.size() - 2];
  EXPECT_EQ(lines.back(), "Reports modificados: " + std::to_string(count));
}

// The lines the adaptation of a sample report logs, from its document.
std::vector<std::string> ExpectedLines(const UnicodeString& kind, const fs::path& path) {
  // Page kinds (FACTURA, FACTURACOMPRA) log their first page header and every group footer whose
  // condition field holds FACTURA_ or NUMEROFAC_; other kinds log the first area as report header.
  // The save line closes each entry.
  auto doc = ReportDocumentFile::Load(path);
  std::vector<std::string> out = {Ansi(u"Procesando informe " + Utf8ToUnicode(path.string()) + u" ...")};
  const bool page = kind == u"FACTURA" || kind == u"FACTURACOMPRA";
  if (page) {
    for (const auto& a : doc->Areas) {
      if (a->Kind == crPageHeader) {
        out.push_back(Ansi(u"\tEncontrada cabecera página: " + a->Name));
        break;
      }
    }
    for (const auto& a : doc->Areas) {
      const auto& g = a->GroupConditionField;
      if (a->Kind == crGroupFooter &&
          (g.find(u"FACTURA_") != String::npos || g.find(u"NUMEROFAC_") != String::npos)) {
        out.push_back(Ansi(u"Localizada sección pie de grupo factura: " + a->Name + u": " + g));
      }
    }
  } else {
    out.push_back(Ansi(u"\tEncontrada cabecera informe: " + doc->Areas.at(0)->Name));
  }
  out.push_back("Salvando informe modificado ...");
  return out;
}

// A sample set in a temporary folder: formats keeps each kind with its "<kind>.rpt" path, and
// originals keeps each report's bytes before any run, to compare with backups and saved files.
struct Sample {
  TempDir dir;
  fs::path base = dir / "base";
  fs::path reports = dir / "formatos";
  fs::path list;
  fs::path log = base / "log" / "rpts_verifactu.log";
  std::vector<std::pair<UnicodeString, fs::path>> formats;
  std::map<fs::path, std::string> originals;

  Sample() {
    fs::create_directories(base);
    fs::create_directories(reports);
    list = SampleReports::WriteSampleSet(reports, 1);
    for (const auto& kind : SampleReports::Kinds()) {
      fs::path p = reports / (UnicodeToUtf8(kind) + ".rpt");
      formats.emplace_back(kind, p);
      originals[p] = ReadBytes(p.string());
    }
  }
};

}  // namespace

// The first run adapts all four samples; the second, with the list written again, finds each
// already linked and changes nothing.
TEST(ProgramRun, AdaptsEverySampleFormatLogsItAndDeletesTheList) {
  Sample s;
  const std::string listBytes = ReadBytes(s.list.string());
  std::vector<std::string> expected;
  // Expected lines are each sample's own lines concatenated in list order.
  for (const auto& [kind, path] : s.formats) {
    auto lines = ExpectedLines(kind, path);
    expected.insert(expected.end(), lines.begin(), lines.end());
  }

  Seen seen = RunProgram({s.base.string(), s.list.string()});
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(seen.alwaysOnTop);
  EXPECT_FALSE(seen.hasCloseBox);
  EXPECT_TRUE(seen.refusedOtherClose) << "only \"Cerrar\" closes the window";
  EXPECT_EQ(seen.size, QSize(790, 461));
  EXPECT_EQ(seen.title, "Adaptación Verifactu de formatos de factura Crystal Reports");
  EXPECT_EQ(seen.panel1, "4/4");
  EXPECT_EQ(seen.progress, 0);
  EXPECT_EQ(seen.progressMaximum, 4);
  ASSERT_EQ(seen.formats.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(seen.formats[i], s.formats[i].second.string());
  // The screen list carries the same five frame lines as the log file.
  EXPECT_EQ(seen.log.size(), expected.size() + 5);

  ExpectLog(s.log, expected, 4);
  EXPECT_FALSE(fs::exists(s.list)) << "the list file goes when the window closes";

  for (const auto& [kind, path] : s.formats) {
    const std::string name = UnicodeToUtf8(kind);
    // Each backup holds the report exactly as it was before the run.
    EXPECT_EQ(ReadBytes(path.string() + ".bak"), s.originals[path]) << name;
    auto doc = ReportDocumentFile::Load(path);
    TReportTable* verifactu = doc->FindTable(u"VERIFACTU");
    ASSERT_NE(verifactu, nullptr) << name;
    EXPECT_EQ(verifactu->ConnectBuffer, u"DSN=TORVANE_CR_DSN;;User ID=SYSDBA;;UseDSNProperties=0") << name;
    EXPECT_EQ(verifactu->ServerType, u"ODBC") << name;
    // The adaptation's link is the last one: a left outer join to VERIFACTU on the single field
    // VERIFACTU_GUID.
    ASSERT_FALSE(doc->Links.empty()) << name;
    const TReportLink& link = *doc->Links.back();
    EXPECT_EQ(link.Destination, verifactu) << name;
    EXPECT_EQ(link.JoinType, crJTLeftOuter) << name;
    ASSERT_EQ(link.SourceFields.size(), 1u);
    EXPECT_EQ(link.SourceFields[0]->Name, u"VERIFACTU_GUID") << name;

    // Page kinds take the QR in the page header, other kinds in the report header; the area stays
    // visible while its new first section is suppressed.
    const bool page = kind == u"FACTURA" || kind == u"FACTURACOMPRA";
    const TReportArea* header = nullptr;
    for (const auto& a : doc->Areas) {
      if (a->Kind == (page ? crPageHeader : crReportHeader)) {
        header = a.get();
        break;
      }
    }
    ASSERT_NE(header, nullptr) << name;
    EXPECT_FALSE(header->Suppress) << name;
    const TReportSection& qr = *header->Sections.at(0);
    EXPECT_TRUE(qr.Suppress) << name;
    // Suppressed when the source table's VERIFACTU_GUID is null; page kinds also suppress it after
    // page 1, so the QR prints on the first page only.
    EXPECT_EQ(qr.ConditionFormulas.at(0), u"IsNull({" + link.Source->Name + u".VERIFACTU_GUID})" +
                                              String(page ? u" or (PageNumber>1)" : u""))
        << name;
    ASSERT_EQ(qr.Objects.size(), 3u) << name;
    EXPECT_EQ(qr.Objects[0]->Field, u"{VERIFACTU.QR}") << name;
    // Centred as in the block tests: (section width - 1800) / 2.
    EXPECT_EQ(qr.Objects[0]->Left, (qr.Width - 1800) / 2) << name;
    EXPECT_EQ(qr.Objects[1]->Text, u"QR tributario:") << name;
    EXPECT_EQ(qr.Objects[2]->Field, u"{@fVF_TextoAEAT}") << name;
    EXPECT_NE(doc->FindFormula(u"fVF_TextoAEAT"), nullptr) << name;
    // Only these two kinds get the corrective-invoice block, as the header's second section.
    if (kind == u"FACTURATPV" || kind == u"FACTURASIMPLI") {
      const TReportSection& corrective = *header->Sections.at(1);
      ASSERT_EQ(corrective.Objects.size(), 2u) << name;
      EXPECT_EQ(corrective.Objects[0]->Field, u"{@fRectificativa}") << name;
      EXPECT_EQ(corrective.Objects[0]->TextColor, 255u) << name;
      EXPECT_NE(doc->FindFormula(u"fRectificativa"), nullptr) << name;
    }
  }

  // The same list again: every format is found adapted, nothing changes, and
  // the log holds the second run only.
  std::map<fs::path, std::string> adapted;
  // The adapted bytes are kept to prove the second run leaves every file as it is.
  for (const auto& [kind, path] : s.formats) adapted[path] = ReadBytes(path.string());
  WriteBytes(s.list.string(), listBytes);
  RunProgram({s.base.string(), s.list.string()});
  std::vector<std::string> again;
  for (const auto& [kind, path] : s.formats) {
    again.push_back(Ansi(u"Procesando informe " + Utf8ToUnicode(path.string()) + u" ..."));
    // Each entry is now just the processing line and the warning, and the count is 0.
    again.push_back(Ansi(u"Advertencia: El formato ya está vinculado con datos Verifactu"));
  }
  ExpectLog(s.log, again, 0);
  for (const auto& [kind, path] : s.formats) {
    EXPECT_EQ(ReadBytes(path.string()), adapted[path]) << UnicodeToUtf8(kind);
    EXPECT_EQ(ReadBytes(path.string() + ".bak"), s.originals[path]) << "the backup is the original still";
  }
}

// With the list file emptied, the log has only its frame and no format is listed.
TEST(ProgramRun, AnEmptyListGivesTheFrameOfTheLogOnly) {
  Sample s;
  WriteBytes(s.list.string(), "");
  Seen seen = RunProgram({s.base.string(), s.list.string()});
  ExpectLog(s.log, {}, 0);
  EXPECT_TRUE(seen.formats.empty());
  // An empty bar: a range of one value is the busy animation.
  EXPECT_LT(seen.progressMinimum, seen.progressMaximum);
  EXPECT_EQ(seen.progress, seen.progressMinimum);
  EXPECT_FALSE(fs::exists(s.list));
}

// Four entries: a good sample, a missing file, a file that is not a report and another good
// sample; the two bad ones are logged and the run goes on to a count of 2.
TEST(ProgramRun, AMissingReportAndABadOneAreLoggedAndTheOthersAdapted) {
  Sample s;
  const fs::path missing = s.reports / "no-esta.rpt";
  const fs::path broken = s.reports / "roto.rpt";
  WriteBytes(broken.string(), "{ esto no es un informe");
  const auto& [kind0, first] = s.formats[0];
  const auto& [kind1, second] = s.formats[1];
  std::string list = UnicodeToUtf8(kind0) + ";" + first.string() + "\r\nFACTURA;" + missing.string() +
                     "\r\nFACTURA;" + broken.string() + "\r\n" + UnicodeToUtf8(kind1) + ";" + second.string() + "\r\n";
  WriteBytes(s.list.string(), list);
  std::vector<std::string> expected = ExpectedLines(kind0, first);
  expected.push_back(Ansi(u"Procesando informe " + Utf8ToUnicode(missing.string()) + u" ..."));
  expected.push_back(Ansi(u"Excepción tratando informe " + Utf8ToUnicode(missing.string()) +
                          u":No se encuentra el fichero de formato " + Utf8ToUnicode(missing.string())));
  expected.push_back(Ansi(u"Procesando informe " + Utf8ToUnicode(broken.string()) + u" ..."));
  auto rest = ExpectedLines(kind1, second);

  RunProgram({s.base.string(), s.list.string()});
  const std::vector<std::string> lines = SplitCrLf(ReadBytes(s.log.string()));
  // One line more than expected and rest together: the broken report's exception line, checked by
  // its start and its end only.
  ASSERT_EQ(lines.size(), expected.size() + 1 + rest.size() + 5);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[2 + i], expected[i]);
  const std::string& failure = lines[2 + expected.size()];
  EXPECT_EQ(failure.rfind(Ansi(u"Excepción tratando informe " + Utf8ToUnicode(broken.string()) + u":'"), 0), 0u)
      << failure;
  // The failed call is placed by the project's own name of its source file.
  EXPECT_TRUE(std::regex_search(failure, std::regex(R"( @ adapter/\w+\.cpp/\d+$)"))) << failure;
  for (size_t i = 0; i < rest.size(); ++i) EXPECT_EQ(lines[3 + expected.size() + i], rest[i]);
  EXPECT_EQ(lines.back(), "Reports modificados: 2");
  // A report that fails to load is neither changed nor backed up.
  EXPECT_EQ(ReadBytes(broken.string()), "{ esto no es un informe");
  EXPECT_FALSE(fs::exists(broken.string() + ".bak"));
}

// The report is read-only for everyone during the run: the backup is still made, over the older
// one, the save fails with its error line, and the format still counts.
TEST(ProgramRun, AReadOnlyReportIsBackedUpButNotSavedAndStillCounts) {
  Sample s;
  const auto& [kind, path] = s.formats[0];
  WriteBytes(s.list.string(), UnicodeToUtf8(kind) + ";" + path.string() + "\r\n");
  WriteBytes(path.string() + ".bak", "old");
  auto expected = ExpectedLines(kind, path);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  RunProgram({s.base.string(), s.list.string()});
  fs::permissions(path, fs::perms::owner_all);
  expected.push_back(Ansi(u"Error: No se ha podido guardar el informe. Revise que el fichero no esté en uso y "
                          u"vuelva a intentar ejecutar el proceso"));
  ExpectLog(s.log, expected, 1);
  EXPECT_EQ(ReadBytes(path.string()), s.originals[path]);
  EXPECT_EQ(ReadBytes(path.string() + ".bak"), s.originals[path]) << "the earlier backup is replaced";
}

// Three wrong counts: the screen shows the error only, no log folder appears and the list file
// stays.
TEST(ProgramRun, AWrongParameterCountOnlyShowsTheErrorAndTouchesNothing) {
  Sample s;
  for (const std::vector<std::string>& params :
       {std::vector<std::string>{}, {s.base.string()}, {s.base.string(), s.list.string(), "otro"}}) {
    Seen seen = RunProgram(params);
    EXPECT_EQ(seen.log, std::vector<std::string>{"Número de parámetros incorrecto"}) << params.size();
    EXPECT_TRUE(seen.formats.empty());
    EXPECT_FALSE(fs::exists(s.base / "log")) << params.size();
    EXPECT_TRUE(fs::exists(s.list)) << params.size();
  }
}

// A missing list makes OstrevanMain return 0 after a single error box carrying the list's path,
// before any window exists and before the log folder is made.
TEST(ProgramRun, AMissingListFileShowsTheErrorBoxBeforeAnyWindow) {
  Sample s;
  TScriptedServices services;
  const fs::path missing = s.dir / "no-hay-lista.txt";
  bool windowSeen = false;
  QTimer watch;
  // Polled every millisecond: any moment with a live window marks it as seen.
  QObject::connect(&watch, &QTimer::timeout, [&] { windowSeen = windowSeen || FKESTRAVA != nullptr; });
  App();
  watch.start(1);
  std::vector<std::string> args = {"Ostrevan", s.base.string(), missing.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  EXPECT_EQ(OstrevanMain(3, argv.data()), 0);
  EXPECT_FALSE(windowSeen);
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  const auto& box = services.MessageBoxes[0];
  EXPECT_EQ(box.Caption, u"Adaptación formatos RPT a Verifactu");
  EXPECT_EQ(box.Icon, TMsgIcon::Error);
  EXPECT_NE(box.Text.find(Utf8ToUnicode(missing.string())), String::npos) << U8(box.Text);
  EXPECT_FALSE(fs::exists(s.base / "log"));
}

// The same path twice, first ending in CR LF and then in LF: the first line adapts the report, the
// second finds it already linked, so the count is 1.
TEST(ProgramRun, AnAnsiListWithDuplicateLinesAdaptsEachFormatOnce) {
  Sample s;
  // The host writes its list in the ANSI code page; a name with "ñ" is one
  // byte there and two on disk.
  const fs::path named = s.reports / "año.rpt";
  fs::copy_file(s.formats[0].second, named);
  const std::string original = ReadBytes(named.string());
  const std::string ansiPath = Ansi(Utf8ToUnicode(named.string()));
  WriteBytes(s.list.string(), "FACTURA;" + ansiPath + "\r\nFACTURA;" + ansiPath + "\n");
  std::vector<std::string> expected = ExpectedLines(u"FACTURA", named);
  // The processing line carries the path bytes exactly as the list gave them.
  expected.push_back("Procesando informe " + ansiPath + " ...");
  expected.push_back(Ansi(u"Advertencia: El formato ya está vinculado con datos Verifactu"));
  Seen seen = RunProgram({s.base.string(), s.list.string()});
  ExpectLog(s.log, expected, 1);
  // The screen shows both entries with the path as it is on disk, in UTF-8.
  EXPECT_EQ(seen.formats, (std::vector<std::string>{named.string(), named.string()}));
  EXPECT_EQ(ReadBytes(named.string() + ".bak"), original) << "the second line makes no new backup";
}

// A report of a later minor version: what this server does not know is
// still there after Ostrevan has adapted and saved the report.
TEST(ProgramRun, KeysOfALaterReportVersionSurviveTheAdaptation) {
  using Json = nlohmann::ordered_json;
  // Unknown keys are added at three levels: the top, the first table, and an object in the second
  // area's first section.
  Sample s;
  const auto& [kind, path] = s.formats[0];
  // The sample report file is JSON and is edited as such.
  Json report = Json::parse(ReadBytes(path.string()));
  report["marcaDeAgua"] = Json{{"texto", "COPIA"}, {"angulo", 45}};
  report["tables"][0]["cache"] = true;
  report["areas"][1]["sections"][0]["objects"][1]["rotacion"] = 90;
  // dump(2) writes indented JSON, and the ordered type keeps the key order.
  WriteBytes(path.string(), report.dump(2));
  WriteBytes(s.list.string(), UnicodeToUtf8(kind) + ";" + path.string() + "\r\n");
  RunProgram({s.base.string(), s.list.string()});
  EXPECT_NE(ReadBytes(s.log.string()).find("Reports modificados: 1\r\n"), std::string::npos);
  const Json adapted = Json::parse(ReadBytes(path.string()));
  EXPECT_EQ(adapted.value("marcaDeAgua", Json()), report["marcaDeAgua"]);
  EXPECT_EQ(adapted["tables"][0].value("cache", Json()), true);
  // The adaptation puts its sections in front of the object's: it is found by its name.
  const Json& object = report["areas"][1]["sections"][0]["objects"][1];
  // If no object of that name is found, rotation stays null and the check fails.
  Json rotation;
  for (const Json& area : adapted["areas"])
    for (const Json& section : area["sections"])
      for (const Json& o : section["objects"])
        if (o["name"] == object["name"]) rotation = o.value("rotacion", Json());
  EXPECT_EQ(rotation, 90) << object["name"];
  EXPECT_NE(adapted.dump().find("VERIFACTU"), std::string::npos) << "the report was adapted";
}

// Sample reports in a folder whose name the ANSI code page lacks: the list
// comes in UTF-8 and every report is found and adapted.
TEST(ProgramRun, ReportsInAFolderOutsideTheAnsiCodePageAreFound) {
  // The folder name has a character outside the ANSI code page; all four samples are listed and
  // counted, the first shown at its full path.
  TempDir dir;
  const fs::path base = dir / "base";
  const fs::path reports = fs::absolute(dir / "c中");
  fs::create_directories(base);
  const fs::path list = SampleReports::WriteSampleSet(reports, 1);
  Seen seen = RunProgram({base.string(), list.string()});
  ASSERT_EQ(seen.formats.size(), 4u);
  EXPECT_EQ(seen.formats[0], (reports / "FACTURA.rpt").string());
  const std::string log = ReadBytes((base / "log" / "rpts_verifactu.log").string());
  EXPECT_NE(log.find("Reports modificados: 4\r\n"), std::string::npos) << log;
}
