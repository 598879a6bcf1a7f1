// The printer object: page order for copies, the always-present PDF printer,
// the printer dialog and its cancel sign, and the preview's wait.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPrinter>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/report/QRLayoutEngine.h"
#include "platform/report/QRPageOutput.h"
#include "platform/report/QRPrintDialogHook.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRExpr.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "tests/report/support/ReportFixture.h"
#include "tests/report/support/ReportTestApp.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Tests the printer object and its page output. It covers the order in which pages are sent for a
// range, copies and collation, the PDF printer at the head of the printer list, the printer dialog
// hook, and a preview that waits for its window. PDF output is checked on disk in a temporary
// folder named through an environment variable, and page contents are read back with the poppler
// tools when they are installed. The report fixture drives the layout engine where real pages are
// needed, while hand-built pages test the output paths directly. The dialog hook is global, and
// HookScope removes it when its scope ends.
TEST(TQRPrinter, PrintOrderFollowsRangeCopiesAndCollation) {
  struct Case {
    QRPageRange range;
    std::vector<int> order;
  };
  // Each range is first page, last page, copies, collate; pages count from 1 in the range and from
  // 0 in the order, and 0 as first or last means no bound. A last page past the count is cut to 3,
  // a first page after the last gives nothing, collated copies repeat the whole run and uncollated
  // ones repeat each page.
  const Case cases[] = {
      {{0, 0, 1, true}, {0, 1, 2}},
      {{2, 0, 1, true}, {1, 2}},
      {{0, 2, 1, true}, {0, 1}},
      {{2, 9, 1, true}, {1, 2}},
      {{0, 0, 2, true}, {0, 1, 2, 0, 1, 2}},
      {{0, 0, 2, false}, {0, 0, 1, 1, 2, 2}},
      {{3, 2, 1, true}, {}},
      {{0, 0, 0, true}, {0, 1, 2}},  // no copies means one
  };
  for (const Case& c : cases) EXPECT_EQ(QRPageOutput::PrintOrder(3, c.range), c.order);
}

std::vector<fs::path> PdfsIn(const fs::path& dir) {
  std::vector<fs::path> out;
  // Lists only the .pdf files directly in the folder, in the order the directory gives them.
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".pdf") out.push_back(e.path());
  }
  return out;
}

TEST(TQRPrinter, PdfPrinterIsAlwaysThereAndWritesIntoItsFolder) {
  EnsureReportTestApp();
  TempDir dir;
  ScopedEnv env("PELLUCOR_PDF_DIR", (dir / "pdf").string());
  const auto names = QRPrinters::Names();
  ASSERT_FALSE(names.empty());
  // The PDF printer is always first in the list, so its index is fixed and its name and index map
  // to each other.
  EXPECT_EQ(names.front(), QRPrinters::kPdfPrinterName);
  EXPECT_EQ(QRPrinters::IndexOf(QRPrinters::kPdfPrinterName), QRPrinters::kPdfPrinterIndex);
  EXPECT_TRUE(QRPrinters::IsPdfPrinter(QRPrinters::kPdfPrinterIndex));
  EXPECT_EQ(QRPrinters::NameOf(QRPrinters::kPdfPrinterIndex), QRPrinters::kPdfPrinterName);

  ReportFixture f(100);
  f.AddDBText(f.Detail(), u"NOMBRE");
  f.AddRecords(5);  // 3 pages
  // A title that tries to leave the folder stays a plain name inside it.
  f.Report().SetReportTitle(u"../../Etiquetas/x");
  f.Report().PrinterSettings().SetPrinterIndex(QRPrinters::IndexOf(QRPrinters::kPdfPrinterName));
  f.Report().PrinterSettings().SetCopies(2);
  // Two copies of three pages give one file of six pages.
  f.Report().Print();
  const auto pdfs = PdfsIn(dir / "pdf");
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].parent_path(), dir / "pdf");
  // Dots and slashes are dropped from the title, so the file name starts with the plain title and
  // a space before the rest of the name.
  EXPECT_EQ(pdfs[0].filename().string().rfind("Etiquetasx ", 0), 0u) << pdfs[0];
  if (HaveProgram("pdfinfo")) {
    EXPECT_EQ(PdfPageCount(pdfs[0]), 6);
  }
  // A second print gets a file of its own.
  f.Report().PrinterSettings().SetCopies(1);
  f.Report().Print();
  EXPECT_EQ(PdfsIn(dir / "pdf").size(), 2u);
}

// The pages of each page of a PDF, by the text they hold, separated by form feeds.
std::vector<std::string> PageTexts(const fs::path& pdf) {
  std::string text;
  RunProgram("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"}, &text);
  std::vector<std::string> pages;
  std::string page;
  // Newlines and spaces are dropped so each page reduces to its words, and text after the last
  // form feed is not kept, since pdftotext ends every page with one.
  for (char c : text) {
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else if (c != '\n' && c != ' ') {
      page += c;
    }
  }
  return pages;
}

