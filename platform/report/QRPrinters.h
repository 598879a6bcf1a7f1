#pragma once
// The printers a report can go to: one printer that is always there and
// writes PDF files, then the system's printers as Qt lists them (CUPS). The
// PDF printer stands first, so that reaching it never asks the system for its
// printers (which loads the CUPS libraries and may ask the network).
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
  static constexpr int kPdfPrinterIndex = 0;

  // The PDF printer, then the system printers in Qt's order.
  static std::vector<UnicodeString> Names();
  // The system's default printer, or the PDF printer when there is none.
  static int DefaultIndex();
  // -1 when no printer has that name.
  static int IndexOf(const UnicodeString& name);
  // An index that names no printer (-1 included) means the default printer.
  static int Resolve(int index);
  static bool IsPdfPrinter(int index);
  // The name of the printer Resolve(index) gives.
  static UnicodeString NameOf(int index);

  // PELLUCOR_PDF_DIR, else "Pellucor PDF" in the user's documents folder
  // (ShellFolders); empty without either.
  static std::filesystem::path PdfFolder();
  // A new file in the PDF folder for a document of this title: the title
  // made safe as a file name, the date and time, and a number when needed.
  // The folder is created when missing.
  static std::filesystem::path NewPdfPath(const UnicodeString& title);
};
