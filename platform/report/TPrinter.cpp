#include "platform/report/TPrinter.h"

#include "platform/report/QRPrinters.h"

std::vector<UnicodeString> TPrinter::Printers() const {
  return QRPrinters::Names();
}

UnicodeString TPrinter::PrinterName() const {
  const std::vector<UnicodeString> names = QRPrinters::Names();
  const int index = QRPrinters::Resolve(printerIndex_);
  if (index < 0 || index >= static_cast<int>(names.size())) return {};
  return names[static_cast<std::size_t>(index)];
}

TPrinter* Printer() {
  static TPrinter printer;
  return &printer;
}
