/*
 * Holds the pages of a report run and sends them to a printer, a PDF file, a saved report file or
 * an export filter. Generation calls BeginDoc, then AddPage for each page, then EndDoc. When
 * PrintPagesAsAdded was asked for and the print qualifies, AddPage writes each page straight into
 * a PDF document instead of keeping it, and Print then only finishes that file. Otherwise Print
 * works from pages_ with the page range and copies. WaitForPreviewClose runs a nested event loop
 * that ClosePreview quits.
 */
#include "platform/report/TQRPrinter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/report/QRPageOutput.h"
#include "platform/report/QRPdfDocument.h"
#include "platform/report/QRPrintDialogHook.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/QRSavedReport.h"
#include "platform/report/TQRExportFilter.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

TQRPrinter::TQRPrinter(TComponent* owner) : TComponent(owner) {}

TQRPrinter::~TQRPrinter() {
  if (previewLoop_ != nullptr) previewLoop_->quit();
  if (OnFree) OnFree();
}

const QRPage& TQRPrinter::Page(int pageNumber) const {
  // pageNumber is 1-based. When pages went to the PDF as they were added, pages_ stays empty, so
  // every number throws.
  if (pageNumber < 1 || pageNumber > static_cast<int>(pages_.size())) {
    throw Exception(u"Page " + Utf8ToUnicode(std::to_string(pageNumber)) + u" does not exist");
  }
  return pages_[static_cast<size_t>(pageNumber - 1)];
}

void TQRPrinter::BeginDoc() {
  // A preview closed already (its window gone while it was being set up)
  // stays closed: nobody would ever close it again.
  pages_.clear();
  pageCount_ = 0;
  output_.reset();
  status_ = mpBusy;
  // The check runs at each BeginDoc, so settings changed after PrintPagesAsAdded still decide the
  // mode.
  if (printAsAdded_ && CanPrintAsAdded())
    output_ = std::make_unique<QRPdfDocument>(QRPrinters::NewPdfPath(title_), title_);
}

bool TQRPrinter::CanPrintAsAdded() const {
  // Collated copies need the pages more than once, so only a single copy or uncollated copies
  // qualify; AddPage writes uncollated copies as each page repeated.
  return QRPrinters::IsPdfPrinter(printerIndex_) && (copies_ == 1 || !collate_);
}

void TQRPrinter::AddPage(QRPage page) {
  ++pageCount_;
  if (output_ != nullptr) {
    // The first page's size is kept for the blank page Print adds when no page fell in the range.
    if (pageCount_ == 1) blankPage_ = QRPage{page.Width, page.Height, {}};
    // lastPage_ of 0 or less means no upper bound. Example: firstPage_ 2, lastPage_ 0 and copies_
    // 3 write every page from the second on, three times in a row.
    const bool inRange = pageCount_ >= firstPage_ && (lastPage_ <= 0 || pageCount_ <= lastPage_);
    for (int copy = 0; inRange && copy < copies_; ++copy) output_->AddPage(page);
  } else {
    pages_.push_back(std::move(page));
  }
  if (OnPageAvailable) OnPageAvailable(PageCount());
}

void TQRPrinter::EndDoc() {
  status_ = mpFinished;
  // One last event, so a preview shows the finished state.
  if (OnPageAvailable) OnPageAvailable(PageCount());
}

bool TQRPrinter::PrintSetup() {
  QRPrintDialogChoice c;
  c.Title = title_;
  c.Printers = QRPrinters::Names();
  c.PrinterIndex = QRPrinters::Resolve(printerIndex_);
  c.Copies = copies_;
  c.Collate = collate_;
  c.PageCount = PageCount();
  c.FirstPage = firstPage_;
  c.LastPage = lastPage_;
  if (!QRPrintDialogHook::Run(c)) return false;
  printerIndex_ = c.PrinterIndex;
  // A dialog count below 1 is stored as 1, as SetCopies does.
  copies_ = c.Copies < 1 ? 1 : c.Copies;
  collate_ = c.Collate;
  firstPage_ = c.FirstPage;
  lastPage_ = c.LastPage;
  return true;
}

void TQRPrinter::Print() {
  if (output_ != nullptr) {
    // The pages are in the file already; a range that took none of them gives
    // a blank page of the report's size.
    if (output_->PageCount() == 0) output_->AddPage(blankPage_);
    output_->Finish();
    lastPdfFile_ = Utf8ToUnicode(output_->Path().string());
    output_.reset();
    return;
  }
  const QRPageRange range{firstPage_, lastPage_, copies_, collate_};
  // The kept pages go to a fresh PDF path; the range is applied by WritePdf.
  if (QRPrinters::IsPdfPrinter(printerIndex_)) {
    const std::filesystem::path path = QRPrinters::NewPdfPath(title_);
    QRPageOutput::WritePdf(pages_, path, range, title_);
    lastPdfFile_ = Utf8ToUnicode(path.string());
    return;
  }
  const QString name = QString::fromStdU16String(QRPrinters::NameOf(printerIndex_));
  QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
  printer.setDocName(QString::fromStdU16String(title_));
  printer.setColorMode(colorOption_ == 1 ? QPrinter::GrayScale : QPrinter::Color);
  // A name no printer answers to gives an invalid QPrinter, which is reported before anything is
  // printed.
  if (!printer.isValid()) throw Exception(u"The printer \"" + name.toStdU16String() + u"\" is not available");
  QRPageOutput::Print(printer, pages_, range);
}

void TQRPrinter::Save(const UnicodeString& fileName) const {
  QRSavedReport saved{title_, pages_};
  saved.Save(std::filesystem::path(UnicodeToUtf8(fileName)));
}

void TQRPrinter::Load(const UnicodeString& fileName) {
  QRSavedReport saved = QRSavedReport::Load(std::filesystem::path(UnicodeToUtf8(fileName)));
  pages_ = std::move(saved.Pages);
  pageCount_ = static_cast<int>(pages_.size());
  output_.reset();
  title_ = std::move(saved.Title);
  status_ = mpFinished;
}

void TQRPrinter::ExportToFilter(TQRExportFilter* filter) const {
  if (filter != nullptr) filter->ExportPages(pages_);
}

void TQRPrinter::WaitForPreviewClose() {
  // previewClosed_ is never reset here, so once a preview has closed, every later wait returns at
  // once.
  if (previewClosed_) return;
  QEventLoop loop;
  previewLoop_ = &loop;
  loop.exec();
  previewLoop_ = nullptr;
}

void TQRPrinter::ClosePreview(void*) {
  previewClosed_ = true;
  if (previewLoop_ != nullptr) previewLoop_->quit();
  if (deleteOnClose_) {
    // Cleared first, so a second ClosePreview posts no second delete.
    deleteOnClose_ = false;
    TQRPrinter* self = this;
    // The delete is queued on the event loop, so the object stays alive for the rest of the
    // window's close code.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self] { delete self; }, Qt::QueuedConnection);
  }
}
