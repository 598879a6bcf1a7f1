#pragma once
// The report engine shows no windows of its own: its printer dialog is asked
// for through this hook, which the user-interface layer installs (see
// platform/ui/TQRPreview.h, InstallReportPrinterDialog). Without a hook the
// dialog is taken as confirmed with the settings unchanged, as in a batch run.

#include <functional>
#include <vector>

#include "platform/rtl/UnicodeString.h"

struct QRPrintDialogChoice {
  UnicodeString Title;
  std::vector<UnicodeString> Printers;
  int PrinterIndex = 0;  // in and out
  int Copies = 1;        // in and out
  bool Collate = false;  // in and out
  int PageCount = 0;     // in: pages the report has; 0 while not known
  int FirstPage = 0;     // out: 0 = from the first page
  int LastPage = 0;      // out: 0 = to the last page
};

class QRPrintDialogHook {
 public:
  using Handler = std::function<bool(QRPrintDialogChoice&)>;
  static void Install(Handler handler);
  // True when the user confirmed; `choice` then holds what was chosen.
  static bool Run(QRPrintDialogChoice& choice);

 private:
  static Handler& Current();
};