TEST(TQRPrinter, PrintToThePdfPrinterWritesPagesAsTheyComeAndKeepsNone) {
  EnsureReportTestApp();
  if (!HaveProgram("pdftotext")) GTEST_SKIP() << "needs poppler-utils";
  TempDir dir;
  ScopedEnv env("PELLUCOR_PDF_DIR", (dir / "pdf").string());
  struct Case {
    int first, last, copies;
    bool collate;
    bool kept;  // a second pass over the pages needs them all
    std::vector<std::string> pages;
  };
  // Only collated multiple copies keep the pages, because each copy runs through the whole
  // document again; every other order is written as each page is added.
  const Case cases[] = {
      {0, 0, 1, false, false, {"P1", "P2", "P3"}},
      {0, 0, 1, true, false, {"P1", "P2", "P3"}},
      {2, 0, 1, false, false, {"P2", "P3"}},
      {2, 2, 1, false, false, {"P2"}},
      {0, 0, 2, false, false, {"P1", "P1", "P2", "P2", "P3", "P3"}},
      {0, 0, 2, true, true, {"P1", "P2", "P3", "P1", "P2", "P3"}},
      {5, 0, 1, false, false, {""}},  // no page chosen: one blank page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.first << "-" << c.last << " x" << c.copies << (c.collate ? " collated" : ""));
    fs::remove_all(dir / "pdf");
    TQRPrinter printer;
    printer.SetPrinterIndex(QRPrinters::kPdfPrinterIndex);
    printer.SetFirstPage(c.first);
    printer.SetLastPage(c.last);
    printer.SetCopies(c.copies);
    printer.SetCollate(c.collate);
    printer.PrintPagesAsAdded();
    printer.BeginDoc();
    for (const char16_t* text : {u"P1", u"P2", u"P3"}) {
      QRTextItem t;
      t.Box = QRRectMm{Mm(20), Mm(20), Mm(100), Mm(20)};
      t.Text = text;
      t.Font = QRFontSpec{u"DejaVu Sans", 20};
      printer.AddPage(QRPage{Mm(210), Mm(297), {t}});
    }
    printer.EndDoc();
    EXPECT_EQ(printer.PageCount(), 3);
    // PageCount counts all three pages even when none are kept in memory.
    EXPECT_EQ(printer.Pages().size(), c.kept ? 3u : 0u);
    printer.Print();
    const auto pdfs = PdfsIn(dir / "pdf");
    ASSERT_EQ(pdfs.size(), 1u);
    // The printer names the file it wrote, and it must match the path found on disk.
    EXPECT_EQ(Utf8ToUnicode(pdfs[0].string()), printer.LastPdfFile());
    EXPECT_EQ(PageTexts(pdfs[0]), c.pages);
  }
  // A print that ends before Print (an error while the pages were made) leaves nothing.
  fs::remove_all(dir / "pdf");
  {
    TQRPrinter printer;
    printer.SetPrinterIndex(QRPrinters::kPdfPrinterIndex);
    printer.PrintPagesAsAdded();
    printer.BeginDoc();
    // No EndDoc or Print follows, so the printer is destroyed after one page, and the folder must
    // still be empty afterwards.
    printer.AddPage(QRPage{});
  }
  EXPECT_TRUE(fs::is_empty(dir / "pdf"));
}

TEST(TQRPrinter, QtPrinterGetsEveryCopyOfThePagesChosen) {
  EnsureReportTestApp();
  if (!HaveProgram("pdfinfo")) GTEST_SKIP() << "needs poppler-utils";
  TempDir dir;
  std::vector<QRPage> pages(3);
  // The second page is 148 × 210 mm while the others keep their default size.
  pages[1].Width = Mm(148);  // pages keep their own size
  pages[1].Height = Mm(210);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir / "out.pdf").string()));
  // Pages 2 to 3, two copies, uncollated: pages[1], pages[1], pages[2], pages[2], four in all.
  QRPageOutput::Print(printer, pages, QRPageRange{2, 3, 2, false});
  EXPECT_EQ(PdfPageCount(dir / "out.pdf"), 4);
  std::string info;
  RunProgram("pdfinfo", {"-f", "1", "-l", "1", QString::fromStdString((dir / "out.pdf").string())}, &info);
  // The first output page is pages[1], so pdfinfo must call it A5.
  EXPECT_NE(info.find("(A5)"), std::string::npos) << info;
}

TEST(TQRPrinter, PdfThatCannotBeWrittenIsACreateErrorAndLeavesNoFile) {
  EnsureReportTestApp();
  TempDir dir;
  // A folder that does not exist makes the write fail with EFCreateError.
  EXPECT_THROW(QRPageOutput::WritePdf({QRPage{}}, dir / "missing" / "x.pdf"), EFCreateError);
  QRPageOutput::WritePdf({}, dir / "empty.pdf");  // no pages: one blank page, still a PDF
  EXPECT_TRUE(fs::exists(dir / "empty.pdf"));
  // No .part file is left beside the finished PDF.
  EXPECT_FALSE(fs::exists(dir / "empty.pdf.part"));
}

