/*
 * Measures the database work alone through the client library's ISC calls. It builds a parameter
 * block, attaches, and starts a read-only transaction. It then prepares the statement from the
 * file, binds one buffer per output column, executes and counts fetched rows. Finally it frees the
 * statement, commits and detaches. Every call reports into the one status array, which Failed
 * checks right after it.
 */
#include "bench/labels_pdf/EngineAlone.h"

#include <ibase.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

namespace {

// A status vector holds an error when element 0 is 1 and element 1 is nonzero. fb_interpret then
// walks it message by message, advancing p, printing each to standard error.
bool Failed(const ISC_STATUS* status) {
  if (status[0] != 1 || status[1] == 0) return false;
  const ISC_STATUS* p = status;
  char line[512];
  while (fb_interpret(line, sizeof line, &p) > 0) std::fprintf(stderr, "%s\n", line);
  return true;
}

// Each parameter item is a tag byte, a one-byte length and the value bytes.
void AddText(std::string& block, char item, const char* text) {
  const std::string value = text;
  block += item;
  block += static_cast<char>(value.size());
  block += value;
}

}  // namespace

int RunEngineAlone(int argc, char** argv) {
  // argv[2] is the database and argv[3] the statement file.
  if (argc != 4) return 2;
  const std::string sql = ReadFile(argv[3]);
  std::string dpb(1, static_cast<char>(isc_dpb_version1));
  AddText(dpb, isc_dpb_lc_ctype, "WIN1252");
  if (const char* user = std::getenv("PELLUCOR_DB_USER")) AddText(dpb, isc_dpb_user_name, user);
  if (const char* password = std::getenv("PELLUCOR_DB_PASSWORD")) AddText(dpb, isc_dpb_password, password);
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  isc_stmt_handle stmt = 0;
  // The comma operator makes the call, then tests the status it filled.
  if (isc_attach_database(status, 0, argv[2], &db, static_cast<short>(dpb.size()), dpb.data()),
      Failed(status))
    return 1;
  // Read only, read committed with record versions, and no waiting on locks.
  static char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait,
                       isc_tpb_read};
  // Room for up to 200 output columns; the prepare sets sqld to the statement's column count.
  const std::unique_ptr<XSQLDA, decltype(&std::free)> out(
      static_cast<XSQLDA*>(std::malloc(XSQLDA_LENGTH(200))), &std::free);
  out->version = SQLDA_VERSION1;
  out->sqln = 200;
  if (isc_start_transaction(status, &tr, 1, &db, sizeof tpb, tpb), Failed(status)) return 1;
  if (isc_dsql_allocate_statement(status, &db, &stmt), Failed(status)) return 1;
  if (isc_dsql_prepare(status, &tr, &stmt, 0, sql.c_str(), 3, out.get()), Failed(status)) return 1;
  std::vector<std::vector<char>> data(static_cast<std::size_t>(out->sqld));
  std::vector<short> nulls(static_cast<std::size_t>(out->sqld));
  for (int i = 0; i < out->sqld; ++i) {
    // Each buffer is sqllen plus two bytes, room for a VARCHAR's length prefix. sqlind points at
    // the column's null flag, which each fetch sets.
    data[static_cast<std::size_t>(i)].resize(static_cast<std::size_t>(out->sqlvar[i].sqllen) + 2);
    out->sqlvar[i].sqldata = data[static_cast<std::size_t>(i)].data();
    out->sqlvar[i].sqlind = &nulls[static_cast<std::size_t>(i)];
  }
  if (isc_dsql_execute(status, &tr, &stmt, 1, nullptr), Failed(status)) return 1;
  long rows = 0;
  while (isc_dsql_fetch(status, &stmt, 1, out.get()) == 0) ++rows;
  if (Failed(status)) return 1;
  isc_dsql_free_statement(status, &stmt, DSQL_drop);
  isc_commit_transaction(status, &tr);
  isc_detach_database(status, &db);
  std::printf("%ld rows\n", rows);
  // Only the detach's status is checked here, and a statement that returned no rows also gives 1.
  return Failed(status) || rows == 0 ? 1 : 0;
}
