#pragma once
// The report engine: turns a report (TQuickRep and its bands and controls)
// bound to its data set into pages (QRPage) in a printer object, raising the
// events the report's users rely on:
//   - the report's BeforePrint at the start of each pass (false cancels it);
//   - each band's BeforePrint before it prints, with its print flag, and AfterPrint;
//   - each text control's OnPrint with the text about to print, after the
//     control's Mask has formatted a numeric or date value.
// Bands print in this order: page header (each page; the first only with the
// FirstPageHeader option), title (first page), column header (top of each
// column), then per record the group headers whose value changed, the detail
// band and the sub-details, the group footers when a group ends, the summary,
// and the page footer at the foot of each page (the last only with the
// LastPageFooter option). Detail-like bands fill the first column of a page
// from top to bottom, then the next column, then a new page. Child bands
// follow their parent band.

#include <memory>

#include "platform/report/TQRPrinter.h"
#include "platform/report/TQuickRep.h"

class TQRCompositeReport;

class QRLayoutEngine : public TQRReportEngine {
 public:
  // Makes this engine the one TQuickRep::Print, Preview and PrinterSetup
  // use; needs no application object (the shipped fonts are registered on
  // the first pass). Safe to call more than once.
  static void Install();

  // One pass: the report's pages into `printer` (BeginDoc ... EndDoc). A pass
  // cancelled by the report's BeforePrint leaves no pages.
  static void Generate(TQuickRep& report, TQRPrinter& printer);

  // The reports of a composite report (after its OnAddReports), one after
  // the other, into one job; each starts on a new page.
  static void GenerateComposite(TQRCompositeReport& composite, TQRPrinter& printer);

  // Generates the pages and prints them with the report's printer settings.
  void Print(TQuickRep& report) override;
  // Raises the report's OnPreview with the printer object, generates the
  // pages into it and waits, processing window messages, until the preview
  // window closes the printer's preview. Without an OnPreview handler there
  // is no window to wait for: the pages are generated and the call returns.
  void Preview(TQuickRep& report) override;
  // The printer dialog (QRPrintDialogHook); the choice goes into the
  // report's PrinterSettings, a cancel sets the report's Tag to 1 and leaves
  // the settings as they were. A later confirmed dialog does not clear the Tag.
  void PrinterSetup(TQuickRep& report) override;

  // The printer object of the report's run in progress (its preview while
  // the preview window is open, or its print), nullptr when none runs: the
  // report's own printer object, whose print quality and colour option the
  // preview window copies before printing.
  static TQRPrinter* ReportPrinter(const TQuickRep& report);

  // Copies the report's printer settings and page into a printer object.
  static void ApplySettings(const TQuickRep& report, TQRPrinter& printer);
};
