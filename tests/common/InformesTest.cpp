/*
 * Tests TInformes running TInforme print runs against the report form of ReportOnForm. They cover
 * the order of the before and after events and the go-on flag, a cancelled filter, the masks and
 * data sets given to amount controls, the opening of the form's queries, the preview window,
 * exception handling, and the printer dialog answered through the scripted services. Prints are
 * counted as PDF files in the fixture's temporary folder, and each preview is checked from a timer
 * while the run is still inside it.
 */
#include "common/Informes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Dbfiltro.h"
#include "common/Filtro.h"
#include "common/uVentanaFiltro.h"
#include "common/uVistaPrevia.h"
#include "platform/data/TIBDatabase.h"
#include "platform/data/TIBTransaction.h"
#include "platform/data/TQuery.h"
#include "platform/report/TQRPrinter.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TBitBtn.h"
#include "tests/common/InformesFixture.h"
#include "tests/support/FirebirdTestDb.h"
#include "tests/support/PdfPages.h"

namespace {

// The masks a run is expected to give an amount control with tag 1 and an empty mask; expressions
// and data texts get different formats.
const UnicodeString kExprMask = u",0.00 €;-,0.00 €";
const UnicodeString kDBTextMask = u"#,##0.00 €;-#,##0.00 €;0.00 €";

// Runs `check` on the preview window once it has its printer object and the
// pages are finished, then closes it; the engine's Preview (and with it the
// run) returns only after that. Gives up after about ten seconds.
void WhenPreviewFinished(std::function<void(TFVistaPrevia&)> check, int triesLeft = 2000) {
  // Each try is a new 5 ms single-shot on the application's event loop, so it only fires while a
  // run is inside the preview's event loop.
  QTimer::singleShot(5, qApp, [check = std::move(check), triesLeft] {
    TFVistaPrevia* window = FVistaPrevia;
    TQRPrinter* printer = window != nullptr ? window->QRPreview1->QRPrinter() : nullptr;
    // A null printer means the window is not ready yet; mpBusy means pages are still being
    // generated.
    if (printer == nullptr || printer->Status() == mpBusy) {
      if (triesLeft > 0) {
        WhenPreviewFinished(check, triesLeft - 1);
      } else {
        ADD_FAILURE() << "the preview never finished";
        // On giving up, the printer is detached from the preview control and told to close the
        // preview, so the test is not left waiting on an open window.
        if (window != nullptr) window->QRPreview1->SetQRPrinter(nullptr);
        if (printer != nullptr) printer->ClosePreview(window);
      }
      return;
    }
    check(*window);
    window->close();
  });
}

void DeletePendingWindows() {
  // Closed windows are deleted on deferred-delete events; the tests expect FVistaPrevia to be null
  // only after these are delivered.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every test starts with three records on the fixture's report.
class Runner : public testing::Test, public ReportOnForm {
 protected:
  void SetUp() override { AddRecords(3); }

  // A print run without the printer dialog, unless `setup`.
  void Print(bool setup = false) {
    // Without preview the run goes straight to the printer, which the fixture sets to the PDF
    // printer.
    informes.FPreview = false;
    informes.FPrinterSetup = setup;
    informes.Execute(&run);
  }

  // A filter with no data set and no definitions; runs built on it go ahead without showing a
  // filter window.
  TDBFiltro filter{static_cast<TDataSet*>(nullptr), nullptr};
  TInforme run{report, &filter};
  TInformes informes;
};

// A null run shows no window and no dialog and writes no file, even with preview on.
TEST_F(Runner, NullRunDoesNothing) {
  informes.FPreview = true;
  informes.Execute(nullptr);
  EXPECT_EQ(FVistaPrevia, nullptr);
  EXPECT_TRUE(services.PrinterDialogs.empty());
  EXPECT_EQ(PdfCount(), 0);
}

// The before event sees FContinue set and the mask still empty; the after event sees the adjusted
// mask but no PDF yet, so the file is written after the after event returns.
TEST_F(Runner, EventsSeeTheGoOnFlagAndTheAdjustedControls) {
  auto& amount = Add<TQRExpr>(u"QRExpr1", 1);
  std::vector<std::string> calls;
  run.FOnBeforeRun = [&](TInforme* sender) {
    EXPECT_EQ(sender, &run);
    EXPECT_TRUE(sender->FContinue);
    EXPECT_TRUE(amount.Mask().empty());
    calls.push_back("before");
  };
  run.FOnAfterRun = [&](TInforme* sender) {
    EXPECT_EQ(sender, &run);
    EXPECT_EQ(amount.Mask(), kExprMask);
    EXPECT_EQ(PdfCount(), 0);
    calls.push_back("after");
  };
  Print();
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(PdfCount(), 1);
}

// Clearing FContinue in the before event stops both the preview and the print-with-dialog paths
// before any control is touched.
TEST_F(Runner, BeforeEventThatClearsTheFlagStopsEverything) {
  auto& amount = Add<TQRExpr>(u"QRExpr1", 1);
  auto& unbound = Add<TQRDBText>(u"QRDBText2", 1);
  unbound.SetDataField(u"PRECIO");
  bool after = false;
  run.FOnBeforeRun = [](TInforme* sender) { sender->FContinue = false; };
  run.FOnAfterRun = [&](TInforme*) { after = true; };
  // Both modes run with the same run, and none of them may leave a trace.
  for (bool preview : {false, true}) {
    informes.FPreview = preview;
    informes.FPrinterSetup = true;
    informes.Execute(&run);
  }
  EXPECT_FALSE(after);
  EXPECT_TRUE(amount.Mask().empty());
  EXPECT_TRUE(unbound.Mask().empty());
  EXPECT_EQ(unbound.DataSet(), nullptr);
  EXPECT_FALSE(report->OnPreview);
  EXPECT_EQ(FVistaPrevia, nullptr);
  EXPECT_TRUE(services.PrinterDialogs.empty());
  EXPECT_EQ(PdfCount(), 0);
}

// A filter with a definition and a data set shows TFVentanaFiltro modally, so its Cancel button is
// clicked from a queued call that runs inside the dialog's event loop.
TEST_F(Runner, FilterThatIsCancelledStopsTheRunBeforeTheBeforeEvent) {
  TFiltroDefs defs;
  auto def = std::make_unique<TFiltroDef>("NOMBRE", 0, 30, "Nombre");
  defs.Add(def.get());
  TDBFiltro asking(data, &defs);
  TInforme filtered(report, &asking);
  bool before = false;
  filtered.FOnBeforeRun = [&](TInforme*) { before = true; };
  QMetaObject::invokeMethod(
      qApp,
      [] {
        auto* dialog = qobject_cast<TFVentanaFiltro*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->BBCancelar->Click();
      },
      Qt::QueuedConnection);
  informes.Execute(&filtered);
  // A cancelled filter leaves a result other than 1, clears FContinue and keeps the before event
  // from running.
  EXPECT_NE(asking.Result(), 1);
  EXPECT_FALSE(before);
  EXPECT_FALSE(filtered.FContinue);
  EXPECT_EQ(PdfCount(), 0);
}

// Only tag 1 with an empty mask gets the default; an existing mask is kept, and tags 0, 2 and 3
// are left as they are.
TEST_F(Runner, AmountMasksByClassTagAndExistingMask) {
  struct Case {
    bool expr;
    int tag;
    const char16_t* mask;
    UnicodeString expected;
  };
  const Case cases[] = {
      {true, 1, u"", kExprMask},
      {true, 1, u"0.000", u"0.000"},
      {true, 2, u"", u""},
      {true, 3, u"", u""},
      {true, 0, u"", u""},
      {false, 1, u"", kDBTextMask},
      {false, 1, u"#,##0", u"#,##0"},
      {false, 2, u"", u""},
      {false, 3, u"", u""},
  };
  // The controls belong to the form, so references to them are still valid when the masks are read
  // after the run.
  std::vector<std::function<UnicodeString()>> masks;
  int n = 0;
  for (const Case& c : cases) {
    const std::u16string controlName = u"Control" + QString::number(++n).toStdU16String();
    if (c.expr) {
      auto& expr = Add<TQRExpr>(controlName, c.tag);
      expr.SetExpression(u"PRECIO");
      expr.SetMask(c.mask);
      masks.push_back([&expr] { return expr.Mask(); });
    } else {
      auto& text = Add<TQRDBText>(controlName, c.tag);
      text.SetDataField(u"PRECIO");
      text.SetMask(c.mask);
      masks.push_back([&text] { return text.Mask(); });
    }
  }
  Print();
  for (size_t i = 0; i < masks.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i + 1));
    EXPECT_EQ(masks[i](), cases[i].expected);
  }
}

