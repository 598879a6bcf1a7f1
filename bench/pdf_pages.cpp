// links: report common rtl hostdb Qt6::Gui
// What a page of article labels costs in Qt's PDF writer, and what the
// project adds around it, in one process, per page of 24 labels (the sheet
// of bench/labels_pdf.cpp: code, price, name word-wrapped, EAN-13 bar code):
//   BM_BlankPage     the writer's own cost of a page with nothing on it;
//   BM_QtDrawText    the labels drawn with QPainter::drawText, as the label
//                    benchmark's floor draws them;
//   BM_ProjectPage   the same labels as the report engine's page
//                    (QRPage) through the PDF printer's document
//                    (QRPdfDocument: QRPageRenderer, QRTextFont).
// Each is registered once per round so that the rounds interleave; the
// figures are the medians over the rounds. The blank page and drawText run
// first in a process of their own with the allocator as it comes, then all
// three with the page buffers kept in the heap, as a document keeps them
// (QRPdfDocument::KeepPageBuffersInHeap): that lasts for the rest of a
// process. Rounds: PDF_PAGES_ROUNDS (default 5).

#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/labels_pdf/LabelSheet.h"
#include "common/Uutilidades.h"
#include "platform/report/QRFonts.h"
#include "platform/report/QRPage.h"
#include "platform/report/QRPdfDocument.h"
#include "platform/rtl/AnsiString.h"
#include "tools/makehostdb/HostDbMaker.h"

