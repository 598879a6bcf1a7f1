/*
 * Shows one report page inside a scroll area. TQRPreview holds the printer object, the page choice
 * and the zoom or fit mode, and passes printer, page number and zoom to TQRPreviewImage. The image
 * sizes itself to the page plus a margin and paints it through QRPageRenderer. ApplyZoom is where
 * a fit mode becomes a zoom; it runs on resize, page changes, new pages and printer changes. The
 * printer's OnPageAvailable and OnFree callbacks are set while it is attached and cleared when it
 * is replaced.
 */
#include "platform/ui/TQRPreview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/report/QRPageRenderer.h"
#include "platform/report/QRPrintDialogHook.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/TQRPrinter.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplicationServices.h"

namespace {
// Grey around the page, and the page's margin from the control's edge, in pixels.
constexpr int kGap = 10;
}  // namespace

double TQRPreview::ScreenPixelsPerMm() {
  // 96 dots per inch divided by 25.4 mm per inch, about 3.78 pixels per millimetre.
  return 96.0 / 25.4;
}

TQRPreview::TQRPreview(QWidget* parent) : QScrollArea(parent), image_(new TQRPreviewImage) {
  // The scroll area takes ownership of the image widget.
  setWidget(image_);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setBackgroundRole(QPalette::Dark);
  image_->SetZoom(zoom_);
}

void TQRPreview::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  ApplyZoom();
}

void TQRPreview::ApplyZoom() {
  if (fit_ != TFit::None) zoom_ = FitZoom(fit_ == TFit::Width);
  image_->SetZoom(zoom_);
}

TQRPreview::~TQRPreview() {
  // Clears the printer's callbacks so it no longer calls back into this control.
  SetQRPrinter(nullptr);
}

void TQRPreview::SetQRPrinter(TQRPrinter* printer) {
  if (printer_ != nullptr) {
    // The previous printer's callbacks are cleared before that printer is dropped.
    printer_->OnPageAvailable = nullptr;
    printer_->OnFree = nullptr;
  }
  printer_ = printer;
  image_->SetPrinter(printer);
  if (printer_ != nullptr) {
    printer_->OnPageAvailable = [this](int n) { PageAdded(n); };
    // A printer object freed while shown leaves the control empty, not dangling.
    printer_->OnFree = [this] {
      printer_ = nullptr;
      image_->SetPrinter(nullptr);
      image_->update();
    };
  }
  ApplyZoom();
}

void TQRPreview::PageAdded(int pageNumber) {
  ApplyZoom();  // the first page gives the size
  image_->update();
  if (OnPageAvailable) OnPageAvailable(this, pageNumber);
}

int TQRPreview::PageNumber() const {
  return image_->PageNumber();
}

void TQRPreview::SetPageNumber(int pageNumber) {
  image_->SetPageNumber(pageNumber);
  ApplyZoom();  // pages may differ in size
}

void TQRPreview::SetZoom(int percent) {
  // An out-of-range zoom is ignored and leaves any fit in force; a valid one ends the fit.
  if (percent < kMinZoom || percent > kMaxZoom) return;
  fit_ = TFit::None;
  zoom_ = percent;
  image_->SetZoom(zoom_);
}

int TQRPreview::FitZoom(bool widthOnly) const {
  double w = 210, h = 297;
  if (printer_ != nullptr && printer_->PageCount() > 0) {
    // Sizes come from the current page, clamped into 1..page count; with no pages an A4 sheet of
    // 210 by 297 mm is assumed.
    const QRPage& page = printer_->Page(std::clamp(PageNumber(), 1, printer_->PageCount()));
    w = page.Width.Value;
    h = page.Height.Value;
  }
  // The whole area inside the frame, whatever scroll bars the zoom before
  // left: a whole page needs none, and the page width always needs the
  // vertical one, for which room is kept.
  const QSize view = contentsRect().size();
  const double px = ScreenPixelsPerMm();
  const double availW =
      std::max(1, view.width() - 2 * kGap - (widthOnly ? verticalScrollBar()->sizeHint().width() : 0));
  const double availH = std::max(1, view.height() - 2 * kGap);
  // Example: a view 834 pixels wide, fitted to width with a 17-pixel scroll bar, leaves 797
  // pixels; A4 at 100% is about 794, so z is about 100.4 and the zoom becomes 100.
  double z = availW / (w * px) * 100.0;
  if (!widthOnly) z = std::min(z, availH / (h * px) * 100.0);
  // Rounding down keeps the page within the area before the result is clamped to 2..2000.
  return std::clamp(static_cast<int>(std::floor(z)), kMinZoom, kMaxZoom);
}

