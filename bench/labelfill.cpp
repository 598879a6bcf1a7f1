// links: labelfill hostdb
// The article fill of 100,000 label records from a host statement of 100,000
// rows, against a plain fetch of the same statement through the same client
// library, in the same run. The three measurements take turns, round after
// round (in the opposite order every other round), after a round that warms
// the database's cache; each round gives the ratios of the fill's and the
// host query's times to the plain fetch's, and the medians of those ratios
// are the figures, since the rounds of a shared machine differ more than the
// runs within a round.

#include <benchmark/benchmark.h>
#include <ibase.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "labels/EtiquetasLIB.h"
#include "platform/classes/TStrings.h"
#include "platform/data/TIBDatabase.h"
#include "platform/data/TIBQuery.h"
#include "platform/data/TIBTransaction.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/rtl/CodePage.h"
#include "tools/makehostdb/HostDbMaker.h"

namespace {

constexpr int kRows = 100000;

struct Sample {
  Sample() {
    char pattern[] = "/tmp/pellucor-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
    folder = pattern;
    path = folder + "/host.fdb";
    HostDbOptions options;
    options.articles = 22000;  // about 5.6 article, variant and warehouse rows each
    MakeHostDatabase(path, options);
    statement = HostOneLabelPerRowStatement(kRows);
  }
  ~Sample() { std::filesystem::remove_all(folder); }
  std::string folder;
  std::string path;
  std::string statement;
};

Sample& TheSample() {
  static Sample sample;
  return sample;
}

void Check(const ISC_STATUS* status) {
  if (status[0] == 1 && status[1] != 0) {
    char line[512];
    const ISC_STATUS* p = status;
    std::string message;
    while (fb_interpret(line, sizeof line, &p) > 0) message += std::string(line) + "\n";
    throw std::runtime_error(message);
  }
}

// The baseline: the statement prepared, run and fetched row by row into the
// client library's buffers, nothing else.
void BM_PlainFetch(benchmark::State& state) {
  Sample& s = TheSample();
  std::string dpb;
  dpb += static_cast<char>(isc_dpb_version1);
  dpb += static_cast<char>(isc_dpb_lc_ctype);
  dpb += static_cast<char>(7);
  dpb += "WIN1252";
  ISC_STATUS_ARRAY st{};
  isc_db_handle db = 0;
  isc_attach_database(st, 0, s.path.c_str(), &db, static_cast<short>(dpb.size()), dpb.data());
  Check(st);
  long long rows = 0;
  for (auto _ : state) {
    isc_tr_handle tr = 0;
    static const char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
    isc_start_transaction(st, &tr, 1, &db, static_cast<unsigned short>(sizeof tpb), tpb);
    Check(st);
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, &db, &stmt);
    Check(st);
    XSQLDA* out = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(1)));
    out->version = SQLDA_VERSION1;
    out->sqln = 1;
    isc_dsql_prepare(st, &tr, &stmt, 0, s.statement.c_str(), 3, out);
    Check(st);
    const int n = out->sqld;
    std::free(out);
    out = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    out->version = SQLDA_VERSION1;
    out->sqln = static_cast<ISC_SHORT>(n);
    isc_dsql_describe(st, &stmt, 1, out);
    Check(st);
    std::vector<std::vector<char>> buffers(static_cast<std::size_t>(n));
    std::vector<short> nulls(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      buffers[static_cast<std::size_t>(i)].resize(static_cast<std::size_t>(out->sqlvar[i].sqllen) + 8);
      out->sqlvar[i].sqldata = buffers[static_cast<std::size_t>(i)].data();
      out->sqlvar[i].sqlind = &nulls[static_cast<std::size_t>(i)];
      out->sqlvar[i].sqltype = static_cast<ISC_SHORT>(out->sqlvar[i].sqltype | 1);
    }
    isc_dsql_execute(st, &tr, &stmt, 1, nullptr);
    Check(st);
    rows = 0;
    while (isc_dsql_fetch(st, &stmt, 1, out) == 0) ++rows;
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    std::free(out);
    isc_commit_transaction(st, &tr);
    benchmark::DoNotOptimize(rows);
  }
  isc_detach_database(st, &db);
  state.counters["rows"] = static_cast<double>(rows);
}

