// links: report data classes
// Reading and writing a 1 MB label report form file, against reading its
// bytes and splitting its lines, in the same run.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/classes/TClassInfo.h"
#include "platform/classes/TFormStreamer.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/classes/TTextFormParser.h"
#include "platform/data/DataStreaming.h"
#include "platform/report/ReportStreaming.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRLabel.h"
#include "platform/report/TQuickRep.h"

namespace {

class TBenchForm : public TStreamedForm {
 public:
  using TStreamedForm::TStreamedForm;
  const char* ClassName() const override { return "TBenchForm"; }
};

// A report with bands of labels and data fields, captions with accents and
// long texts, until the file passes 1 MB.
const std::string& FormFile() {
  static const std::string path = [] {
    RegisterDataStreaming();
    RegisterReportStreaming();
    TClassBuilder<TBenchForm>("TBenchForm", "TStreamedForm").Creatable().Register();
    for (const char* c : {"TBenchForm", "TQuickRep", "TQRBand", "TQRLabel", "TQRDBText"}) RegisterClass(c);
    TBenchForm form(nullptr);
    form.SetName(u"FBench");
    auto* rep = new TQuickRep(&form);
    rep->SetName(u"QuickRep");
    rep->SetParent(&form);
    std::string text;
    for (int b = 0; text.size() < (1u << 20); ++b) {
      auto* band = new TQRBand(&form);
      const std::wstring bn = std::to_wstring(b);
      band->SetName(u"Band" + UnicodeString(bn.begin(), bn.end()));
      band->SetParent(rep);
      band->SetBandType(rbDetail);
      band->SetBounds(38, 38 + b, 718, 140);
      for (int i = 0; i < 20; ++i) {
        const std::wstring n = std::to_wstring(b * 100 + i);
        const UnicodeString num(n.begin(), n.end());
        if (i % 2) {
          auto* l = new TQRLabel(&form);
          l->SetName(u"QRLabel" + num);
          l->SetParent(band);
          l->SetBounds(8 * i, 4 + i, 120, 17);
          l->SetCaption(
              u"Descripci\u00f3n del art\u00edculo n\u00famero " + num +
              (i % 3 ? UnicodeString() : UnicodeString(u" con un texto largo que pasa de una l\u00ednea")));
        } else {
          auto* t = new TQRDBText(&form);
          t->SetName(u"QRDBText" + num);
          t->SetParent(band);
          t->SetBounds(8 * i, 20 + i, 80, 17);
          t->SetDataField(u"TARIFA" + num);
          t->SetMask(u"#,##0.00 \u20ac");
          t->SetTag(i % 4);
        }
      }
      if (b % 8 == 0) text = TFormStreamer::WriteComponentToText(form);
    }
    const std::string file = (std::filesystem::temp_directory_path() / "bench_textform.dfm").string();
    WriteFile(file, text);
    return file;
  }();
  return path;
}

void BM_ReadBytesAndSplitLines(benchmark::State& state) {
  const std::string& path = FormFile();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = ReadFile(path);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') {
        lines.emplace_back(text.data() + start, i - start);
        start = i + 1;
      }
    benchmark::DoNotOptimize(lines.data());
    bytes = text.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadBytesAndSplitLines)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_ReadAndWriteForm(benchmark::State& state) {
  const std::string& path = FormFile();
  const std::string out = path + ".out";
  std::size_t bytes = 0;
  for (auto _ : state) {
    TBenchForm form(nullptr);
    const std::string text = ReadFile(path);
    TFormStreamer::ReadComponentFromText(text, form);
    const std::string written = TFormStreamer::WriteComponentToText(form);
    // Written as a new file: truncating and rewriting the same file makes
    // ext4 (auto_da_alloc) start writing it to the device on close, a
    // millisecond of disk work that depends on the mount, not on the form code.
    // The removal stays inside the timing.
    std::filesystem::remove(out);
    WriteFile(out, written);
    bytes = text.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadAndWriteForm)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The parts of the above on their own, to see where the time goes.
void BM_ParseForm(benchmark::State& state) {
  const std::string text = ReadFile(FormFile());
  for (auto _ : state) {
    TFormObject tree = ParseTextForm(text);
    benchmark::DoNotOptimize(tree.Children.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseForm)->Unit(benchmark::kMillisecond);

void BM_CheckForm(benchmark::State& state) {
  const std::string text = ReadFile(FormFile());
  for (auto _ : state) ParseTextForm(text, nullptr);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CheckForm)->Unit(benchmark::kMillisecond);

// Parsing, making the components and freeing them.
void BM_ReadFormAndFree(benchmark::State& state) {
  const std::string text = ReadFile(FormFile());
  for (auto _ : state) {
    TBenchForm form(nullptr);
    TFormStreamer::ReadComponentFromText(text, form);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadFormAndFree)->Unit(benchmark::kMillisecond);

void BM_FreeFormOnly(benchmark::State& state) {
  const std::string text = ReadFile(FormFile());
  for (auto _ : state) {
    state.PauseTiming();
    auto* form = new TBenchForm(nullptr);
    TFormStreamer::ReadComponentFromText(text, *form);
    state.ResumeTiming();
    delete form;
  }
}
BENCHMARK(BM_FreeFormOnly)->Unit(benchmark::kMillisecond);

void BM_WriteForm(benchmark::State& state) {
  const std::string text = ReadFile(FormFile());
  TBenchForm form(nullptr);
  TFormStreamer::ReadComponentFromText(text, form);
  for (auto _ : state) {
    const std::string written = TFormStreamer::WriteComponentToText(form);
    benchmark::DoNotOptimize(written.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WriteForm)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perCall;     // nanoseconds, real time
  std::map<std::string, double> cpuPerCall;  // nanoseconds, processor time
  // The best of the repetitions of each benchmark: other work on the
  // machine only ever adds time, to the baseline and the form alike.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.iterations > 0 && r.run_type == Run::RT_Iteration) {
        Keep(perCall, r.run_name.function_name, r.GetAdjustedRealTime() * 1e6);
        Keep(cpuPerCall, r.run_name.function_name, r.GetAdjustedCPUTime() * 1e6);
      }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  static void Keep(std::map<std::string, double>& best, const std::string& name, double t) {
    const auto it = best.find(name);
    if (it == best.end() || t < it->second) best[name] = t;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // glibc moves its mmap and trim thresholds as large blocks are freed, so
  // the speed of the baseline's megabyte buffers (page faults or not)
  // depended on what the form code had freed before it. Fixed thresholds
  // keep both measurements independent of that history.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto base = reporter.perCall.find("BM_ReadBytesAndSplitLines");
  const auto form = reporter.perCall.find("BM_ReadAndWriteForm");
  if (base != reporter.perCall.end() && form != reporter.perCall.end() && base->second > 0) {
    const double mb = static_cast<double>(std::filesystem::file_size(FormFile())) / (1024.0 * 1024.0);
    std::printf("file: %.2f MB\n", mb);
    std::printf("read and write the form: %.1f MB/s; read bytes and split lines: %.1f MB/s\n",
                mb / (form->second * 1e-9), mb / (base->second * 1e-9));
    std::printf("ratio read+write/read+split (best of the repetitions): %.2f (target <= 5)\n",
                form->second / base->second);
    // Processor time, less disturbed by other work on the machine.
    const double cpuBase = reporter.cpuPerCall["BM_ReadBytesAndSplitLines"];
    const double cpuForm = reporter.cpuPerCall["BM_ReadAndWriteForm"];
    if (cpuBase > 0) std::printf("ratio in processor time: %.2f\n", cpuForm / cpuBase);
  }
  benchmark::Shutdown();
  return 0;
}
