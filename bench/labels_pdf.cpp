// links: hostdb common report rtl Qt6::Gui
// Article labels to PDF as a host makes them, whole processes timed from
// start to exit, in one run, the ways interleaved in rounds:
//   embedded  tools/pellucorhost on a database file (a bare path: the
//             embedded engine in the process), as the host loads
//             libPellucor.so and calls ExecuteEtiquetas;
//   server    the same on the same data through a Firebird server on
//             localhost ("localhost/PORT:path"), one the benchmark starts as
//             the tests start theirs (tests/support/FirebirdServer.h);
//   floor     this program with --floor: the same labels drawn straight with
//             Qt's PDF writer and nothing else (bench/labels_pdf/Floor.h);
//   glabels   glabels-3-batch on bench/labels_pdf/articulos-3x8.glabels and
//             the CSV of the same records, at 2,400 labels;
//   engine, engine-srv  this program with --engine on 24 labels, embedded
//             and through the server: the window's database work alone
//             (bench/labels_pdf/EngineAlone.h), what the fixed cost cannot
//             go below.
// The host prints as a user does: "&Imprimir" on the format
// tools/pellucorhost/formats/EtqArt_Articulos 70x37.dfm, the start cell row 1,
// column 1, the PDF printer. For the fixed cost it shows the label window on
// a handful of labels (one sheet, 24) and closes it.
// Figures, each a median over the rounds of the ratio within the round:
//   fixed cost      the window on 24 labels / the floor's whole process on 24;
//   cost per label  (time at 24,000 - time at 2,400) / 21,600, over the floor's;
//   whole print     time at 2,400 over the floor's;
//   24,000 / 2,400  the project's time at 24,000 over its time at 2,400.
// Then every PDF is read back (bench/labels_pdf/SheetCheck.h). Rounds:
// LABELS_PDF_RUNS (default 5), after one that is not counted;
// LABELS_PDF_KEEP keeps the work folder. Run it
// under taskset to pin it: the programs it starts inherit the cores.

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/labels_pdf/ArticleRecords.h"
#include "bench/labels_pdf/EngineAlone.h"
#include "bench/labels_pdf/Floor.h"
#include "bench/labels_pdf/LabelSheet.h"
#include "bench/labels_pdf/SheetCheck.h"
#include "platform/data/FbScriptSession.h"
#include "tests/support/FirebirdServer.h"
#include "tools/makehostdb/HostDbMaker.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using label_sheet::kColumns;
using label_sheet::kPerPage;
using label_sheet::kRows;
constexpr int kFew = kPerPage, kSmall = 2400, kLarge = 24000;
const fs::path kSource = PROJECT_SOURCE_DIR;
const fs::path kFormat = kSource / "tools" / "pellucorhost" / "formats" / "EtqArt_Articulos 70x37.dfm";
const fs::path kTemplate = kSource / "bench" / "labels_pdf" / "articulos-3x8.glabels";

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

// The machine's load averages over 1, 5 and 15 minutes.
std::string Load() {
  std::string text = ReadFile("/proc/loadavg");
  const std::size_t third = text.find(' ', text.find(' ', text.find(' ') + 1) + 1);
  return third == std::string::npos ? text : text.substr(0, third);
}

// The cores this process may run on, as taskset writes them ("0-1", "0-7").
std::string Cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return "?";
  std::string list;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (!CPU_ISSET(c, &set) || (c > 0 && CPU_ISSET(c - 1, &set))) continue;
    int last = c;
    while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set)) ++last;
    if (!list.empty()) list += ',';
    list += std::to_string(c);
    if (last > c) list += '-' + std::to_string(last);
  }
  return list + " (" + std::to_string(CPU_COUNT(&set)) + " of " +
         std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + ")";
}

// One size of the benchmark: the records as a CSV and as a database (one
// file for the embedded engine, a copy for the server, which must not share
// a file with another engine), a labels folder, and the ways of making their PDF.
struct Sheets {
  int labels = 0;
  fs::path dir, csv;
  std::vector<ArticleRecord> records;