TEST_F(Runner, UnboundDataTextsGetTheReportsDataSetAndKeepTheirField) {
  auto& unbound = Add<TQRDBText>(u"QRDBText2", 1);
  unbound.SetDataField(u"i_m_p_tarifa1");
  TJvMemoryData other(nullptr);
  auto& bound = Add<TQRDBText>(u"QRDBText3", 0);
  bound.SetDataSet(&other);
  bound.SetDataField(u"OTRO");
  // A run cancelled by the report's printer dialog still adjusts the form.
  report->SetTag(1);
  Print();
  // A data text without a data set is given the report's data set and keeps its field name, even
  // one that data does not have; a text already bound keeps its data set and field.
  EXPECT_EQ(unbound.DataSet(), data);
  EXPECT_EQ(unbound.DataField(), u"i_m_p_tarifa1");
  EXPECT_EQ(unbound.Mask(), kDBTextMask);
  EXPECT_EQ(bound.DataSet(), &other);
  EXPECT_EQ(bound.DataField(), u"OTRO");
  EXPECT_TRUE(bound.Mask().empty());
  EXPECT_EQ(PdfCount(), 0);
}

// A Firebird test database with two rows; both queries are owned by the form and share the
// connection.
TEST_F(Runner, ClosedQueriesOfTheFormAreOpenedAndOpenOnesLeftAlone) {
  FirebirdTestDb fdb{{
      "create table articulo (codigo varchar(10))",
      "insert into articulo values ('A1')",
      "insert into articulo values ('A2')",
  }};
  TIBDatabase db{nullptr};
  TIBTransaction tr{nullptr};
  db.SetDatabaseName(fdb.DatabaseName());
  db.SetLoginPrompt(false);
  db.Params()->Add(u"user_name=SYSDBA");
  tr.SetDefaultDatabase(&db);
  db.SetDefaultTransaction(&tr);
  db.Open();
  auto* closed = new TQuery(form.get());
  auto* open = new TQuery(form.get());
  for (TQuery* query : {closed, open}) {
    query->SetDatabase(&db);
    query->SQL()->Add(u"SELECT CODIGO FROM ARTICULO ORDER BY CODIGO");
  }
  open->Open();
  open->Next();  // a reopened query would stand on its first record again
  Print();
  EXPECT_TRUE(closed->Active());
  // The closed query was opened and stands on its first record; the open one still stands on A2,
  // so it was not reopened.
  EXPECT_EQ(closed->FieldByName(u"CODIGO")->AsString(), u"A1");
  EXPECT_TRUE(open->Active());
  EXPECT_EQ(open->FieldByName(u"CODIGO")->AsString(), u"A2");
  // Deleted here while db still exists; left to the form, they would outlive this test's local
  // database objects.
  delete closed;
  delete open;
}

