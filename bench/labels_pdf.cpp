// links: hostdb common report rtl Qt6::Gui
// Article labels to PDF as a user makes them, whole processes timed from
// start to exit, in one run:
//   project  tools/pellucorhost --print: loads libPellucor.so, opens the label
//            window on a Firebird database of the records (the label data set
//            filled by the article fill), presses "&Imprimir" on the format
//            tools/pellucorhost/formats/EtqArt_Articulos 70x37.dfm, answers
//            the start-cell dialog (row 1, column 1) and the printer dialog
//            (the PDF printer);
//   glabels  glabels-3-batch on ../shared/bench/glabels/articulos-3x8.glabels
//            and the CSV of the same records (2,400 labels);
//   floor    this program with --floor: the same glyphs drawn straight with
//            Qt's PDF writer (QPainter::drawText), in a process of their own:
//            what a program that only draws these texts costs;
//   floor-glyphs  the same, each text drawn from its font's glyphs line by line
//            as the engine draws it (QRTextFont): the floor of the engine's
//            own way of drawing, for the share of the rest of the system.
// 70 x 37 mm labels, 3 x 8 to an A4 sheet, each with the code, the price, the
// name word-wrapped and an EAN-13 bar code, for 2,400 and 24,000 records.
// The runs alternate (project, floor, floor-glyphs, glabels, project, ...) and the medians
// are compared. Then the project's PDFs go through check_pdf.py. Runs per
// figure: LABELS_PDF_RUNS (default 5).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/Uutilidades.h"
#include "platform/report/QRTextFont.h"
#include "platform/rtl/AnsiString.h"
#include "tools/makehostdb/HostDbMaker.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 3;
constexpr int kRows = 8;
constexpr int kPerPage = kColumns * kRows;
const fs::path kSource = PROJECT_SOURCE_DIR;

