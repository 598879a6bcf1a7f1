/*
 * Sends generated pages to a PDF file, an image or a Qt printer, all drawn by QRPageRenderer.
 * PrintOrder turns a range, copies and collation into the list of 0-based page indexes that both
 * WritePdf and Print walk. PageLayout gives each device page the page's exact size with no
 * margins. Print sets a new layout only when a page's size differs from the page before.
 */
#include "platform/report/QRPageOutput.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <algorithm>

#include "platform/report/QRPageRenderer.h"
#include "platform/report/QRPdfDocument.h"
#include "platform/rtl/Exception.h"

// ExactMatch keeps the page's own size instead of snapping to a nearby standard paper size.
QPageLayout QRPageOutput::PageLayout(const QRPage& page) {
  const QPageSize size(QSizeF(page.Width.Value, page.Height.Value), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

std::vector<int> QRPageOutput::PrintOrder(int pageCount, const QRPageRange& range) {
  std::vector<int> one;
  const int first = std::max(1, range.FirstPage);
  const int last = range.LastPage <= 0 ? pageCount : std::min(pageCount, range.LastPage);
  for (int p = first; p <= last; ++p) one.push_back(p - 1);
  const int copies = std::max(1, range.Copies);
  std::vector<int> out;
  // Example: 5 pages, FirstPage 2, LastPage 9, Copies 2 select indexes 1 to 4; collated gives
  // 1,2,3,4,1,2,3,4 and uncollated gives 1,1,2,2,3,3,4,4. A FirstPage past the last page selects
  // nothing.
  if (range.Collate) {
    for (int c = 0; c < copies; ++c) out.insert(out.end(), one.begin(), one.end());
  } else {
    for (int p : one) out.insert(out.end(), static_cast<size_t>(copies), p);
  }
  return out;
}

void QRPageOutput::WritePdf(const std::vector<QRPage>& pages, const std::filesystem::path& path,
                            const QRPageRange& range, const UnicodeString& title) {
  QRPdfDocument document(path, title);
  const std::vector<int> order = PrintOrder(static_cast<int>(pages.size()), range);
  // A range that selects no page gives one blank page of the report's size.
  if (order.empty() && !pages.empty())
    document.AddPage(QRPage{pages.front().Width, pages.front().Height, {}});
  for (int index : order) document.AddPage(pages[static_cast<size_t>(index)]);
  // With no pages at all, Finish adds its own blank page of the QRPage default size.
  document.Finish();
}

QImage QRPageOutput::RenderImage(const QRPage& page, double dpi) {
  const double pixelsPerMm = dpi / kMmPerInch;
  // Example: at 300 dpi an A4 page becomes 2480 x 3508 pixels; a zero-size page still gets one
  // pixel.
  const QSize size(std::max(1, static_cast<int>(std::lround(page.Width.Value * pixelsPerMm))),
                   std::max(1, static_cast<int>(std::lround(page.Height.Value * pixelsPerMm))));
  QImage image(size, QImage::Format_RGB32);
  const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  QPainter painter(&image);
  QRPageRenderer::Draw(painter, page, pixelsPerMm);
  painter.end();
  return image;
}

void QRPageOutput::Print(QPrinter& printer, const std::vector<QRPage>& pages, const QRPageRange& range) {
  QRPdfDocument::KeepPageBuffersInHeap();
  // Copies and collation are laid out here, so the driver prints each page once.
  printer.setCopyCount(1);
  printer.setFullPage(true);
  const std::vector<int> order = PrintOrder(static_cast<int>(pages.size()), range);
  // An empty selection returns before the painter begins, so no job is started.
  if (order.empty()) return;
  // The layout has to be set before painter.begin, so it comes from the first page to print.
  printer.setPageLayout(PageLayout(pages[static_cast<size_t>(order.front())]));
  QPainter painter;
  if (!painter.begin(&printer)) throw Exception(u"Cannot start the printer");
  const double pixelsPerMm = printer.resolution() / kMmPerInch;
  // One cache for the whole job, so each font is made once across all pages.
  QRPageRenderer::FontCache fonts;
  const QRPage* previous = nullptr;
  for (int index : order) {
    const QRPage& page = pages[static_cast<size_t>(index)];
    if (previous != nullptr) {
      // A size change is set before newPage, so it applies to the page that newPage starts.
      if (page.Width != previous->Width || page.Height != previous->Height)
        printer.setPageLayout(PageLayout(page));
      printer.newPage();
    }
    previous = &page;
    QRPageRenderer::Draw(painter, page, pixelsPerMm, {}, &fonts);
  }
  painter.end();
}
