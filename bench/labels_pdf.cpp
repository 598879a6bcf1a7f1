// links: common report data classes rtl Qt6::Gui Qt6::PrintSupport
// Article labels to PDF: 70 x 37 mm, 3 x 8 to an A4 sheet, each with three
// texts, an amount and an EAN-13 bar code, for 2,400 and 24,000 records;
// labels per second, and the ratio to gLabels 3 (glabels-3-batch) making the
// same sheet from the same records at 2,400 labels, measured in the same run.
// Each iteration includes reading the records (the CSV file gLabels reads too).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "common/Uutilidades.h"
#include "platform/classes/TControl.h"
#include "platform/data/TField.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/report/QRLayoutEngine.h"
#include "platform/report/QRPageOutput.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRLabel.h"
#include "platform/report/TQRPrinter.h"
#include "platform/report/TQuickRep.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/FormatSettings.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGlabelsDir = fs::path(PROJECT_SOURCE_DIR).parent_path() / "shared" / "bench" / "glabels";

fs::path WorkDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() /
                 ("labels_pdf_bench_" + std::to_string(QCoreApplication::applicationPid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

fs::path GlabelsAsset(const char* name) {
  // The shared bench folder sits beside the project, or inside it.
  for (const fs::path& base : {kGlabelsDir, fs::path(PROJECT_SOURCE_DIR) / "bench" / "glabels"}) {
    if (fs::exists(base / name)) return base / name;
  }
  return kGlabelsDir / name;
}

// articulos<N>.csv made by the shared generator (same records for both sides).
fs::path Csv(int n) {
  const fs::path out = WorkDir() / ("articulos" + std::to_string(n) + ".csv");
  if (!fs::exists(out)) {
    QProcess p;
    p.start("python3", {QString::fromStdString(GlabelsAsset("gen_csv.py").string()), QString::number(n), "-o",
                        QString::fromStdString(out.string())});
    p.waitForFinished(-1);
    if (p.exitCode() != 0) std::fprintf(stderr, "gen_csv.py failed\n");
  }
  return out;
}

struct Record {
  std::string codigo, nombre, precio, ean;
};

// RFC 4180 as the generator writes it: quoted fields with doubled quotes.
std::vector<Record> ReadCsv(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().push_back(std::move(field));
      field.clear();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      rows.back().push_back(std::move(field));
      field.clear();
      rows.emplace_back();
    } else {
      field += c;
    }
  }
  std::vector<Record> out;
  for (size_t r = 1; r < rows.size(); ++r) {
    if (rows[r].size() == 4) out.push_back(Record{rows[r][0], rows[r][1], rows[r][2], rows[r][3]});
  }
  return out;
}

// The label report, as a label format holds it.
struct LabelReport {
  std::unique_ptr<TComponent> form = std::make_unique<TComponent>(nullptr);
  TJvMemoryData* data = new TJvMemoryData(form.get());
  TQuickRep* report = new TQuickRep(form.get());

  LabelReport() {
    data->FieldDefs().Add(u"CODIGO", TFieldType::ftString, 20);
    data->FieldDefs().Add(u"NOMBRE", TFieldType::ftString, 80);
    data->FieldDefs().Add(u"PRECIO", TFieldType::ftFloat);
    data->FieldDefs().Add(u"C_B_EAN", TFieldType::ftString, 13);
    data->Open();
    report->SetUnits(MM);
    report->Page().SetPaperSize(A4);
    report->Page().SetTopMargin(0.5);
    report->Page().SetBottomMargin(0.5);
    report->Page().SetLeftMargin(0);
    report->Page().SetRightMargin(0);
    report->Page().SetColumns(3);
    report->Page().SetColumnSpace(0);
    report->SetDataSet(data);
    auto* band = new TQRBand(form.get());
    band->SetBandType(rbDetail);
    static_cast<TControl*>(band)->SetParent(report);
    band->Size().SetHeight(37);
    band->Size().SetWidth(70);
    Text(*band, u"CODIGO", 3, 2, 30, 4.5, 8, true);
    auto& precio = Text(*band, u"PRECIO", 33, 1.5, 34, 6, 13, true);
    precio.SetAlignment(TAlignment::taRightJustify);
    precio.SetMask(u"#,##0.00 €;-#,##0.00 €");
    Text(*band, u"NOMBRE", 3, 7.5, 64, 8, 9, false);
    auto* pvp = new TQRLabel(form.get());
    static_cast<TControl*>(pvp)->SetParent(band);
    Place(*pvp, 3, 16, 10, 4, 6, false);
    pvp->SetCaption(u"PVP");
    auto& ean = Text(*band, u"C_B_EAN", 14, 16, 42, 19.5, 30, false);
    ean.Font().SetName(u"EAN-13 Half Height");
    ean.SetAlignment(TAlignment::taCenter);
    ean.OnPrint = [](TComponent*, UnicodeString& value) {
      value = EncodeEANBarcode(AnsiString::FromUnicode(value)).ToUnicode();
    };
  }
  template <typename T>
  void Place(T& c, double left, double top, double width, double height, int points, bool bold) {
    c.Size().SetLeft(left);
    c.Size().SetTop(top);
    c.Size().SetWidth(width);
    c.Size().SetHeight(height);
    c.SetAutoSize(false);
    c.SetWordWrap(false);
    c.SetParentFont(false);
    c.Font().SetName(u"DejaVu Sans");
    c.Font().SetSize(points);
    c.Font().SetStyle(bold ? (1u << fsBold) : 0);
  }
  TQRDBText& Text(TQRBand& band, const char16_t* field, double left, double top, double width, double height,
                  int points, bool bold) {
    auto* t = new TQRDBText(form.get());
    static_cast<TControl*>(t)->SetParent(&band);
    Place(*t, left, top, width, height, points, bold);
    t->SetDataSet(data);
    t->SetDataField(field);
    return *t;
  }

