#include "platform/report/QRPageOutput.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QString>
#include <algorithm>
#include <system_error>

#include "platform/report/QRPageRenderer.h"
#include "platform/rtl/Exception.h"

namespace {

QPageLayout LayoutOf(const QRPage& page) {
  const QPageSize size(QSizeF(page.Width.Value, page.Height.Value), QPageSize::Millimeter, QString(),
                       QPageSize::ExactMatch);
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Draws the chosen pages on a paged device; the device's page layout follows each page.
void DrawPages(QPagedPaintDevice& device, const std::vector<QRPage>& pages, const std::vector<int>& order,
               double dpi, const char* what) {
  if (order.empty()) return;
  device.setPageLayout(LayoutOf(pages[static_cast<size_t>(order.front())]));
  QPainter painter;
  if (!painter.begin(&device)) throw Exception(u"Cannot start " + QString::fromLatin1(what).toStdU16String());
  const double pixelsPerMm = dpi / kMmPerInch;
  bool first = true;
  for (int index : order) {
    const QRPage& page = pages[static_cast<size_t>(index)];
    if (!first) {
      device.setPageLayout(LayoutOf(page));
      device.newPage();
    }
    first = false;
    QRPageRenderer::Draw(painter, page, pixelsPerMm);
  }
  painter.end();
}

}  // namespace

std::vector<int> QRPageOutput::PrintOrder(int pageCount, const QRPageRange& range) {
  std::vector<int> one;
  const int first = std::max(1, range.FirstPage);
  const int last = range.LastPage <= 0 ? pageCount : std::min(pageCount, range.LastPage);
  for (int p = first; p <= last; ++p) one.push_back(p - 1);
  const int copies = std::max(1, range.Copies);
  std::vector<int> out;
  if (range.Collate) {
    for (int c = 0; c < copies; ++c) out.insert(out.end(), one.begin(), one.end());
  } else {
    for (int p : one) out.insert(out.end(), static_cast<size_t>(copies), p);
  }
  return out;
}

void QRPageOutput::WritePdf(const std::vector<QRPage>& pages, const std::filesystem::path& path,
                            const QRPageRange& range, const UnicodeString& title) {
  std::filesystem::path temp = path;
  temp += ".part";
  const UnicodeString error =
      u"Cannot create file \"" + QString::fromStdString(path.string()).toStdU16String() + u"\"";
  bool drawn = false;
  {
    QPdfWriter writer(QString::fromStdString(temp.string()));
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Pellucor"));
    writer.setTitle(QString::fromStdU16String(title));
    std::vector<int> order = PrintOrder(static_cast<int>(pages.size()), range);
    try {
      if (order.empty()) {
        // A PDF needs one page; an empty report gives one blank page.
        const QRPage blank = pages.empty() ? QRPage{} : QRPage{pages.front().Width, pages.front().Height, {}};
        DrawPages(writer, {blank}, {0}, writer.resolution(), "the PDF file");
      } else {
        DrawPages(writer, pages, order, writer.resolution(), "the PDF file");
      }
      drawn = true;
    } catch (const Exception&) {
      // reported below, once the writer has let go of the file
    }
  }
  std::error_code ec;
  if (!drawn || !std::filesystem::exists(temp, ec)) {
    std::filesystem::remove(temp, ec);
    throw EFCreateError(error);
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw EFCreateError(error);
  }
}

QImage QRPageOutput::RenderImage(const QRPage& page, double dpi) {
  const double pixelsPerMm = dpi / kMmPerInch;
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
  // Copies and collation are laid out here, so the driver prints each page once.
  printer.setCopyCount(1);
  printer.setFullPage(true);
  DrawPages(printer, pages, PrintOrder(static_cast<int>(pages.size()), range), printer.resolution(),
            "the printer");
}
