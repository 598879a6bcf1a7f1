#pragma once
// The printer object of one report run: the generated pages and what to do
// with them (print, save, load, export), plus the print settings that the
// preview window copies in before printing.

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/TComponent.h"
#include "platform/report/QRPage.h"
#include "platform/report/TQRPage.h"
#include "platform/rtl/UnicodeString.h"

class QEventLoop;
class QRPdfDocument;
class TQRExportFilter;

enum TQRPrinterStatus { mpReady, mpBusy, mpFinished };

// A component, as the report's OnPreview hands it over as the event's sender.
class TQRPrinter : public TComponent {
 public:
  explicit TQRPrinter(TComponent* owner = nullptr);
  ~TQRPrinter() override;
  const char* ClassName() const override { return "TQRPrinter"; }
  TQRPrinter(const TQRPrinter&) = delete;
  TQRPrinter& operator=(const TQRPrinter&) = delete;

  // Pages, 1-based as the preview counts them. PageCount counts the pages
  // added, also those sent on by PrintPagesAsAdded and not kept.
  int PageCount() const { return pageCount_; }
  const QRPage& Page(int pageNumber) const;
  const std::vector<QRPage>& Pages() const { return pages_; }
  TQRPrinterStatus Status() const { return status_; }
  const UnicodeString& Title() const { return title_; }
  void SetTitle(const UnicodeString& title) { title_ = title; }

  // Generation: BeginDoc empties the pages and makes the printer busy; each
  // AddPage raises OnPageAvailable; EndDoc marks the pages finished.
  void BeginDoc();
  void AddPage(QRPage page);
  void EndDoc();
  // For a print that needs each page once and in the order they come (the
  // PDF printer, copies that need no second pass over the pages): from the
  // next BeginDoc on, each page goes to its file as it is added and is not
  // kept; Print then only ends the file. Other prints keep their pages.
  void PrintPagesAsAdded() { printAsAdded_ = true; }

  // Print settings. PrinterIndex indexes QRPrinters::Names(); -1 is the default printer.
  int PrinterIndex() const { return printerIndex_; }
  void SetPrinterIndex(int v) { printerIndex_ = v; }
  int Copies() const { return copies_; }
  void SetCopies(int v) { copies_ = v < 1 ? 1 : v; }
  int FirstPage() const { return firstPage_; }
  void SetFirstPage(int v) { firstPage_ = v; }
  int LastPage() const { return lastPage_; }
  void SetLastPage(int v) { lastPage_ = v; }
  bool Collate() const { return collate_; }
  void SetCollate(bool v) { collate_ = v; }
  int PrintQuality() const { return printQuality_; }
  void SetPrintQuality(int v) { printQuality_ = v; }
  int ColorOption() const { return colorOption_; }
  void SetColorOption(int v) { colorOption_ = v; }
  TQRPaperSize PaperSize() const { return paperSize_; }
  void SetPaperSize(TQRPaperSize v) { paperSize_ = v; }

  // The printer object's own setup dialog; false when cancelled (settings unchanged).
  bool PrintSetup();
  // Prints the pages (first to last page, copies, collation) on the chosen
  // printer; the PDF printer writes a new file in its folder.
  void Print();
  // Saved reports (.qrp). Load replaces the pages and leaves the printer finished.
  void Save(const UnicodeString& fileName) const;
  void Load(const UnicodeString& fileName);
  void ExportToFilter(TQRExportFilter* filter) const;

  // Preview: the engine waits in WaitForPreviewClose until the preview window
  // calls ClosePreview; window messages are processed meanwhile.
  void WaitForPreviewClose();
  void ClosePreview(void* previewWindow);
  bool PreviewClosed() const { return previewClosed_; }
  // For a printer object nobody waits for any more: ClosePreview frees it,
  // once the window's close has finished with it.
  void DeleteWhenPreviewCloses() { deleteOnClose_ = true; }

  // The file the last Print wrote when it went to the PDF printer.
  const UnicodeString& LastPdfFile() const { return lastPdfFile_; }

  // Raised for each page the engine adds (page number, 1-based).
  std::function<void(int pageNumber)> OnPageAvailable;
  // Raised by the preview window when it closes, with the window as sender.
  std::function<void(void* sender)> OnAfterPreview;
  // Raised when the printer object is freed, so a preview control showing
  // it lets go of it.
  std::function<void()> OnFree;

 private:
  // Whether the pages of this print can go to the PDF file as they come.
  bool CanPrintAsAdded() const;

  std::vector<QRPage> pages_;
  int pageCount_ = 0;
  bool printAsAdded_ = false;
  std::unique_ptr<QRPdfDocument> output_;  // the file the pages go to as they come
  QRPage blankPage_;                       // the size of the first of them
  TQRPrinterStatus status_ = mpReady;
  UnicodeString title_;
  int printerIndex_ = -1;
  int copies_ = 1;
  int firstPage_ = 0;
  int lastPage_ = 0;
  bool collate_ = false;
  int printQuality_ = 0;
  int colorOption_ = 0;
  TQRPaperSize paperSize_ = A4;
  bool previewClosed_ = false;
  bool deleteOnClose_ = false;
  QEventLoop* previewLoop_ = nullptr;
  UnicodeString lastPdfFile_;
};