TEST_F(Runner, PreviewShowsTheWindowWithTheTitleAndNoPrinterDialog) {
  struct Case {
    const char16_t* title;
    const char16_t* caption;
  };
  // The caption is a fixed prefix plus the report title, kept even when the title is empty.
  for (const Case& c :
       {Case{u"Etiquetas", u"Vastora - Informe : Etiquetas"}, Case{u"", u"Vastora - Informe : "}}) {
    SCOPED_TRACE(QString::fromStdU16String(c.caption).toStdString());
    report->SetReportTitle(c.title);
    // A5 on the page is expected back in the printer settings after the preview.
    report->Page().SetPaperSize(A5);
    bool checked = false;
    WhenPreviewFinished([&](TFVistaPrevia& window) {
      EXPECT_EQ(window.Caption(), c.caption);
      EXPECT_EQ(window.FPreviewReport, report);
      EXPECT_TRUE(window.isVisible());
      ASSERT_NE(window.QRPreview1->QRPrinter(), nullptr);
      EXPECT_EQ(window.QRPreview1->QRPrinter()->PageCount(), 1);
      EXPECT_EQ(window.PanelText(0), u"Listo..");
      checked = true;
    });
    informes.FPreview = true;
    informes.FPrinterSetup = true;
    informes.Execute(&run);
    // checked is set only inside the timer callback, so this shows the check ran before Execute
    // returned.
    EXPECT_TRUE(checked);
    DeletePendingWindows();
    EXPECT_EQ(FVistaPrevia, nullptr);
    EXPECT_TRUE(services.PrinterDialogs.empty());
    EXPECT_EQ(report->PrinterSettings().PaperSize(), A5);
    EXPECT_TRUE(report->OnPreview);
    EXPECT_EQ(PdfCount(), 0);
  }
}

