#pragma once
// Generated pages to devices: PDF files, images and Qt printers. Every one
// draws through QRPageRenderer.

#include <filesystem>
#include <vector>

#include <QImage>
#include <QPageLayout>

#include "platform/report/QRPage.h"

class QPrinter;

struct QRPageRange {
  int FirstPage = 0;  // 1-based; 0 = from the first page
  int LastPage = 0;   // 1-based; 0 = to the last page
  int Copies = 1;
  bool Collate = true;
};

class QRPageOutput {
 public:
  // Writes the pages as a PDF document (QRPdfDocument). The file is written
  // beside the target and then put in its place, so a failed write never
  // leaves a broken file. Raises EFCreateError when the file cannot be written.
  static void WritePdf(const std::vector<QRPage>& pages, const std::filesystem::path& path,
                       const QRPageRange& range = {}, const UnicodeString& title = {});

  // The page as an image at `dpi` dots per inch, white background.
  static QImage RenderImage(const QRPage& page, double dpi);

  // Prints the pages on a printer that is set up already (name, paper).
  // Raises Exception when the printer cannot start.
  static void Print(QPrinter& printer, const std::vector<QRPage>& pages, const QRPageRange& range = {});

  // The 0-based page indexes a range selects, copies and collation included, in printing order.
  static std::vector<int> PrintOrder(int pageCount, const QRPageRange& range);

  // The device page layout of a page: its size, no margins.
  static QPageLayout PageLayout(const QRPage& page);
};
