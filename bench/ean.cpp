// links: common rtl
// EncodeEANBarcode calls per second, against copying the input string.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "common/Uutilidades.h"

namespace {

// Built once on first use; the ten inputs differ in length (13, 12, 8 and 5 characters) and one
// ends in a letter, so the timing covers more than one shape of input.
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
    // Cycles through the inputs: iteration 10 takes input 0 again.
    AnsiString copy = in[i++ % in.size()];
    benchmark::DoNotOptimize(copy);
  }
  // Lets the console show items per second.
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Prints nothing when either run is missing, as when a filter skips one.
  PrintRatioToCopy(reporter, "EncodeEANBarcode", "BM_EncodeEANBarcode");
  benchmark::Shutdown();
  return 0;
}