TEST_F(Runner, PreviewWindowRefusesToCloseWhilePagesAreGenerated) {
  // Height 200 on the detail band gives five pages, one per record.
  detail->Size().SetHeight(200);  // one record to a page
  AddRecords(2);                  // five in all
  int band = 0;
  bool closedWhileBusy = true;
  UnicodeString stateWhileBusy;
  std::vector<bool> printEnabledWhileBusy;
  // On the third band the pages are still being generated: the panel reads "Generando..", both
  // print actions are disabled after UpdateActions, and close() returns false.
  detail->BeforePrint = [&](TQRCustomBand*, bool&) {
    if (++band != 3 || FVistaPrevia == nullptr) return;
    stateWhileBusy = FVistaPrevia->PanelText(0);
    FVistaPrevia->ActionList1->UpdateActions();
    printEnabledWhileBusy = {FVistaPrevia->aImpConf->Enabled(), FVistaPrevia->aImp->Enabled()};
    closedWhileBusy = FVistaPrevia->close();
  };
  WhenPreviewFinished([&](TFVistaPrevia& window) {
    EXPECT_EQ(window.QRPreview1->QRPrinter()->PageCount(), 5);
    EXPECT_EQ(window.PanelText(0), u"Listo..");
    EXPECT_EQ(window.PanelText(1), u"Página 1 de 5");
  });
  informes.FPreview = true;
  informes.Execute(&run);
  EXPECT_FALSE(closedWhileBusy);
  EXPECT_EQ(stateWhileBusy, u"Generando..");
  EXPECT_EQ(printEnabledWhileBusy, (std::vector<bool>{false, false}));
  DeletePendingWindows();
  EXPECT_EQ(FVistaPrevia, nullptr);
}

// An exception from the report during a preview must not escape Execute, and no preview window may
// be left behind.
TEST_F(Runner, FailureWhileThePreviewRunsClosesTheWindowAndIsSwallowed) {
  report->BeforePrint = [](TQuickRep*, bool&) { throw std::runtime_error("data went away"); };
  informes.FPreview = true;
  EXPECT_NO_THROW(informes.Execute(&run));
  DeletePendingWindows();
  EXPECT_EQ(FVistaPrevia, nullptr);
  // Top-level widgets are checked as well, since the global alone would not show a window that was
  // left open.
  const QWidgetList windows = QApplication::topLevelWidgets();
  EXPECT_TRUE(std::none_of(windows.begin(), windows.end(),
                           [](QWidget* w) { return dynamic_cast<TFVistaPrevia*>(w) != nullptr; }));
}

// Outside the preview, exceptions from the after event and from the report reach the caller, and
// no file is written.
TEST_F(Runner, FailuresOutsideThePreviewReachTheCaller) {
  run.FOnAfterRun = [](TInforme*) { throw std::runtime_error("after"); };
  EXPECT_THROW(Print(), std::runtime_error);
  run.FOnAfterRun = nullptr;
  report->BeforePrint = [](TQuickRep*, bool&) { throw std::runtime_error("print"); };
  EXPECT_THROW(Print(), std::runtime_error);
  EXPECT_EQ(PdfCount(), 0);
}

// The report's tag carries the cancel sign: a cancelled dialog sets it to 1, a confirmed one
// clears it to 0 and prints, and without a dialog a tag of 1 stops the print and stays.
TEST_F(Runner, PrintRunsAndThePrinterDialog) {
  struct Case {
    const char* what;
    bool setup;
    int tagBefore;
    bool confirm;
    int dialogs;
    int pdfs;
    int tagAfter;
  };
  const Case cases[] = {
      {"no dialog", false, 0, false, 0, 1, 0},
      {"no dialog, cancel sign left on the report", false, 1, false, 0, 0, 1},
      {"dialog confirmed", true, 0, true, 1, 1, 0},
      {"dialog cancelled", true, 0, false, 1, 0, 1},
      {"dialog confirmed after an earlier cancel", true, 1, true, 1, 1, 0},
  };
  // Files pile up in one folder, so the expected count is a running total.
  int pdfs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services.ClearRecords();
    report->SetTag(c.tagBefore);
    // The answer is queued before the run; nullopt plays a cancelled dialog.
    if (c.setup) services.AnswerPrinterDialog(c.confirm ? std::optional(PdfChoice()) : std::nullopt);
    Print(c.setup);
    EXPECT_EQ(static_cast<int>(services.PrinterDialogs.size()), c.dialogs);
    pdfs += c.pdfs;
    EXPECT_EQ(PdfCount(), pdfs);
    EXPECT_EQ(report->Tag(), c.tagAfter);
  }
}