TEST(TQRPrinter, PageOutsideTheDocumentIsAnError) {
  TQRPrinter p;
  p.BeginDoc();
  p.AddPage(QRPage{});
  p.EndDoc();
  // Page numbers start at 1: the one page is 1, and 0 and 2 throw.
  EXPECT_NO_THROW(p.Page(1));
  EXPECT_THROW(p.Page(0), Exception);
  EXPECT_THROW(p.Page(2), Exception);
}

struct HookScope {
  // Installs the handler for this scope and removes it on exit, even when a failed assertion ends
  // the test early.
  explicit HookScope(QRPrintDialogHook::Handler h) { QRPrintDialogHook::Install(std::move(h)); }
  ~HookScope() { QRPrintDialogHook::Install(nullptr); }
};

TEST(TQRPrinter, PrinterDialogCancelSetsTagAndConfirmStoresTheChoice) {
  ReportFixture f(10);
  int asked = 0;
  bool confirm = false;
  // The handler sees the printer list, writes three copies from page 2 into the choice and returns
  // whether the dialog was confirmed.
  HookScope hook([&](QRPrintDialogChoice& c) {
    ++asked;
    EXPECT_EQ(c.Printers, QRPrinters::Names());
    c.Copies = 3;
    c.FirstPage = 2;
    return confirm;
  });
  f.Report().PrinterSetup();
  EXPECT_EQ(asked, 1);
  // A cancelled dialog sets the report's Tag to 1.
  EXPECT_EQ(f.Report().Tag(), 1);
  EXPECT_EQ(f.Report().PrinterSettings().Copies(), 1);  // a cancel changes nothing
  confirm = true;
  f.Report().PrinterSetup();
  EXPECT_EQ(f.Report().PrinterSettings().Copies(), 3);
  EXPECT_EQ(f.Report().PrinterSettings().FirstPage(), 2);
  EXPECT_EQ(f.Report().Tag(), 1);  // the engine leaves the cancel sign in place

  TQRPrinter printer;
  confirm = false;
  // On its own, the printer object returns the dialog's answer and takes the choice only when it
  // is confirmed.
  EXPECT_FALSE(printer.PrintSetup());
  EXPECT_EQ(printer.Copies(), 1);
  confirm = true;
  EXPECT_TRUE(printer.PrintSetup());
  EXPECT_EQ(printer.Copies(), 3);
}

TEST(TQRPrinter, PreviewReturnsOnlyWhenThePreviewCloses) {
  ReportFixture f(100);
  f.AddDBText(f.Detail(), u"NOMBRE");
  f.AddRecords(5);
  TQRPrinter* seen = nullptr;
  std::vector<std::pair<int, TQRPrinterStatus>> events;
  bool closed = false;
  // OnPreview receives the report's printer object, still ready, before any page is made; the
  // handler hooks the page events on it.
  f.Report().OnPreview = [&](TComponent* sender) {
    seen = dynamic_cast<TQRPrinter*>(sender);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->Status(), mpReady);
    seen->OnPageAvailable = [&](int n) { events.emplace_back(n, seen->Status()); };
    // The "window" closes a little later, from the event loop.
    QTimer::singleShot(20, [&] {
      EXPECT_EQ(QRLayoutEngine::ReportPrinter(f.Report()), seen);  // the report's own printer object
      closed = true;
      seen->ClosePreview(nullptr);
    });
  };
  // The report holds a printer object only while its preview is open: none before, the one passed
  // to OnPreview during, none after.
  EXPECT_EQ(QRLayoutEngine::ReportPrinter(f.Report()), nullptr);
  // Preview runs the event loop and returns only after the timer calls ClosePreview.
  f.Report().Preview();
  EXPECT_TRUE(closed);
  EXPECT_EQ(QRLayoutEngine::ReportPrinter(f.Report()), nullptr);
  const std::vector<std::pair<int, TQRPrinterStatus>> expect{
      {1, mpBusy}, {2, mpBusy}, {3, mpBusy}, {3, mpFinished}};
  EXPECT_EQ(events, expect);
}

TEST(TQRPrinter, FailedPreviewKeepsThePrinterObjectForTheWindow) {
  ReportFixture f(10);
  f.AddRecords(1);
  // An expression naming a field the data set lacks makes generation fail with EConvertError.
  f.AddExpr(f.Detail(), u"NOSUCHFIELD");
  TQRPrinter* seen = nullptr;
  f.Report().OnPreview = [&](TComponent* sender) { seen = dynamic_cast<TQRPrinter*>(sender); };
  EXPECT_THROW(f.Report().Preview(), EConvertError);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->Status(), mpFinished);  // the window may close
  seen->ClosePreview(nullptr);            // ... and frees the printer object afterwards
  // Running pending events lets the freeing that follows the close happen before the test ends.
  QCoreApplication::processEvents();
}

}  // namespace