  // `user`: the server's user of the label library.
  Sheets(const fs::path& work, int n, const std::string& user)
      : labels(n), dir(work / std::to_string(n)), csv(dir / "articulos.csv"), records(MakeArticleRecords(n)) {
    const fs::path folder = dir / "machine" / "Bench" / "Etiquetas";
    fs::create_directories(folder);
    WriteArticleCsv(csv, records);
    fs::copy_file(kTemplate, dir / kTemplate.filename());
    // gLabels fills a sheet row by row, the engine column by column: the
    // statement orders the records so that both print the same sheet.
    std::vector<HostArticle> articles;
    for (size_t i = 0; i < records.size(); ++i) {
      const size_t slot = i % kPerPage, place = i - slot + (slot % kColumns) * kRows + slot / kColumns;
      char reference[16];
      std::snprintf(reference, sizeof reference, "%09zu", place);
      const ArticleRecord& r = records[i];
      articles.push_back(HostArticle{r.codigo, r.nombre, reference, PriceValue(r.precio), r.ean});
    }
    MakeArticleDatabase((dir / "host.fdb").string(), articles);
    fs::copy_file(dir / "host.fdb", dir / "server.fdb");
    // The server checks what its user may read.
    FbScriptSession((dir / "server.fdb").string())
        .Run(
            "execute block as declare t varchar(63); begin for select trim(rdb$relation_name) from "
            "rdb$relations where coalesce(rdb$system_flag, 0) = 0 into :t do execute statement "
            "'grant select on ' || t || ' to " +
            user + "'; end");
    std::ofstream(dir / "host.sql") << HostOneLabelPerRowStatement(n, "a.referencia");
    fs::copy_file(kFormat, folder / kFormat.filename());
    std::ofstream(folder / "etiquetas.ini", std::ios::binary)
        << "[EtiquetasArt]\r\nArticulos 70x37=EtqArt_Articulos 70x37.dfm\r\n\r\n[defaults]\r\n"
           "EtiquetaArt=Articulos 70x37\r\n\r\n[general]\r\nimpresora=PDF (Pellucor)\r\n";
  }

  // The PDF that the project's last run of that way wrote.
  fs::path ProjectPdf(const std::string& way) const {
    std::error_code ec;
    fs::path pdf = dir / "pdf-";
    pdf += way;
    for (const auto& e : fs::directory_iterator(pdf, ec)) return e.path();
    return {};
  }

  // The host on `database`; prints unless the window is only to be shown and closed.
  double Project(const fs::path& host, const std::string& way, const std::string& database,
                 const std::map<std::string, std::string>& login, bool print) const {
    fs::path pdf = dir / "pdf-";
    pdf += way;
    fs::remove_all(pdf);
    std::vector<std::string> args = {host.string(), "--sub-folder", "\\Bench"};
    if (print)
      args.insert(args.end(), {"--print", "1", "1"});
    else
      args.push_back("--close-when-shown");
    args.insert(args.end(), {database, "0", std::string(1, '@').append((dir / "host.sql").string())});
    std::map<std::string, std::string> env = {{"QT_QPA_PLATFORM", "offscreen"},
                                              {"LC_ALL", "es_ES.UTF-8"},
                                              {"HOME", (dir / "home").string()},
                                              {"XDG_RUNTIME_DIR", (dir / "runtime").string()},
                                              {"PELLUCOR_APPDATA", (dir / "user").string()},
                                              {"PELLUCOR_COMMON_APPDATA", (dir / "machine").string()},
                                              {"PELLUCOR_DOCUMENTS", (dir / "documents").string()},
                                              {"PELLUCOR_DB_CONFIG", (dir / "no-database.ini").string()},
                                              {"PELLUCOR_PDF_DIR", pdf.string()}};
    env.insert(login.begin(), login.end());
    return Run(args, env, dir, dir / (way + ".log"));
  }
  // `names`: the folder of the ICU names the library registers (PrepareEmbeddedEngine), for the same engine
  // start.
  double Engine(const fs::path& self, const std::string& way, const std::string& database,
                std::map<std::string, std::string> env, const fs::path& names) const {
    if (fs::exists(names)) env["LD_LIBRARY_PATH"] = names.string();
    return Run({self.string(), "--engine", database, (dir / "host.sql").string()}, env, dir,
               dir / (way + ".log"));
  }
  double Floor(const fs::path& self) const {
    return Run({self.string(), "--floor", csv.string(), (dir / "floor.pdf").string()},
               {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", (dir / "runtime").string()}}, dir,
               dir / "floor.log");
  }
  double Glabels() const {
    return Run({"glabels-3-batch", "-o", "glabels.pdf", kTemplate.filename().string()}, {}, dir,
               dir / "glabels.log");
  }
};

// Times of each way and size, round by round.
class Rounds {
 public:
  void Add(const std::string& way, int labels, double seconds) { times_[{way, labels}].push_back(seconds); }
  const std::vector<double>& Times(const std::string& way, int labels) { return times_[{way, labels}]; }
  bool Has(const std::string& way, int labels) const { return times_.count({way, labels}) > 0; }