void TQRPreview::ZoomToFit() {
  fit_ = TFit::Page;
  ApplyZoom();
}

void TQRPreview::ZoomToWidth() {
  fit_ = TFit::Width;
  ApplyZoom();
}

TQRPreviewImage::TQRPreviewImage(QWidget* parent) : QWidget(parent) {
  Resize();
}

void TQRPreviewImage::SetPageNumber(int pageNumber) {
  const int count = printer_ != nullptr ? printer_->PageCount() : 0;
  if (pageNumber < 1 || pageNumber > count) {
    // Before any page exists the first page is still the one to show.
    if (pageNumber == 1) pageNumber_ = 1;
    return;
  }
  pageNumber_ = pageNumber;
  update();
}

void TQRPreviewImage::SetZoom(int percent) {
  zoom_ = percent;
  Resize();
  update();
}

void TQRPreviewImage::Resize() {
  double w = 210, h = 297;
  // Pages may differ in size, so the current page sets the size, with A4 as the fallback.
  if (printer_ != nullptr && pageNumber_ >= 1 && pageNumber_ <= printer_->PageCount()) {
    w = printer_->Page(pageNumber_).Width.Value;
    h = printer_->Page(pageNumber_).Height.Value;
  }
  const double px = TQRPreview::ScreenPixelsPerMm() * zoom_ / 100.0;
  // Example: A4 at 100% is ceil(793.7) = 794 by ceil(1122.5) = 1123 pixels, plus 10 on each side,
  // giving 814 by 1143.
  resize(static_cast<int>(std::ceil(w * px)) + 2 * kGap, static_cast<int>(std::ceil(h * px)) + 2 * kGap);
}

void TQRPreviewImage::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  // The grey goes down first, so it is all that shows when no page can be drawn.
  p.fillRect(event->rect(), palette().color(QPalette::Dark));
  const double px = TQRPreview::ScreenPixelsPerMm() * zoom_ / 100.0;
  if (printer_ == nullptr || pageNumber_ < 1 || pageNumber_ > printer_->PageCount()) return;
  const QRPage& page = printer_->Page(pageNumber_);
  // The sheet sits kGap in from the top-left corner, and the renderer draws from there at the same
  // scale.
  const QRectF sheet(kGap, kGap, page.Width.Value * px, page.Height.Value * px);
  p.fillRect(sheet, Qt::white);
  QRPageRenderer::Draw(p, page, px, sheet.topLeft());
}

void InstallReportPrinterDialog() {
  // Copies the engine's choice into a services request and the answers back; a FirstPage or
  // LastPage of 0 means no limit on that side.
  QRPrintDialogHook::Install([](QRPrintDialogChoice& c) {
    TPrinterDialogRequest r;
    r.Title = c.Title;
    r.Printers = c.Printers;
    r.PrinterIndex = c.PrinterIndex;
    r.Copies = c.Copies;
    r.Collate = c.Collate;
    r.MinPage = 1;
    r.MaxPage = std::max(0, c.PageCount);
    r.PageRange = c.FirstPage > 0 || c.LastPage > 0;
    r.FromPage = c.FirstPage > 0 ? c.FirstPage : 1;
    // Example: with 8 pages and only FirstPage 3 set, the range shown is 3 to 8; with no pages
    // known, ToPage equals FromPage.
    r.ToPage = c.LastPage > 0 ? c.LastPage : std::max(r.FromPage, r.MaxPage);
    // The user sees where the PDF printer will write, and it writes there.
    const std::filesystem::path pdf = QRPrinters::NextPdfPath(c.Title);
    r.FilePrinterIndex = QRPrinters::kPdfPrinterIndex;
    r.OutputFile = Utf8ToUnicode(pdf.string());
    // The promised PDF path is cleared before the dialog and set again only when the PDF printer
    // is chosen, so a cancel or any other printer leaves none.
    QRPrinters::PromisePdfPath(c.Title, {});
    // On cancel the hook returns false and leaves c as it was.
    if (!ExecutePrinterDialog(r)) return false;
    if (QRPrinters::IsPdfPrinter(r.PrinterIndex)) QRPrinters::PromisePdfPath(c.Title, pdf);
    c.PrinterIndex = r.PrinterIndex;
    c.Copies = r.Copies;
    c.Collate = r.Collate;
    c.FirstPage = r.PageRange ? r.FromPage : 0;
    c.LastPage = r.PageRange ? r.ToPage : 0;
    return true;
  });
}