// The page's paper is already in the printer settings when the report's BeforePrint runs, and
// stays there afterwards.
TEST_F(Runner, PrintCarriesThePagesPaperIntoThePrinterSettings) {
  report->Page().SetPaperSize(A5);
  TQRPaperSize atPrint = Default;
  report->BeforePrint = [&](TQuickRep* sender, bool&) { atPrint = sender->PrinterSettings().PaperSize(); };
  Print();
  EXPECT_EQ(atPrint, A5);
  EXPECT_EQ(report->PrinterSettings().PaperSize(), A5);
  EXPECT_EQ(PdfCount(), 1);
}

// Before a print the number of pages is not known: the dialog offers pages
// without an upper limit. In the preview they are known and offered up to
// the last. Either way the pages chosen are the ones printed.
TEST_F(Runner, PrinterDialogOffersThePagesItCanKnowAndPrintsThoseChosen) {
  // PdfPageCount needs pdfinfo, so the test is skipped without it.
  if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "needs poppler-utils";
  // Three records from SetUp plus 29 give 32 pages.
  detail->Size().SetHeight(200);  // a record a page: 32 pages
  AddRecords(29);
  TPrinterDialogRequest pagesTwoToThree = PdfChoice();
  pagesTwoToThree.PageRange = true;
  pagesTwoToThree.FromPage = 2;
  pagesTwoToThree.ToPage = 3;

  services.AnswerPrinterDialog(pagesTwoToThree);
  Print(true);
  ASSERT_EQ(services.PrinterDialogs.size(), 1u);
  EXPECT_EQ(services.PrinterDialogs[0].MinPage, 1);
  // MaxPage 0 is how the dialog is offered pages without an upper limit.
  EXPECT_EQ(services.PrinterDialogs[0].MaxPage, 0);
  ASSERT_EQ(PdfCount(), 1);

  // Both set back to 0 so the preview run starts with no page range in the settings.
  report->PrinterSettings().SetFirstPage(0);
  report->PrinterSettings().SetLastPage(0);
  services.ClearRecords();
  WhenPreviewFinished([&](TFVistaPrevia& window) {
    services.AnswerPrinterDialog(pagesTwoToThree);
    // The answer is queued from inside the check, then the preview's print action shows the
    // dialog, now with MaxPage 32.
    window.aImp->Execute();
  });
  informes.FPreview = true;
  informes.FPrinterSetup = true;
  informes.Execute(&run);
  DeletePendingWindows();
  ASSERT_EQ(services.PrinterDialogs.size(), 1u);
  EXPECT_EQ(services.PrinterDialogs[0].MaxPage, 32);
  ASSERT_EQ(PdfCount(), 2);
  // Both files, from the direct print and from the preview, hold pages 2 to 3 only.
  for (const auto& entry : std::filesystem::directory_iterator(pdfDir))
    EXPECT_EQ(PdfPageCount(entry.path()), 2) << entry.path();
}

// The catalogue's categories are sorted, and a category line holds a list whose objects are runs.
TEST(RunnerCatalogue, FreesTheRunsItHoldsAndSkipsOtherObjects) {
  // Runs left to the catalogue are freed with it (the leak checker would tell).
  auto informes = std::make_unique<TInformes>();
  EXPECT_TRUE(informes->Categories().Sorted());
  auto* runs = new TStringList();
  runs->AddObject(u"Etiquetas", new TInforme(nullptr, nullptr));
  runs->Add(u"vacío");
  informes->Categories().AddObject(u"Ventas", runs);
  TStringList notARunList;
  informes->Categories().AddObject(u"Otros", &notARunList);
  informes.reset();
  // The test deletes the list itself after the catalogue is gone, so the catalogue frees only the
  // runs inside it; notARunList lives on the stack and must not be freed either.
  delete runs;
}

}  // namespace