// The label window's road: the host statement opened in its query, then the article fill.
void BM_ArticleFill(benchmark::State& state) {
  Sample& s = TheSample();
  TIBDatabase db(nullptr);
  db.SetDatabaseName(Utf8ToUnicode(s.path));
  db.SetLoginPrompt(false);
  TIBTransaction tr(nullptr);
  tr.SetDefaultDatabase(&db);
  for (const char16_t* p : {u"read_committed", u"rec_version", u"nowait"}) tr.Params()->Add(p);
  db.SetDefaultTransaction(&tr);
  db.Open();
  long long records = 0;
  for (auto _ : state) {
    auto query = std::make_unique<TIBQuery>(nullptr);
    query->SetDatabase(&db);
    query->SetTransaction(&tr);
    query->SQL()->Add(AnsiString::FromBytes(s.statement));
    query->Open();
    auto memdata = std::make_unique<TJvMemoryData>(nullptr);
    memdata->SetName(u"Memdata");
    FillArticleLabelData(memdata.get(), query.get());
    records = memdata->RecordCount();
    benchmark::DoNotOptimize(records);
    // Freeing the label data and the host's rows afterwards is not the fill.
    state.PauseTiming();
    memdata.reset();
    query.reset();
    tr.Commit();
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(records);
}

// The host query alone: every row fetched into the data set's records.
void BM_QueryFetch(benchmark::State& state) {
  Sample& s = TheSample();
  TIBDatabase db(nullptr);
  db.SetDatabaseName(Utf8ToUnicode(s.path));
  TIBTransaction tr(nullptr);
  tr.SetDefaultDatabase(&db);
  db.SetDefaultTransaction(&tr);
  db.Open();
  long long rows = 0;
  for (auto _ : state) {
    auto query = std::make_unique<TIBQuery>(nullptr);
    query->SetDatabase(&db);
    query->SQL()->Add(AnsiString::FromBytes(s.statement));
    query->Open();
    rows = query->RecordCount();
    state.PauseTiming();
    query.reset();
    tr.Commit();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
}

constexpr int kRounds = 9;

std::string RunName(const char* measurement, int round) {
  // Round 0 warms the cache and counts for nothing.
  return std::string(round == 0 ? "Warmup/" : "") + measurement + "/round:" + std::to_string(round) + "/";
}

void Register() {
  struct Measurement {
    const char* name;
    void (*run)(benchmark::State&);
  };
  const Measurement measurements[] = {
      {"BM_PlainFetch", BM_PlainFetch}, {"BM_QueryFetch", BM_QueryFetch}, {"BM_ArticleFill", BM_ArticleFill}};
  for (int round = 0; round <= kRounds; ++round) {
    for (int i = 0; i < 3; ++i) {
      const Measurement& m = measurements[round % 2 ? i : 2 - i];
      const std::string name = RunName(m.name, round);
      benchmark::RegisterBenchmark(name.substr(0, name.size() - 1).c_str(), m.run)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheSample();
  Register();
  TimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::vector<double> fillRatios;
  std::vector<double> queryRatios;
  for (int round = 1; round <= kRounds; ++round) {
    const double fetch = reporter.TimeOf(RunName("BM_PlainFetch", round));
    const double fill = reporter.TimeOf(RunName("BM_ArticleFill", round));
    const double query = reporter.TimeOf(RunName("BM_QueryFetch", round));
    if (fetch > 0 && fill > 0) fillRatios.push_back(fill / fetch);
    if (fetch > 0 && query > 0) queryRatios.push_back(query / fetch);
  }
  if (!fillRatios.empty() && !queryRatios.empty()) {
    std::printf("medians of %zu rounds: plain fetch %.0f ms, host query's fetch %.0f ms, article fill %.0f ms\n",
                fillRatios.size(), reporter.MedianOf("BM_PlainFetch/"), reporter.MedianOf("BM_QueryFetch/"),
                reporter.MedianOf("BM_ArticleFill/"));
    std::printf("ratio host query's fetch / plain fetch = %.2f (median of the rounds' ratios)\n",
                Median(queryRatios));
    std::printf("ratio article fill / plain fetch = %.2f (median of the rounds' ratios; target <= 1.5)\n",
                Median(fillRatios));
  }
  benchmark::Shutdown();
  return 0;
}
