#include "tests/support/FirebirdTestDb.h"

#include <ibase.h>

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/CodePage.h"

namespace {

std::string StatusText(const ISC_STATUS* status) {
  std::string message;
  const ISC_STATUS* p = status;
  char line[1024];
  while (fb_interpret(line, sizeof line, &p) > 0) {
    if (!message.empty()) message += '\n';
    message += line;
  }
  return message;
}

void Check(const ISC_STATUS* status, const std::string& what) {
  if (status[0] == 1 && status[1] != 0) throw std::runtime_error(what + ": " + StatusText(status));
}

std::string Ansi(const std::string& utf8) { return AnsiString(utf8.c_str()).Bytes(); }

// A connection of the helper's own, ended on scope exit.
class Connection {
 public:
  explicit Connection(const std::string& path) {
    std::string dpb;
    dpb += static_cast<char>(isc_dpb_version1);
    auto add = [&dpb](char item, const std::string& value) {
      dpb += item;
      dpb += static_cast<char>(value.size());
      dpb += value;
    };
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_lc_ctype, "WIN1252");
    dpb += static_cast<char>(isc_dpb_utf8_filename);
    dpb += static_cast<char>(0);
    ISC_STATUS_ARRAY status{};
    isc_attach_database(status, 0, path.c_str(), &db_, static_cast<short>(dpb.size()), dpb.data());
    Check(status, "attaching " + path);
  }
  ~Connection() {
    ISC_STATUS_ARRAY status{};
    if (tr_) isc_rollback_transaction(status, &tr_);
    if (db_) isc_detach_database(status, &db_);
  }
  void Start() {
    ISC_STATUS_ARRAY status{};
    static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
    isc_start_transaction(status, &tr_, 1, &db_, static_cast<unsigned short>(sizeof tpb), tpb);
    Check(status, "starting a transaction");
  }
  void Commit() {
    ISC_STATUS_ARRAY status{};
    isc_commit_transaction(status, &tr_);
    Check(status, "committing");
  }
  void Run(const std::string& utf8Sql) {
    const std::string sql = Ansi(utf8Sql);
    ISC_STATUS_ARRAY status{};
    isc_dsql_execute_immediate(status, &db_, &tr_, 0, sql.c_str(), 3, nullptr);
    Check(status, "running \"" + utf8Sql.substr(0, 200) + "\"");
  }

 private:
  isc_db_handle db_ = 0;
  isc_tr_handle tr_ = 0;
};

}  // namespace

FirebirdTestDb::FirebirdTestDb(const std::vector<std::string>& statements, const std::string& fileName)
    : path_(dir_.Path() / fileName) {
  // The client library loads the embedded engine and its helpers as plugins
  // and unloads them again from a timer; the leak check at exit then meets
  // thread-local storage of libraries that are gone. Keep them loaded.
  static const bool pinned = [] {
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/firebird/3.0/plugins",
                            "/usr/lib/x86_64-linux-gnu/firebird/3.0/intl"}) {
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".so") dlopen(entry.path().c_str(), RTLD_NOW | RTLD_NODELETE);
    }
    return true;
  }();
  (void)pinned;
  const std::string create =
      "CREATE DATABASE '" + path_.string() + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252";
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  isc_dsql_execute_immediate(status, &db, &tr, 0, create.c_str(), 3, nullptr);
  Check(status, "creating " + path_.string());
  isc_detach_database(status, &db);
  Check(status, "detaching " + path_.string());
  if (!statements.empty()) Execute(statements);
}

FirebirdTestDb::~FirebirdTestDb() = default;

UnicodeString FirebirdTestDb::DatabaseName() const { return Utf8ToUnicode(path_.string()); }

void FirebirdTestDb::Execute(const std::vector<std::string>& statements) { Run(statements, true); }

void FirebirdTestDb::ExecuteBatch(const std::vector<std::string>& statements) { Run(statements, false); }

void FirebirdTestDb::Run(const std::vector<std::string>& statements, bool eachCommitted) {
  Connection c(path_.string());
  if (eachCommitted) {
    for (const std::string& s : statements) {
      c.Start();
      c.Run(s);
      c.Commit();
    }
    return;
  }
  c.Start();
  for (const std::string& s : statements) c.Run(s);
  c.Commit();
}
