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
#include "common/Uutilidades.h"
#include "platform/rtl/AnsiString.h"

int RunFloor(int argc, char** argv) {
  if (argc != 4) return 2;
  constexpr int kColumns = 3, kPerPage = 24;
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
  const auto font = [](const char* family, double points, bool bold) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(static_cast<int>(points * 2540 / 72 + 0.5));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setKerning(false);
    return f;
  };
  const QFont code = font("DejaVu Sans", 8, true), price = font("DejaVu Sans", 13, true),
              name = font("DejaVu Sans", 9, false), bars = font("EAN-13 Half Height", 28, false);
  const auto draw = [&](const QFont& f, const QRectF& box, int flags, const QString& text) {
    p.setFont(f);
    p.drawText(box, flags | Qt::AlignTop, text);
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0 && i % kPerPage == 0) writer.newPage();
    const ArticleRecord& r = records[i];
    const int slot = static_cast<int>(i % kPerPage);
    const double x = (slot % kColumns) * 7000.0, y = 50 + (slot / kColumns) * 3700.0;
    draw(code, QRectF(x + 300, y + 200, 3000, 450), Qt::AlignLeft, QString::fromStdString(r.codigo));
    draw(price, QRectF(x + 3300, y + 150, 3400, 600), Qt::AlignRight,
         QString::fromStdString(r.precio) + QStringLiteral(" €"));
    draw(name, QRectF(x + 300, y + 750, 6400, 800), Qt::AlignLeft | Qt::TextWordWrap,
         QString::fromStdString(r.nombre));
    draw(bars, QRectF(x + 1400, y + 1600, 4200, 1950), Qt::AlignHCenter,
         QString::fromLatin1(EncodeEANBarcode(AnsiString(r.ean.c_str())).c_str()));
  }
  p.end();
  return 0;
}
