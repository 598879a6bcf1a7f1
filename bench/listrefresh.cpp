// links: labels hostdb Qt6::Widgets
// The label window's list of formats refreshed with 1, 100, 1,000 and 5,000
// formats in its catalogue, each format file a copy of the built-in label
// format as the label report form saves it; the sizes take turns, round after
// round, and each size's median is compared with the refresh of one format.
// Also the read of a catalogue of 80,000 keys, against reading its lines.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/BenchSupport.h"
#include "labels/EtiquetasLIB.h"
#include "labels/TIniEtiquetas.h"
#include "labels/VistaPaths.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/classes/TStringList.h"
#include "platform/rtl/CodePage.h"
#include "tools/makehostdb/HostDbMaker.h"

namespace {

namespace fs = std::filesystem;

// The catalogues are written in this order and each one extends the previous, so the sizes must
// rise.
constexpr int kSizes[] = {1, 100, 1000, 5000};
constexpr int kRounds = 5;
constexpr int kCatalogueKeys = 80000;

// The shell folders in a temporary folder, set before the library first asks for them.
struct Sandbox {
  // mkdtemp replaces the XXXXXX in place and returns null on failure. The overwriting setenv calls
  // then point every folder the library asks for inside root.
  Sandbox() {
    char pattern[] = "/tmp/pellucor-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
    root = pattern;
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("PELLUCOR_APPDATA", (root / "user").c_str(), 1);
    setenv("PELLUCOR_COMMON_APPDATA", (root / "machine").c_str(), 1);
    setenv("PELLUCOR_DOCUMENTS", (root / "docs").c_str(), 1);
    setenv("PELLUCOR_PDF_DIR", (root / "pdf").c_str(), 1);
  }
  // Removes the host database, the format files and the catalogues together.
  ~Sandbox() { fs::remove_all(root); }
  fs::path root;
};

std::string FormatName(int i) {
  return "Formato " + std::to_string(i);
}

fs::path LabelsFolder() {
  return TVistaPaths::Instance()->LabelsFolder().ToUtf8();
}

// A catalogue of `count` formats, as the catalogue writes it.
fs::path CatalogueOf(int count) {
  return LabelsFolder() / ("etiquetas-" + std::to_string(count) + ".ini");
}

// sandbox is declared first so that it is destroyed last, after the window, and the folders
// outlive the window that uses them.
struct Fixture {
  Sandbox sandbox;
  std::unique_ptr<TFEtiquetasLIB> window;
  fs::path bigCatalogue;
};

std::unique_ptr<Fixture> gFixture;

// Built once, on the first call. main makes that call before any benchmark runs, so none of this
// setup is timed.
Fixture& TheFixture() {
  if (!gFixture) {
    gFixture = std::make_unique<Fixture>();
    Fixture* f = gFixture.get();
    const fs::path host = f->sandbox.root / "host.fdb";
    MakeHostDatabase(host.string());
    fs::create_directories(LabelsFolder());
    f->window = std::make_unique<TFEtiquetasLIB>(nullptr, Utf8ToUnicode(host.string()),
                                                 Utf8ToUnicode(HostArticleStatement()), 0);
    f->window->show();
    QCoreApplication::processEvents();
    // The built-in label format, saved as the label window saves a format.
    if (!FImpresionEtiquetas->SaveFormat("EtqArt_Modelo.dfm")) throw std::runtime_error("cannot save the format");
    const std::string format = ReadFile(LabelsFolder() / "EtqArt_Modelo.dfm");
    std::string catalogue = "[EtiquetasArt]\r\n";
    int written = 0;
    // written carries over between sizes, so 5,000 files are written in all. After size 1 it holds
    // 1, and size 100 adds formats 1 to 99 to the same growing catalogue text.
    for (const int size : kSizes) {
      for (; written < size; ++written) {
        const std::string file = TIniEtiquetas::FormatFileName(AnsiString(FormatName(written).c_str())).ToUtf8();
        WriteFile(LabelsFolder() / file, format);
        catalogue += FormatName(written) + "=" + file + "\r\n";
      }
      WriteFile(CatalogueOf(size), catalogue);
    }
    std::string keys = "[EtiquetasArt]\r\n";
    char line[32];
    for (int i = 0; i < kCatalogueKeys; ++i) {
      // Each line is 10 bytes ("F00000=v" plus CR LF), so the file is 800,000 bytes.
      std::snprintf(line, sizeof line, "F%05d=v\r\n", i);
      keys += line;
    }
    f->bigCatalogue = f->sandbox.root / "grande.ini";
    WriteFile(f->bigCatalogue, keys);
  }
  return *gFixture;
}

void Refresh(benchmark::State& state, int formats) {
  Fixture& f = TheFixture();
  // The catalogue is copied before the timing loop, so every timed refresh reads the same
  // etiquetas.ini.
  fs::copy_file(CatalogueOf(formats), LabelsFolder() / "etiquetas.ini", fs::copy_options::overwrite_existing);
  for (auto _ : state) f.window->RefreshFormatList();
  // Only the row count after the last refresh is checked.
  if (f.window->RowCount() != formats) state.SkipWithError("the list does not show every format");
}

void CatalogueRead(benchmark::State& state) {
  Fixture& f = TheFixture();
  // The catalogue object is built outside the timing loop, so only the Formats()->Count() call is
  // timed.
  TIniEtiquetas catalogue(AnsiString(f.bigCatalogue.string().c_str()));
  int count = 0;
  for (auto _ : state) count = catalogue.Formats()->Count();
  if (count != kCatalogueKeys) state.SkipWithError("keys lost");
}

// The baseline: the same file loaded as plain lines.
void CatalogueLines(benchmark::State& state) {
  Fixture& f = TheFixture();
  TStringList lines;
  for (auto _ : state) lines.LoadFromFile(Utf8ToUnicode(f.bigCatalogue.string()));
  benchmark::DoNotOptimize(lines.Count());
}

// The trailing slash keeps formats:1/ from being the start of the formats:100/ and formats:1000/
// names.
std::string RefreshName(const char* prefix, int formats) {
  return std::string(prefix) + "/formats:" + std::to_string(formats) + "/";
}

// The untimed Warmup runs come first. Each round then runs every size and both catalogue reads, so
// all measurements share the same machine conditions round by round.
void Register() {
  for (const int n : kSizes)
    benchmark::RegisterBenchmark((RefreshName("Warmup", n) + "round:0").c_str(), Refresh, n)->Iterations(1);
  for (int round = 1; round <= kRounds; ++round) {
    const std::string suffix = "round:" + std::to_string(round);
    for (const int n : kSizes)
      benchmark::RegisterBenchmark((RefreshName("Refresh", n) + suffix).c_str(), Refresh, n)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("CatalogueRead/" + suffix).c_str(), CatalogueRead)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("CatalogueLines/" + suffix).c_str(), CatalogueLines)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 leaves a platform already set by the caller in place.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  // benchmark::Initialize runs first and removes its own flags from argv before QApplication sees
  // it.
  QApplication app(argc, argv);
  TheFixture();
  Register();
  TimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // Times in milliseconds (each run's unit), medians over the rounds.
  const double one = reporter.MedianOf(RefreshName("Refresh", 1));
  std::printf("refresh of 1 format: %.1f ms\n", one);
  double perFormat1000 = 0;
  for (const int n : kSizes) {
    if (n == 1) continue;
    const double t = reporter.MedianOf(RefreshName("Refresh", n));
    // Cost above one format, spread over the extra formats: 201 ms at 100 against 3 ms at 1 gives
    // 2 ms per format.
    const double perFormat = (t - one) / (n - 1);
    // 1,000 comes before 5,000 in kSizes, so this is set before the 5,000 ratio needs it.
    if (n == 1000) perFormat1000 = perFormat;
    std::printf("refresh of %d formats: %.1f ms, %.1f ms over 1 format, %.3f ms per format\n", n, t, t - one,
                perFormat);
    // Milliseconds divided by 1000 give seconds.
    if (n == 1000) std::printf("  1,000 formats over 1 format: %.3f s (target <= 0.25 s)\n", (t - one) / 1000);
    if (n == 5000) {
      std::printf("  5,000 formats: %.3f s (target <= 1.5 s)\n", t / 1000);
      if (perFormat1000 > 0)
        std::printf("  cost per format at 5,000 / at 1,000: %.2f (linear: about 1)\n", perFormat / perFormat1000);
    }
  }
  const double read = reporter.MedianOf("CatalogueRead/"), lines = reporter.MedianOf("CatalogueLines/");
  // 800,000 bytes divided by 1024 show as about 781 KB. The ratio is left at 0 when the lines took
  // no time.
  std::printf("catalogue of %d keys (%.0f KB) read: %.1f ms (target well under 1 s); its lines alone: %.1f ms, "
              "ratio %.2f\n",
              kCatalogueKeys, static_cast<double>(fs::file_size(TheFixture().bigCatalogue)) / 1024, read, lines,
              lines > 0 ? read / lines : 0.0);
  // The window goes before the application, the folders after the window.
  gFixture.reset();
  // Runs after gFixture.reset(), so the window is already gone.
  benchmark::Shutdown();
  return 0;
}
