/*
 * Draws every record of a CSV as a label on A4 PDF pages with QPainter. It loads the bar-code font
 * from the source tree, reads the records, and sets up a 1200 dpi writer with no margins. It
 * scales the painter to hundredths of a millimetre and places each label's four texts in the boxes
 * label_sheet computes for its slot.
 */
#include "bench/labels_pdf/Floor.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>
#include <filesystem>

#include "bench/labels_pdf/ArticleRecords.h"
#include "bench/labels_pdf/LabelSheet.h"
#include "common/Uutilidades.h"
#include "platform/rtl/AnsiString.h"

int RunFloor(int argc, char** argv) {
  if (argc != 4) return 2;
  using namespace label_sheet;
  // The application object must exist before fonts are added or the PDF writer paints.
  QGuiApplication app(argc, argv);
  QFontDatabase::addApplicationFont(QString::fromStdString(
      (std::filesystem::path(PROJECT_SOURCE_DIR) / "fonts" / "EAN13HalfHeight.ttf").string()));
  const std::vector<ArticleRecord> records = ReadArticleCsv(argv[2]);
  QPdfWriter writer(QString::fromLocal8Bit(argv[3]));
  writer.setResolution(1200);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  QPainter p(&writer);
  // Hundredths of a millimetre, as a label is measured.
  p.scale(1200 / 2540.0, 1200 / 2540.0);
  const QFont code = Font("DejaVu Sans", 8, true), price = Font("DejaVu Sans", 13, true),
              name = Font("DejaVu Sans", 9, false), bars = Font("EAN-13 Half Height", 28, false);
  const auto draw = [&](const QFont& f, const QRectF& box, int flags, const QString& text) {
    p.setFont(f);
    p.drawText(box, flags | Qt::AlignTop, text);
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    // A new page every 24 labels: record 24 starts page two in slot 0.
    if (i > 0 && i % kPerPage == 0) writer.newPage();
    const ArticleRecord& r = records[i];
    const int slot = static_cast<int>(i % kPerPage);
    draw(code, Hundredths(slot, kCode), Qt::AlignLeft, QString::fromStdString(r.codigo));
    draw(price, Hundredths(slot, kPrice), Qt::AlignRight,
         QString::fromStdString(r.precio) + QStringLiteral(" €"));
    draw(name, Hundredths(slot, kName), Qt::AlignLeft | Qt::TextWordWrap, QString::fromStdString(r.nombre));
    // The text EncodeEANBarcode returns for the EAN is read as Latin-1 and drawn in the bar-code
    // font.
    draw(bars, Hundredths(slot, kBars), Qt::AlignHCenter,
         QString::fromLatin1(EncodeEANBarcode(AnsiString(r.ean.c_str())).c_str()));
  }
  // Ending the painter completes the PDF output.
  p.end();
  return 0;
}
