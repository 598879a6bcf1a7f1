// Choosing and printing to the PDF printer never asks the system for its
// printers: that loads the CUPS libraries, and on a machine whose CUPS looks
// for network printers it can take seconds. A program of its own, so that no
// earlier test has asked for the list.

#include <gtest/gtest.h>
#include <link.h>

#include <QDir>
#include <QLibraryInfo>
#include <cstring>
#include <filesystem>

#include "platform/report/QRPrinters.h"
#include "platform/report/TPrinter.h"
#include "platform/report/TQRDBText.h"
#include "tests/report/support/ReportFixture.h"
#include "tests/report/support/ReportTestApp.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Whether Qt's CUPS print support is loaded in this process.
bool CupsSupportLoaded() {
  bool found = false;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "cupsprintersupport") != nullptr)
          *static_cast<bool*>(data) = true;
        return 0;
      },
      &found);
  return found;
}

TEST(PdfPrinterWithoutSystemPrinters, PrintingToThePdfPrinterLeavesCupsAlone) {
  EnsureReportTestApp();
  TempDir dir;
  ScopedEnv env("PELLUCOR_PDF_DIR", (dir / "pdf").string());
  ASSERT_FALSE(CupsSupportLoaded());

  const int pdf = QRPrinters::IndexOf(QRPrinters::kPdfPrinterName);
  TPrinter printer;
  printer.SetPrinterIndex(pdf);
  EXPECT_EQ(printer.PrinterName(), QRPrinters::kPdfPrinterName);
  EXPECT_TRUE(QRPrinters::IsPdfPrinter(pdf));
  ReportFixture f(100);
  f.AddDBText(f.Detail(), u"NOMBRE");
  f.AddRecords(3);
  f.Report().PrinterSettings().SetPrinterIndex(pdf);
  f.Report().Print();
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "pdf"), fs::directory_iterator()), 1);
  EXPECT_FALSE(CupsSupportLoaded());

  // The list of printers does ask, which shows that the check above can fail.
  QRPrinters::Names();
  const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/printsupport"));
  if (!plugins.entryList({QStringLiteral("*cups*")}).isEmpty()) {
    EXPECT_TRUE(CupsSupportLoaded());
  }
}

}  // namespace