namespace {

namespace fs = std::filesystem;
using namespace label_sheet;

struct Label {
  QString codigo, nombre, precio, barras;
};

// The texts of one sheet: varied as the benchmark's records are.
std::vector<Label> Sheet() {
  const char* names[] = {"Jamón ibérico de bellota gran reserva 500 g", "Aceite de oliva virgen extra 1 l",
                         "Café molido natural ecológico 250 g",         "Piña en almíbar lata 120 g",
                         "Turrón de Jijona edición única tarro 370 g",  "Ñoras secas bolsa 1,5 kg"};
  std::vector<Label> labels;
  for (int i = 0; i < kPerPage; ++i) {
    char code[16], ean[16], price[16];
    std::snprintf(code, sizeof code, "ART-%06d", i + 1);
    std::snprintf(ean, sizeof ean, "841234500%03d", i);
    std::snprintf(price, sizeof price, "%d,%02d €", 3 + i * 7 % 90, i * 13 % 100);
    const std::string digits = std::string(ean) + std::to_string(Ean13CheckDigit(ean));
    labels.push_back({QString::fromLatin1(code), QString::fromUtf8(names[i % 6]), QString::fromUtf8(price),
                      QString::fromLatin1(EncodeEANBarcode(AnsiString(digits.c_str())).c_str())});
  }
  return labels;
}

QRPage ProjectPage(const std::vector<Label>& labels) {
  QRPage page;
  const auto text = [&](int slot, const Box& b, const QString& s, const char* family, double points,
                        bool bold, QRHAlign align, bool wrap) {
    QRTextItem t;
    t.Box = QRRectMm{Mm(CellLeft(slot) + b.left), Mm(CellTop(slot) + b.top), Mm(b.width), Mm(b.height)};
    t.Text = s.toStdU16String();
    t.Font.Family = QString::fromLatin1(family).toStdU16String();
    t.Font.SizePt = points;
    t.Font.Bold = bold;
    t.HAlign = align;
    t.WordWrap = wrap;
    page.Items.emplace_back(std::move(t));
  };
  for (int slot = 0; slot < kPerPage; ++slot) {
    const Label& l = labels[static_cast<std::size_t>(slot)];
    text(slot, kCode, l.codigo, "DejaVu Sans", 8, true, QRHAlign::Left, false);
    text(slot, kPrice, l.precio, "DejaVu Sans", 13, true, QRHAlign::Right, false);
    text(slot, kName, l.nombre, "DejaVu Sans", 9, false, QRHAlign::Left, true);
    text(slot, kBars, l.barras, "EAN-13 Half Height", 28, false, QRHAlign::Center, false);
  }
  return page;
}

fs::path Work() {
  static const fs::path dir = [] {
    char pattern[] = "/tmp/pdf_pages_bench_XXXXXX";
    return fs::path(mkdtemp(pattern) != nullptr ? pattern : "/tmp");
  }();
  return dir;
}

// A writer of A4 pages at the project's resolution, drawing in hundredths of a millimetre.
struct Writer {
  QPdfWriter writer;
  QPainter painter;
  explicit Writer(const fs::path& path) : writer(QString::fromStdString(path.string())) {
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    painter.begin(&writer);
    painter.scale(1200 / 2540.0, 1200 / 2540.0);
  }
};

void BM_BlankPage(benchmark::State& state) {
  Writer w(Work() / "blank.pdf");
  for (auto _ : state) w.writer.newPage();
}

void BM_QtDrawText(benchmark::State& state) {
  const std::vector<Label> labels = Sheet();
  Writer w(Work() / "drawtext.pdf");
  const QFont code = Font("DejaVu Sans", 8, true), price = Font("DejaVu Sans", 13, true),
              name = Font("DejaVu Sans", 9, false), bars = Font("EAN-13 Half Height", 28, false);
  const auto draw = [&](const QFont& f, int slot, const Box& b, int flags, const QString& text) {
    w.painter.setFont(f);
    w.painter.drawText(Hundredths(slot, b), flags | Qt::AlignTop, text);
  };
  for (auto _ : state) {
    for (int slot = 0; slot < kPerPage; ++slot) {
      const Label& l = labels[static_cast<std::size_t>(slot)];
      draw(code, slot, kCode, Qt::AlignLeft, l.codigo);
      draw(price, slot, kPrice, Qt::AlignRight, l.precio);
      draw(name, slot, kName, Qt::AlignLeft | Qt::TextWordWrap, l.nombre);
      draw(bars, slot, kBars, Qt::AlignHCenter, l.barras);
    }
    w.writer.newPage();
  }
}

void BM_ProjectPage(benchmark::State& state) {
  const QRPage page = ProjectPage(Sheet());
  QRPdfDocument document(Work() / "project.pdf");
  for (auto _ : state) document.AddPage(page);
  document.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  // --as-it-comes: the child that measures Qt's writer before anything changed the allocator.
  const bool asItComes = argc > 1 && std::string(argv[1]) == "--as-it-comes";
  if (asItComes) {
    for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
    --argc;
  } else {
    std::string child = fs::canonical("/proc/self/exe").string() + " --as-it-comes";
    for (int i = 1; i < argc; ++i) child += std::string(" '") + argv[i] + "'";
    if (std::system(child.c_str()) != 0) return 1;
    QRPdfDocument::KeepPageBuffersInHeap();
  }
  QGuiApplication app(argc, argv);
  QRFonts::RegisterShippedFonts();
  benchmark::Initialize(&argc, argv);
  const int rounds =
      std::max(1, std::atoi(std::getenv("PDF_PAGES_ROUNDS") ? std::getenv("PDF_PAGES_ROUNDS") : "5"));
  for (int r = 0; r < rounds; ++r) {
    const std::string round = "/round:" + std::to_string(r);
    benchmark::RegisterBenchmark(("BM_BlankPage" + round).c_str(), BM_BlankPage)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_QtDrawText" + round).c_str(), BM_QtDrawText)
        ->Unit(benchmark::kMicrosecond);
    if (!asItComes)
      benchmark::RegisterBenchmark(("BM_ProjectPage" + round).c_str(), BM_ProjectPage)
          ->Unit(benchmark::kMicrosecond);
  }
  TimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double blank = reporter.MedianOf("BM_BlankPage"), drawText = reporter.MedianOf("BM_QtDrawText"),
               project = reporter.MedianOf("BM_ProjectPage");
  if (asItComes) {
    std::printf("microseconds per page, the allocator as it comes: blank %.0f, drawText %.0f\n", blank,
                drawText);
  } else {
    std::printf(
        "microseconds per page, the page buffers kept in the heap: blank %.0f, drawText %.0f, project %.0f\n",
        blank, drawText, project);
    if (drawText > 0) std::printf("ratio project page / drawText page, both so: %.2f\n", project / drawText);
  }
  std::fflush(stdout);
  std::error_code ec;
  fs::remove_all(Work(), ec);
  return 0;
}
