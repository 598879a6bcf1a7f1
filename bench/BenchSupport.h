#pragma once
// What the benchmark programs share: a console reporter that keeps the time
// of each run, so that main can print ratios to a baseline measured in the
// same run, the usual "calls per second / ratio" lines, and whole files read
// and written as bytes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// 0 for no values.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

class TimeKeepingReporter : public benchmark::ConsoleReporter {
 public:
  // Real time per iteration by run name, in each benchmark's own time unit.
  std::map<std::string, double> times;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.iterations > 0 && !r.error_occurred) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  // The time of the run of that exact name; 0 when it did not run.
  double Time(const std::string& name) const {
    const auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
  }
  // The median time of the runs whose names begin with `prefix`, for
  // benchmarks registered once per round so that their rounds interleave; 0
  // when none ran.
  double MedianOf(const std::string& prefix) const {
    std::vector<double> runs;
    for (const auto& [name, t] : times)
      if (name.rfind(prefix, 0) == 0) runs.push_back(t);
    return Median(runs);
  }
  // The time of the first run whose name begins with `prefix` (the name
  // without its arguments and options); 0 when none ran.
  double TimeOf(const std::string& prefix) const {
    for (const auto& [name, t] : times)
      if (name.rfind(prefix, 0) == 0) return t;
    return 0.0;
  }
};

// For benchmarks timed in nanoseconds against copying their input: prints
// the calls per second of `name` and of the copy, then their ratio.
inline void PrintRatioToCopy(const TimeKeepingReporter& reporter, const char* label, const char* name,
                             const char* copyName = "BM_CopyInput") {
  const double t = reporter.Time(name), base = reporter.Time(copyName);
  if (t <= 0 || base <= 0) return;
  std::printf("calls per second %s: %.0f, copy of the input: %.0f\n", label, 1e9 / t, 1e9 / base);
  std::printf("ratio %s/copy: %.2f\n", label, t / base);
}