// The gLabels side (template, record generator, checker): shared/bench/glabels
// beside the source tree or beside one of its parent folders.
fs::path GlabelsDir() {
  for (fs::path p = kSource; p.has_relative_path(); p = p.parent_path()) {
    if (fs::exists(p.parent_path() / "shared" / "bench" / "glabels"))
      return p.parent_path() / "shared" / "bench" / "glabels";
  }
  return kSource.parent_path() / "shared" / "bench" / "glabels";
}
const fs::path kGlabelsDir = GlabelsDir();
const fs::path kFormat = kSource / "tools" / "pellucorhost" / "formats" / "EtqArt_Articulos 70x37.dfm";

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
    } else if (c == '\n') {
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

// "1.046,60" as a number.
double Price(const std::string& spanish) {
  std::string plain;
  for (char c : spanish) {
    if (c == ',')
      plain += '.';
    else if (c != '.')
      plain += c;
  }
  return std::strtod(plain.c_str(), nullptr);
}

// ---- the floors: the same glyphs straight through Qt's PDF writer ----

// The labels of the records drawn with Qt's PDF writer and nothing else: no
// database, no report, no layout. `glyphs`: each text drawn from
// the font's glyphs as the engine draws it (QRTextFont), else with drawText.
int Floor(int argc, char** argv, bool glyphs) {
  if (argc != 4) return 2;
  QGuiApplication app(argc, argv);
  QFontDatabase::addApplicationFont(
      QString::fromStdString((kSource / "fonts" / "EAN13HalfHeight.ttf").string()));
  const std::vector<Record> records = ReadCsv(argv[2]);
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
  QRTextFont code(font("DejaVu Sans", 8, true)), price(font("DejaVu Sans", 13, true)),
      name(font("DejaVu Sans", 9, false)), bars(font("EAN-13 Half Height", 28, false));
  const auto draw = [&](QRTextFont& f, const QRectF& box, QRHAlign align, bool wrap, const QString& text) {
    QRTextItem item;
    item.Text = text.toStdU16String();
    item.HAlign = align;
    item.WordWrap = wrap;
    if (glyphs && f.Draw(p, item, box)) return;
    const int flags = (align == QRHAlign::Left    ? Qt::AlignLeft
                       : align == QRHAlign::Right ? Qt::AlignRight
                                                  : Qt::AlignHCenter) |
                      Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    p.setFont(f.Font());
    p.drawText(box, flags, text);
  };
  for (size_t i = 0; i < records.size(); ++i) {
    if (i > 0 && i % kPerPage == 0) writer.newPage();
    const Record& r = records[i];
    const int slot = static_cast<int>(i % kPerPage);
    const double x = (slot % kColumns) * 7000.0, y = 50 + (slot / kColumns) * 3700.0;
    draw(code, QRectF(x + 300, y + 200, 3000, 450), QRHAlign::Left, false, QString::fromStdString(r.codigo));
    draw(price, QRectF(x + 3300, y + 150, 3400, 600), QRHAlign::Right, false,
         QString::fromStdString(r.precio) + QStringLiteral(" €"));
    draw(name, QRectF(x + 300, y + 750, 6400, 800), QRHAlign::Left, true, QString::fromStdString(r.nombre));
    draw(bars, QRectF(x + 1400, y + 1600, 4200, 1950), QRHAlign::Center, false,
         QString::fromLatin1(EncodeEANBarcode(AnsiString(r.ean.c_str())).c_str()));
  }
  p.end();
  return 0;
}

// ---- the runs ----

// Runs a program to its end with `env` added to this one's environment and
// its output in `log` (this program's output when empty); seconds from start
// to exit, or -1 when it failed.
double Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
           const fs::path& cwd, const fs::path& log) {
  std::vector<std::string> envText;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (!env.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
  }
  for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  if (!log.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

bool Have(const char* program) {
  return Run({"sh", "-c", std::string("command -v ") + program}, {}, ".", "/dev/null") >= 0;
}

// One size of the benchmark: the records as a CSV, as a database and as a
// labels folder, and the commands of the three ways of making their PDF.
struct Case {
  int labels = 0;
  fs::path dir, csv;

  Case(const fs::path& work, int n) : labels(n), dir(work / std::to_string(n)), csv(dir / "articulos.csv") {
    fs::create_directories(dir / "machine" / "Bench" / "Etiquetas");
    Run({"python3", (kGlabelsDir / "gen_csv.py").string(), std::to_string(n), "-o", csv.string()}, {}, dir,
        dir / "setup.log");
    fs::copy_file(kGlabelsDir / "articulos-3x8.glabels", dir / "articulos-3x8.glabels");
    // gLabels fills a sheet row by row, the engine column by column: the
    // statement orders the records so that both print the same sheet.
    std::vector<HostArticle> articles;
    const std::vector<Record> records = ReadCsv(csv);
    for (size_t i = 0; i < records.size(); ++i) {
      const size_t slot = i % kPerPage, place = i - slot + (slot % kColumns) * kRows + slot / kColumns;
      char reference[16];
      std::snprintf(reference, sizeof reference, "%09zu", place);
      const Record& r = records[i];
      articles.push_back(HostArticle{r.codigo, r.nombre, reference, Price(r.precio), r.ean});
    }
    MakeArticleDatabase((dir / "host.fdb").string(), articles);
    std::ofstream(dir / "host.sql") << HostOneLabelPerRowStatement(n, "a.referencia");
    const fs::path labels = dir / "machine" / "Bench" / "Etiquetas";
    fs::copy_file(kFormat, labels / kFormat.filename());
    std::ofstream(labels / "etiquetas.ini", std::ios::binary)
        << "[EtiquetasArt]\r\nArticulos 70x37=EtqArt_Articulos 70x37.dfm\r\n\r\n[defaults]\r\n"
           "EtiquetaArt=Articulos 70x37\r\n\r\n[general]\r\nimpresora=PDF (Pellucor)\r\n";
  }

  fs::path ProjectPdf() const {
    for (const auto& e : fs::directory_iterator(dir / "pdf")) return e.path();
    return {};
  }

  double Project(const fs::path& host) const {
    fs::remove_all(dir / "pdf");
    return Run({host.string(), "--sub-folder", "\\Bench", "--print", "1", "1", (dir / "host.fdb").string(),
                "0", std::string(1, '@').append((dir / "host.sql").string())},
               {{"QT_QPA_PLATFORM", "offscreen"},
                {"LC_ALL", "es_ES.UTF-8"},
                {"HOME", (dir / "home").string()},
                {"XDG_RUNTIME_DIR", (dir / "runtime").string()},
                {"PELLUCOR_APPDATA", (dir / "user").string()},
                {"PELLUCOR_COMMON_APPDATA", (dir / "machine").string()},
                {"PELLUCOR_DOCUMENTS", (dir / "documents").string()},
                {"PELLUCOR_PDF_DIR", (dir / "pdf").string()}},
               dir, dir / "project.log");
  }
  double Floor(const fs::path& self, const char* way) const {
    return Run(
        {self.string(), std::string("--") + way, csv.string(), (dir / (std::string(way) + ".pdf")).string()},
        {{"QT_QPA_PLATFORM", "offscreen"}}, dir, dir / "floor.log");
  }
  double Glabels() const {
    return Run({"glabels-3-batch", "-o", "glabels.pdf", "articulos-3x8.glabels"}, {}, dir,
               dir / "glabels.log");
  }
  bool Check(const fs::path& pdf) const {
    std::printf("check_pdf.py, %d labels, %s:\n", labels, pdf.filename().c_str());
    std::fflush(stdout);
    return Run({"python3", (kGlabelsDir / "check_pdf.py").string(), csv.string(), pdf.string(), "--workdir",
                (dir / "check").string()},
               {}, dir, {}) >= 0;
  }
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string Times(const std::vector<double>& v) {
  std::string s;
  for (double t : v) {
    char text[32];
    std::snprintf(text, sizeof text, s.empty() ? "%.3f" : " %.3f", t);
    s += text;
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--floor") return Floor(argc, argv, false);
  if (argc > 1 && std::string(argv[1]) == "--floor-glyphs") return Floor(argc, argv, true);
  const int runs =
      std::max(1, std::atoi(std::getenv("LABELS_PDF_RUNS") ? std::getenv("LABELS_PDF_RUNS") : "5"));
  const bool glabels = Have("glabels-3-batch");
  if (!glabels)
    std::printf("glabels-3-batch is not installed (scripts/bench installs it): no gLabels figure\n");
  char pattern[] = "/tmp/labels_pdf_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path work = pattern;
  const fs::path self = fs::canonical("/proc/self/exe");
  // The build's programs: bench/bench_labels_pdf beside ./pellucorhost.
  const fs::path host = self.parent_path().parent_path() / "pellucorhost";
  std::vector<Case> cases;
  for (int n : {2400, 24000}) cases.emplace_back(work, n);

  // Times by (way, labels), the ways alternating within each round.
  std::map<std::pair<std::string, int>, std::vector<double>> times;
  bool ok = true;
  for (int round = 0; round < runs; ++round) {
    for (const Case& c : cases) {
      for (const char* way : {"project", "floor", "floor-glyphs"}) {
        const double t = std::string(way) == "project" ? c.Project(host) : c.Floor(self, way);
        ok = ok && t > 0;
        times[{way, c.labels}].push_back(t);
      }
      if (glabels && c.labels == 2400) {
        const double g = c.Glabels();
        ok = ok && g > 0;
        times[{"glabels", c.labels}].push_back(g);
      }
    }
  }
  if (!ok) std::printf("a run failed: see the logs in %s\n", work.c_str());
  for (const auto& [key, v] : times) {
    std::printf("%-8s %6d labels: median %.3f s, %.0f labels/s (runs: %s)\n", key.first.c_str(), key.second,
                Median(v), key.second / Median(v), Times(v).c_str());
  }
  const auto median = [&](const char* way, int n) { return Median(times[{way, n}]); };
  if (glabels) {
    std::printf("ratio project/glabels throughput at 2,400: %.1f (target >= 15)\n",
                median("glabels", 2400) / median("project", 2400));
  }
  std::printf("ratio project/floor time at 2,400: %.2f (target <= 1.3)\n",
              median("project", 2400) / median("floor", 2400));
  std::printf("ratio project/floor time at 24,000: %.2f\n",
              median("project", 24000) / median("floor", 24000));
  std::printf(
      "ratio project/floor-glyphs time at 2,400: %.2f, at 24,000: %.2f (the floor drawn as the engine "
      "draws)\n",
      median("project", 2400) / median("floor-glyphs", 2400),
      median("project", 24000) / median("floor-glyphs", 24000));
  std::printf("ratio time 24,000 / time 2,400: %.2f (target <= 10.5)\n",
              median("project", 24000) / median("project", 2400));
  for (const Case& c : cases) ok = c.Check(c.ProjectPdf()) && ok;
  std::error_code ec;
  if (std::getenv("LABELS_PDF_KEEP") == nullptr && ok) fs::remove_all(work, ec);
  return ok ? 0 : 1;
}
