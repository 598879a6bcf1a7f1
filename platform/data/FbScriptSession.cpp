/*
 * Runs SQL scripts against an embedded database file through the Firebird C client, without the
 * data set components. CreateDatabase makes the file and detaches at once; the constructor
 * attaches, and each Run opens a transaction, executes one statement and commits it. The session
 * keeps one database handle and one transaction handle, and the destructor rolls back and detaches
 * whichever of them is still set. Every failure goes through the local Check, which joins what was
 * being done with the server's message.
 */
#include "platform/data/FbScriptSession.h"

#include "platform/data/FbClient.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

namespace {

// Messages come in the connection's character set or in UTF-8; a statement
// cut short may end inside a character.
UnicodeString Text(const std::string& bytes) {
  // A WIN1252 byte such as 0xE9 alone is not valid UTF-8, so such text falls back to the ANSI
  // decoding, as does a statement cut off at 200 bytes in the middle of a character.
  return IsValidUtf8(bytes) ? Utf8ToUnicode(bytes) : AnsiToUnicode(bytes);
}

void Check(const ISC_STATUS* status, const std::string& what) {
  if (fbclient::Failed(status)) throw EDatabaseError(Text(what) + u": " + Text(fbclient::Message(status)));
}

// A path inside a quoted SQL literal: quotes doubled.
std::string Literal(const std::string& text) {
  // A path such as it's.fdb becomes 'it''s.fdb'.
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += '\'';
    quoted += c;
  }
  return quoted + "'";
}

}  // namespace

void FbScriptSession::CreateDatabase(const std::string& path) {
  const std::string create =
      "CREATE DATABASE " + Literal(path) + " USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252";
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  // This is the first call into the client library, so the signal setup from FbClient.h has to
  // happen here.
  fbclient::KeepTerminationSignals();
  // With a zero database handle and dialect 3, CREATE DATABASE both makes the file and fills db
  // with its handle, which the next call detaches.
  isc_dsql_execute_immediate(status, &db, &tr, 0, create.c_str(), 3, nullptr);
  Check(status, "creating " + path);
  isc_detach_database(status, &db);
  Check(status, "detaching " + path);
}

FbScriptSession::FbScriptSession(const std::string& path, bool forcedWrites) {
  fbclient::ParamBlock dpb(isc_dpb_version1);
  dpb.Add(isc_dpb_user_name, "SYSDBA", "The user name");
  dpb.Add(isc_dpb_lc_ctype, "WIN1252", "The character set name");
  // This item has an empty value (its length byte is 0), so the path is read as UTF-8.
  dpb.Add(isc_dpb_utf8_filename);
  dpb.Add(static_cast<char>(0));
  if (!forcedWrites) {
    // The item carries a length of 1 and a value of 0, which turns forced writes off.
    dpb.Add(isc_dpb_force_write);
    dpb.Add(static_cast<char>(1));
    dpb.Add(static_cast<char>(0));
  }
  ISC_STATUS_ARRAY status{};
  fbclient::KeepTerminationSignals();
  isc_attach_database(status, 0, path.c_str(), &db_, dpb.Length(), dpb.Data());
  Check(status, "attaching " + path);
}

FbScriptSession::~FbScriptSession() {
  // The status is ignored because a destructor must not raise.
  ISC_STATUS_ARRAY status{};
  if (tr_) isc_rollback_transaction(status, &tr_);
  if (db_) isc_detach_database(status, &db_);
}

void FbScriptSession::StartTransaction() {
  // This is a read-write snapshot transaction that waits on lock conflicts instead of failing at
  // once.
  static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
  ISC_STATUS_ARRAY status{};
  isc_start_transaction(status, &tr_, 1, &db_, static_cast<unsigned short>(sizeof tpb), tpb);
  Check(status, "starting a transaction");
}

void FbScriptSession::Execute(const std::string& utf8Sql) {
  const std::string sql = AnsiString(utf8Sql.c_str()).Bytes();
  ISC_STATUS_ARRAY status{};
  isc_dsql_execute_immediate(status, &db_, &tr_, 0, sql.c_str(), 3, nullptr);
  if (!fbclient::Failed(status)) return;
  // The rollback uses a status array of its own so that the statement's error is the one raised.
  // tr_ is cleared even if the rollback failed, so the destructor does not try again.
  ISC_STATUS_ARRAY ignored{};
  isc_rollback_transaction(ignored, &tr_);
  tr_ = 0;
  Check(status, "running \"" + utf8Sql.substr(0, 200) + "\"");
}

void FbScriptSession::Commit() {
  ISC_STATUS_ARRAY status{};
  isc_commit_transaction(status, &tr_);
  Check(status, "committing");
}

void FbScriptSession::Run(const std::string& utf8Sql) {
  StartTransaction();
  Execute(utf8Sql);
  Commit();
}