  void Print() const {
    std::printf("%-10s %7s %9s  %s\n", "way", "labels", "median s", "runs (s)");
    for (const auto& [key, v] : times_) {
      std::string runs;
      for (double t : v) {
        char text[16];
        std::snprintf(text, sizeof text, "%.3f ", t);
        runs += text;
      }
      std::printf("%-10s %7d %9.3f  %s\n", key.first.c_str(), key.second, Median(v), runs.c_str());
    }
  }

  // The median, lowest and highest over the rounds of `figure(round)`.
  struct Spread {
    double median = 0, low = 0, high = 0;
  };
  Spread Over(const std::function<double(std::size_t)>& figure, std::size_t rounds) const {
    std::vector<double> v;
    for (std::size_t r = 0; r < rounds; ++r) v.push_back(figure(r));
    if (v.empty()) return {};
    return {Median(v), *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
  }

 private:
  std::map<std::pair<std::string, int>, std::vector<double>> times_;
};

// "ratio <what>: <median> (rounds <low>-<high>; target <= <target>: within|over)"
void PrintRatio(const char* what, Rounds::Spread s, double target = 0) {
  std::printf("ratio %s: %.2f (rounds %.2f-%.2f", what, s.median, s.low, s.high);
  if (target > 0) std::printf("; target <= %.3g: %s", target, s.median <= target ? "within" : "over");
  std::printf(")\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--floor") return RunFloor(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--engine") return RunEngineAlone(argc, argv);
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

  std::printf("labels_pdf: %d rounds on cores %s, load %s at the start\n", runs, Cores().c_str(),
              Load().c_str());
  std::fflush(stdout);
  const std::string user = "BENCH", password = "bench-" + std::to_string(std::random_device{}());
  std::vector<std::unique_ptr<Sheets>> sizes;
  for (int n : {kFew, kSmall, kLarge}) sizes.push_back(std::make_unique<Sheets>(work, n, user));
  std::unique_ptr<FirebirdServer> server;
  if (const std::string why = FirebirdServer::Unavailable(); why.empty())
    server = std::make_unique<FirebirdServer>(FirebirdServer::Users{{user, password}});
  else
    std::printf("%s: no figures through a server\n", why.c_str());
  const std::map<std::string, std::string> login = {{"PELLUCOR_DB_USER", user},
                                                    {"PELLUCOR_DB_PASSWORD", password}};

  Rounds rounds;
  bool ok = true;
  int round = -1;
  const auto add = [&](const std::string& way, int labels, double t) {
    ok = ok && t > 0;
    if (round >= 0) rounds.Add(way, labels, t);
  };
  // Round -1 warms the caches (files, fonts, the server's pages) and is not counted.
  for (; round < runs; ++round) {
    for (const auto& s : sizes) {
      const bool print = s->labels != kFew;
      add("embedded", s->labels, s->Project(host, "embedded", (s->dir / "host.fdb").string(), {}, print));
      if (server)
        add("server", s->labels,
            s->Project(host, "server", server->DatabaseName(s->dir / "server.fdb"), login, print));
      add("floor", s->labels, s->Floor(self));
      if (glabels && s->labels == kSmall) add("glabels", s->labels, s->Glabels());
      if (s->labels == kFew) {
        const fs::path names = host.parent_path() / "pellucor-icu";
        add("engine", s->labels, s->Engine(self, "engine", (s->dir / "host.fdb").string(), {}, names));
        if (server)
          add("engine-srv", s->labels,
              s->Engine(self, "engine-srv", server->DatabaseName(s->dir / "server.fdb"), login, names));
      }
    }
  }
  if (!ok) std::printf("a run failed: see the logs in %s\n", work.c_str());
  std::printf("labels_pdf: load %s at the end\n", Load().c_str());
  rounds.Print();

  // Each figure is the ratio within one round; the median and range over the rounds.
  const auto r = static_cast<std::size_t>(runs);
  const auto at = [&](const char* way, int labels) {
    return [&rounds, way, labels](std::size_t i) { return rounds.Times(way, labels).at(i); };
  };
  const auto perLabel = [&](const char* way) {
    return [&rounds, way](std::size_t i) {
      return (rounds.Times(way, kLarge).at(i) - rounds.Times(way, kSmall).at(i)) / (kLarge - kSmall);
    };
  };
  const auto ratio = [](auto a, auto b) { return [a, b](std::size_t i) { return a(i) / b(i); }; };
  PrintRatio("fixed cost, embedded (window on 24 labels) / floor (24 labels)",
             rounds.Over(ratio(at("embedded", kFew), at("floor", kFew)), r), 1.5);
  PrintRatio("cost per label, embedded / floor",
             rounds.Over(ratio(perLabel("embedded"), perLabel("floor")), r), 1.2);
  if (server) {
    PrintRatio("whole print through the server at 2,400 / floor at 2,400",
               rounds.Over(ratio(at("server", kSmall), at("floor", kSmall)), r), 1.5);
    PrintRatio("fixed cost, server (window on 24 labels) / floor (24 labels)",
               rounds.Over(ratio(at("server", kFew), at("floor", kFew)), r));
    PrintRatio("cost per label, server / floor",
               rounds.Over(ratio(perLabel("server"), perLabel("floor")), r));
  }
  PrintRatio("the engine alone on 24 labels, embedded / floor (24 labels)",
             rounds.Over(ratio(at("engine", kFew), at("floor", kFew)), r));
  if (server)
    PrintRatio("the engine alone on 24 labels, server / floor (24 labels)",
               rounds.Over(ratio(at("engine-srv", kFew), at("floor", kFew)), r));
  PrintRatio("time 24,000 / time 2,400, embedded",
             rounds.Over(ratio(at("embedded", kLarge), at("embedded", kSmall)), r), 10.5);
  PrintRatio("whole print embedded at 2,400 / floor at 2,400",
             rounds.Over(ratio(at("embedded", kSmall), at("floor", kSmall)), r));
  if (glabels)
    PrintRatio("time glabels / embedded at 2,400 (throughput to gLabels')",
               rounds.Over(ratio(at("glabels", kSmall), at("embedded", kSmall)), r));
  std::fflush(stdout);

  for (const auto& s : sizes) {
    if (s->labels == kFew) continue;
    const std::string n = std::to_string(s->labels);
    ok = CheckLabelSheets("embedded " + n, s->ProjectPdf("embedded"), s->records) && ok;
    if (server) ok = CheckLabelSheets("server " + n, s->ProjectPdf("server"), s->records) && ok;
    if (glabels && s->labels == kSmall)
      ok = CheckLabelSheets("glabels " + n, s->dir / "glabels.pdf", s->records) && ok;
  }
  server.reset();
  std::error_code ec;
  if (std::getenv("LABELS_PDF_KEEP") == nullptr && ok) fs::remove_all(work, ec);
  return ok ? 0 : 1;
}
