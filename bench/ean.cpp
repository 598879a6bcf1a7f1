// links: common rtl
// EncodeEANBarcode calls per second, against copying the input string.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/Uutilidades.h"

namespace {

const std::vector<AnsiString>& Inputs() {
  static const std::vector<AnsiString> inputs = {
      "5901234123457", "8412345678905", "036000291452", "96385074", "4006381333931",
      "8480000123458", "12345",         "59012341234x", "0000000000000", "7501031311309",
  };
  return inputs;
}

void BM_CopyInput(benchmark::State& state) {
  const auto& in = Inputs();
  size_t i = 0;
  for (auto _ : state) {
    AnsiString copy = in[i++ % in.size()];
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyInput);

void BM_EncodeEANBarcode(benchmark::State& state) {
  const auto& in = Inputs();
  size_t i = 0;
  for (auto _ : state) {
    AnsiString out = EncodeEANBarcode(in[i++ % in.size()]);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeEANBarcode);

// Remembers the time per call of every run, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perCall;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.iterations > 0) perCall[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto base = reporter.perCall.find("BM_CopyInput");
  const auto ean = reporter.perCall.find("BM_EncodeEANBarcode");
  if (base != reporter.perCall.end() && ean != reporter.perCall.end() && base->second > 0) {
    std::printf("calls per second EncodeEANBarcode: %.0f, copy of the input: %.0f\n", 1e9 / ean->second,
                1e9 / base->second);
    std::printf("ratio EncodeEANBarcode/copy: %.2f\n", ean->second / base->second);
  }
  benchmark::Shutdown();
  return 0;
}