  // gLabels fills a sheet row by row, the engine column by column: the
  // records go in so that both print the same sheet.
  void Fill(const std::vector<Record>& records) {
    data->EmptyTable();
    const size_t n = records.size();
    for (size_t page = 0; page * 24 < n; ++page) {
      for (size_t col = 0; col < 3; ++col) {
        for (size_t row = 0; row < 8; ++row) {
          const size_t i = page * 24 + row * 3 + col;
          if (i >= n) continue;
          const Record& r = records[i];
          data->Append();
          data->FieldByName(u"CODIGO")->SetAsString(Utf8ToUnicode(r.codigo));
          data->FieldByName(u"NOMBRE")->SetAsString(Utf8ToUnicode(r.nombre));
          std::string price;  // "1.046,60": the generator writes thousands separators
          for (char c : r.precio) {
            if (c != '.') price += c;
          }
          data->FieldByName(u"PRECIO")->SetAsFloat(StrToFloat(Utf8ToUnicode(price)));
          data->FieldByName(u"C_B_EAN")->SetAsString(Utf8ToUnicode(r.ean));
          data->Post();
        }
      }
    }
  }
};

void BM_EngineLabelsPdf(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path csv = Csv(n);
  const fs::path pdf = WorkDir() / ("engine" + std::to_string(n) + ".pdf");
  TFormatSettingsScope spanish(TFormatSettings::Spanish());
  for (auto _ : state) {
    LabelReport labels;
    labels.Fill(ReadCsv(csv));
    TQRPrinter printer;
    QRLayoutEngine::Generate(*labels.report, printer);
    QRPageOutput::WritePdf(printer.Pages(), pdf);
    benchmark::DoNotOptimize(printer.PageCount());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["labels_per_s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EngineLabelsPdf)
    ->Arg(2400)
    ->Arg(24000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BM_GlabelsBatch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const fs::path dir = WorkDir() / ("glabels" + std::to_string(n));
  fs::create_directories(dir);
  fs::copy_file(Csv(n), dir / "articulos.csv", fs::copy_options::overwrite_existing);
  fs::copy_file(GlabelsAsset("articulos-3x8.glabels"), dir / "articulos-3x8.glabels",
                fs::copy_options::overwrite_existing);
  if (QStandardPaths::findExecutable("glabels-3-batch").isEmpty()) {
    state.SkipWithError("glabels-3-batch is not installed (scripts/install-deps)");
    return;
  }
  for (auto _ : state) {
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(dir.string()));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("glabels-3-batch", {"-o", "glabels.pdf", "articulos-3x8.glabels"});
    p.waitForFinished(-1);
    if (p.exitCode() != 0) {
      state.SkipWithError("glabels-3-batch failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["labels_per_s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GlabelsBatch)->Arg(2400)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Not timed: the engine's PDF of 2,400 labels holds 100 pages and its first
// page scans back to its 24 codes.
void CheckEnginePdf() {
  const fs::path pdf = WorkDir() / "engine2400.pdf";
  if (!fs::exists(pdf)) return;
  QProcess info;
  info.start("pdfinfo", {QString::fromStdString(pdf.string())});
  info.waitForFinished(-1);
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
  std::printf("check: engine PDF pages: %s (want 100)\n",
              pages.hasMatch() ? pages.captured(1).toUtf8().constData() : "?");
  QProcess render;
  render.start("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1",
                            QString::fromStdString(pdf.string()),
                            QString::fromStdString((WorkDir() / "page1").string())});
  render.waitForFinished(-1);
  QProcess scan;
  scan.start("zbarimg", {"-q", QString::fromStdString((WorkDir() / "page1.png").string())});
  scan.waitForFinished(-1);
  const auto codes = QString::fromUtf8(scan.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  std::printf("check: EAN-13 codes read back from page 1: %lld (want 24)\n",
              static_cast<long long>(codes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  QRLayoutEngine::Install();
  benchmark::Initialize(&argc, argv);
  TimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Seconds per run; the benchmarks report milliseconds.
  const auto get = [&](const char* name) { return reporter.Time(name) / 1000.0; };
  const double e2400 = get("BM_EngineLabelsPdf/2400/min_time:2.000/real_time");
  const double e24000 = get("BM_EngineLabelsPdf/24000/min_time:2.000/real_time");
  const double g2400 = get("BM_GlabelsBatch/2400/iterations:3/real_time");
  if (e2400 > 0) std::printf("engine: %.0f labels/s at 2,400\n", 2400 / e2400);
  if (e24000 > 0) std::printf("engine: %.0f labels/s at 24,000\n", 24000 / e24000);
  if (g2400 > 0) std::printf("glabels-3-batch: %.0f labels/s at 2,400\n", 2400 / g2400);
  if (e2400 > 0 && g2400 > 0) {
    std::printf("ratio engine/glabels throughput at 2,400: %.1f (target >= 10)\n", g2400 / e2400);
  }
  if (e2400 > 0 && e24000 > 0) {
    std::printf("ratio time 24,000 / time 2,400: %.2f (target <= 11)\n", e24000 / e2400);
  }
  CheckEnginePdf();
  std::error_code ec;
  if (qgetenv("LABELS_PDF_KEEP").isEmpty()) fs::remove_all(WorkDir(), ec);
  benchmark::Shutdown();
  return 0;
}
