// links: adapter samplereports
//
// One Ostrevan batch over 1000 sample invoice reports (250 of each kind),
// against the baseline of the same 1000 files opened through the report
// server and saved back untouched. Prints the time per format of each and
// their ratio (target: at most 3).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "adapter/Ucrxinterface.h"
#include "adapter/uAdaptadorVerifactu.h"
#include "bench/BenchSupport.h"
#include "platform/classes/TStringList.h"
#include "platform/rtl/CodePage.h"
#include "tools/makereports/SampleReports.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCopiesPerKind = 250;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The sample set, made once; every run starts from the original files.
struct SampleSet {
  fs::path root;
  fs::path base;
  fs::path list;
  std::vector<fs::path> reports;
  std::vector<std::string> originals;

  SampleSet() {
    root = fs::temp_directory_path() / ("ostrevan-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    base = root / "base";
    fs::create_directories(base);
    fs::create_directories(root / "formatos");
    list = SampleReports::WriteSampleSet(root / "formatos", kCopiesPerKind);
    SampleReports::WriteDataSource(root / "datasources");
    ::setenv("REPORT_DATASOURCE_DIR", (root / "datasources").c_str(), 1);
    TStringList lines;
    lines.LoadFromFile(Utf8ToUnicode(list.string()));
    for (int i = 0; i < lines.Count(); ++i) {
      reports.push_back(UnicodeToUtf8(TAdaptadorVerifactu::LinePath(lines.Strings(i))));
      originals.push_back(Read(reports.back()));
    }
  }
  ~SampleSet() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void Restore() {
    for (size_t i = 0; i < reports.size(); ++i) {
      Write(reports[i], originals[i]);
      std::error_code ignored;
      fs::remove(reports[i].string() + ".bak", ignored);
    }
  }
};

SampleSet& Samples() {
  static SampleSet set;
  return set;
}

// Baseline: every report read and written back unchanged, through the same
// server and helper the batch uses.
void BM_UntouchedOpenAndSave(benchmark::State& state) {
  SampleSet& s = Samples();
  for (auto _ : state) {
    state.PauseTiming();
    s.Restore();
    state.ResumeTiming();
    TCRXInterface crx;
    for (const auto& report : s.reports) {
      const String name = Utf8ToUnicode(report.string());
      crx.SetReportFile(name);
      crx.Open();
      if (crx.FReport->Save(name) != S_OK) state.SkipWithError("save failed");
      crx.CloseReport();
    }
  }
}

// The batch: open, link, add the blocks, back up, save and log every format.
void BM_Batch(benchmark::State& state) {
  SampleSet& s = Samples();
  for (auto _ : state) {
    state.PauseTiming();
    s.Restore();
    state.ResumeTiming();
    TAdaptadorVerifactu work({Utf8ToUnicode(s.base.string()), Utf8ToUnicode(s.list.string())}, nullptr);
    work.ProcessFormats();
  }
  // Every format must have been adapted, or the figure means nothing.
  std::string log = Read(s.base / "log" / "rpts_verifactu.log");
  if (log.find("Reports modificados: " + std::to_string(s.reports.size())) == std::string::npos) {
    state.SkipWithError("not every format was adapted");
  }
}

BENCHMARK(BM_UntouchedOpenAndSave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Batch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double base = reporter.Time("BM_UntouchedOpenAndSave/iterations:3/real_time");
  const double batch = reporter.Time("BM_Batch/iterations:3/real_time");
  if (base > 0 && batch > 0) {
    const double n = static_cast<double>(Samples().reports.size());
    std::printf("formats: %.0f\n", n);
    std::printf("untouched open and save: %.1f us per format\n", base * 1000.0 / n);
    std::printf("batch: %.1f us per format\n", batch * 1000.0 / n);
    std::printf("ratio batch / untouched: %.2f (target <= 3)\n", batch / base);
  }
  benchmark::Shutdown();
  return 0;
}
