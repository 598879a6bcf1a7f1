// links: rtl
// FormatFloat calls per second, against copying the input (mask) string.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/rtl/FormatFloat.h"

namespace {

// Masks feed BM_CopyInput and BM_FormatFloatMixedMasks; values feed every FormatFloat and
// FloatToStr run.
struct Input {
  String mask;
  double value;
};

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = {
      {u"#,##0.00 €", 1234.5},      {u"0.00", 3.14159},           {u"#,##0.00;(#,##0.00);'-'", -98765.4321},
      {u"0.000", 0.0005},           {u"#,##0", 1234567890.0},     {u"0.00E+00", 6.02214076e23},
      {u"#,##0.00 €", 0.0},         {u"0.##", 12.5},
  };
  return inputs;
}

void BM_CopyInput(benchmark::State& state) {
  const auto& in = Inputs();
  size_t i = 0;
  for (auto _ : state) {
    // The baseline copies the mask string, nothing more; the ratios printed by main are to this
    // time.
    String copy = in[i++ % in.size()].mask;
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyInput);

// A report formats a column of amounts with one mask.
void BM_FormatFloat(benchmark::State& state) {
  const auto& in = Inputs();
  // Built once outside the timed loop, so only the formatting is measured.
  const TFormatSettings es = TFormatSettings::Spanish();
  // Sections for positive, negative and zero values, split by semicolons.
  const String mask = u"#,##0.00 €;-#,##0.00 €;0.00 €";
  size_t i = 0;
  for (auto _ : state) {
    String out = FormatFloat(mask, in[i++ % in.size()].value, es);
    benchmark::DoNotOptimize(out);
  }
  // Counts one item per call.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFloat);

// Every call with another mask.
void BM_FormatFloatMixedMasks(benchmark::State& state) {
  const auto& in = Inputs();
  const TFormatSettings es = TFormatSettings::Spanish();
  size_t i = 0;
  for (auto _ : state) {
    // Unlike BM_FormatFloat, the mask changes with each call, cycling through all eight.
    const Input& x = in[i++ % in.size()];
    String out = FormatFloat(x.mask, x.value, es);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFloatMixedMasks);

void BM_FloatToStr(benchmark::State& state) {
  const auto& in = Inputs();
  const TFormatSettings es = TFormatSettings::Spanish();
  size_t i = 0;
  for (auto _ : state) {
    // No mask at all: the plain conversion, as a reference for the masked ones.
    String out = FloatToStr(in[i++ % in.size()].value, es);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToStr);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Each ratio is to the same copy baseline, BM_CopyInput.
  for (const char* name : {"BM_FormatFloat", "BM_FormatFloatMixedMasks", "BM_FloatToStr"})
    PrintRatioToCopy(reporter, name + 3, name);
  benchmark::Shutdown();
  return 0;
}
