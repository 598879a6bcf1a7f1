/*
 * Answers the printer object's list and name queries from QRPrinters, and keeps one printer object
 * per process.
 */
#include "platform/report/TPrinter.h"

#include "platform/report/QRPrinters.h"

std::vector<UnicodeString> TPrinter::Printers() const {
  return QRPrinters::Names();
}

UnicodeString TPrinter::PrinterName() const {
  return QRPrinters::NameOf(printerIndex_);
}

TPrinter* Printer() {
  static TPrinter printer;
  return &printer;
}
