#pragma once
// The printers a report can go to: the system's printers as Qt lists them
// (CUPS), then one printer that is always there and writes PDF files.
//
// The PDF printer's folder is the setting PELLUCOR_PDF_DIR (environment);
// without it, the folder "Pellucor PDF" in the user's documents folder
// (PELLUCOR_DOCUMENTS, else the XDG documents folder). See docs/configuration.md.

#include <filesystem>
#include <vector>

#include "platform/rtl/UnicodeString.h"

class QRPrinters {
 public:
  static constexpr const char16_t* kPdfPrinterName = u"PDF (Pellucor)";

  // System printers in Qt's order, then the PDF printer (always the last).
  static std::vector<UnicodeString> Names();
  // The system's default printer, or the PDF printer when there is none.
  static int DefaultIndex();
  // -1 when no printer has that name.
  static int IndexOf(const UnicodeString& name);
  // An index that names no printer (-1 included) means the default printer.
  static int Resolve(int index);
  static bool IsPdfPrinter(int index);

  static std::filesystem::path PdfFolder();
  // A new file in the PDF folder for a document of this title: the title
  // made safe as a file name, the date and time, and a number when needed.
  // The folder is created when missing.
  static std::filesystem::path NewPdfPath(const UnicodeString& title);
};
