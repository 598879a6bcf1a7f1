#pragma once
// The class library's printer object: the printer chosen for the session and
// the number of copies, over the printers a report can go to (QRPrinters).
// One per process, reached through Printer(); reports copy its index and
// copies into their PrinterSettings when a format is bound for printing.

#include <vector>

#include "platform/rtl/UnicodeString.h"

class TPrinter {
 public:
  TPrinter() = default;
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // Index into Printers(); -1 is the system's default printer. A value below
  // -1 is taken as -1; an index past the list is kept and, as everywhere in
  // the report engine, resolves to the default printer when printing.
  int PrinterIndex() const { return printerIndex_; }
  void SetPrinterIndex(int index) { printerIndex_ = index < -1 ? -1 : index; }
  int Copies() const { return copies_; }
  void SetCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }

  // The printers' names, in the order PrinterIndex counts them.
  std::vector<UnicodeString> Printers() const;
  // The name of the printer PrinterIndex stands for (the default one for -1).
  UnicodeString PrinterName() const;

 private:
  int printerIndex_ = -1;
  int copies_ = 1;
};

// The process's printer object, made on first use.
TPrinter* Printer();
