/*
 * Opens and closes one Firebird attachment and runs statements on it. Attach turns the Params
 * lines into a connection parameter block, picks the server or the embedded engine from the shape
 * of the path, and brackets the attach with the ReplyWatch. Detach first detaches the registered
 * data sets and ends the active transactions, and only then releases the handle. Data sets and
 * transactions are listed in dataSets_ and transactions_ (transactions through
 * SetDefaultDatabase). The destructor clears their back pointers so that none of them reaches a
 * freed database.
 */
#include "platform/data/TIBDatabase.h"

#include <ibase.h>

#include <algorithm>

#include "platform/classes/TStringList.h"
#include "platform/data/FbClient.h"
#include "platform/data/FbReplyWatch.h"
#include "platform/data/TIBCustomDataSet.h"
#include "platform/data/TIBTransaction.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

// Handles are kept as std::uint32_t and Handle() hands out a std::uint32_t*, which the client
// calls take as a handle pointer; the sizes must match for that.
static_assert(sizeof(isc_db_handle) == sizeof(std::uint32_t), "client handles are 32-bit");

TIBDatabase::TIBDatabase(TComponent* owner)
    : TComponent(owner),
      params_(std::make_unique<TStringList>()),
      replyWatch_(std::make_unique<fbclient::ReplyWatch>()) {}

TIBDatabase::~TIBDatabase() {
  try {
    // Detach can raise through the detach status check; a destructor must not throw, so any error
    // is dropped.
    Detach();
  } catch (...) {
  }
  // Back pointers are cleared after Detach, because data sets and transactions can outlive this
  // object.
  for (TIBCustomDataSet* ds : dataSets_) ds->database_ = nullptr;
  for (TIBTransaction* tr : transactions_) tr->database_ = nullptr;
}

TStrings* TIBDatabase::Params() const { return params_.get(); }

void TIBDatabase::SetDatabaseName(const UnicodeString& name) {
  if (Connected()) throw EDatabaseError(u"Cannot change the database name while connected");
  databaseName_ = name;
}

void TIBDatabase::SetDefaultTransaction(TIBTransaction* transaction) {
  defaultTransaction_ = transaction;
  // A transaction without a database gets this one, so that it can start; one that already has a
  // database keeps it.
  if (transaction && !transaction->DefaultDatabase()) transaction->SetDefaultDatabase(this);
}

void TIBDatabase::SetConnected(bool connected) {
  // Asking for the current state does nothing, so Open on an open connection does not attach
  // twice.
  if (connected == Connected()) return;
  if (connected)
    Attach();
  else
    Detach();
}

void TIBDatabase::CheckConnected() const {
  if (!Connected()) throw EDatabaseError(u"Database not connected");
}

void TIBDatabase::Attach() {
  // A blank name is rejected before any parameter block is built.
  if (Trim(databaseName_).empty()) throw EDatabaseError(u"Database name is missing");
  fbclient::ParamBlock dpb(isc_dpb_version1);
  bool hasCharset = false;
  int replySeconds = 0;
  // Blank lines are skipped. Names are trimmed and lower-cased, so "User_Name" matches, and an
  // unknown name raises.
  for (int i = 0; i < params_->Count(); ++i) {
    const String line = Trim(params_->Strings(i));
    if (line.empty()) continue;
    const String name = LowerCase(Trim(params_->Names(i)));
    // The block says that its texts are UTF-8 (isc_dpb_utf8_filename below).
    const std::string value = UnicodeToUtf8(params_->ValueFromIndex(i));
    if (name == u"user_name") {
      dpb.Add(isc_dpb_user_name, value, "The user name");
    } else if (name == u"password") {
      dpb.Add(isc_dpb_password, value, "The password");
    } else if (name == u"lc_ctype") {
      dpb.Add(isc_dpb_lc_ctype, value, "The character set name");
      hasCharset = true;
    } else if (name == u"sql_role_name") {
      dpb.Add(isc_dpb_sql_role_name, value, "The role name");
    } else if (name == u"connect_timeout") {
      // "30" gives 30 seconds and 0 is accepted; "-5" or "abc" raises, and the message never
      // contains the value.
      int seconds = 0;
      if (!TryStrToInt(params_->ValueFromIndex(i), seconds) || seconds < 0)
        throw EDatabaseError(u"The connect timeout must be a number of seconds");
      dpb.Add(isc_dpb_connect_timeout, seconds);
    } else if (name == u"reply_timeout") {
      // The reply timeout is not put into the block: it goes to BeforeAttach below and stays 0
      // when not given.
      if (!TryStrToInt(params_->ValueFromIndex(i), replySeconds) || replySeconds < 0)
        throw EDatabaseError(u"The reply timeout must be a number of seconds");
    } else {
      // Only the name is echoed, never the value, so a mistyped line cannot show a password.
      throw EDatabaseError(u"Unknown database parameter '" + name + u"'");
    }
  }
  // 8-bit text arrives as ANSI unless the form asks for another character set.
  if (!hasCharset) dpb.Add(isc_dpb_lc_ctype, "WIN1252", "The character set name");
  dpb.Add(isc_dpb_utf8_filename);
  dpb.Add(static_cast<char>(0));
  const std::string path = UnicodeToUtf8(databaseName_);
  ISC_STATUS_ARRAY status{};
  isc_db_handle handle = 0;
  fbclient::KeepTerminationSignals();
  // "server:path" and "server/port:path" go to a server; anything else opens the file in this process.
  if (path.front() == '/' || path.find(':') == std::string::npos) fbclient::PrepareEmbeddedEngine();
  replyWatch_->BeforeAttach(replySeconds);
  try {
    const fbclient::ReplyWatch::Operation bounded(replyWatch_.get());
    isc_attach_database(status, 0, path.c_str(), &handle, dpb.Length(), dpb.Data());
    fbclient::Check(status);
  } catch (...) {
    // On any failure the watch is told the connection is gone, a partial handle is released with
    // its status ignored, and the original error is raised again.
    replyWatch_->Detached();
    // An attach cut short by the bound may still have given a handle.
    if (handle != 0) {
      ISC_STATUS_ARRAY ignored{};
      isc_detach_database(ignored, &handle);
    }
    throw;
  }
  // The handle is stored only after a successful check, so Connected() stays false when attaching
  // fails.
  handle_ = handle;
  replyWatch_->Attached();
}

void TIBDatabase::Detach() {
  // Without a handle there is nothing to end, so Close on a closed connection is harmless.
  if (!handle_) return;
  const fbclient::ReplyWatch::Operation bounded(replyWatch_.get());
  // Statements and transactions belong to the connection: end them first.
  for (TIBCustomDataSet* ds : std::vector<TIBCustomDataSet*>(dataSets_)) ds->Detach();
  // A transaction that cannot commit is rolled back by End; the connection goes all the same.
  for (TIBTransaction* tr : std::vector<TIBTransaction*>(transactions_)) {
    // Transactions that were never started need no ending.
    if (!tr->InTransaction()) continue;
    try {
      tr->End(true);
    } catch (const Exception&) {
    }
  }
  ISC_STATUS_ARRAY status{};
  isc_db_handle handle = handle_;
  isc_detach_database(status, &handle);
  // The handle is cleared and the watch told before the status is checked, so a failing detach
  // still leaves the database disconnected.
  handle_ = 0;
  replyWatch_->Detached();
  fbclient::Check(status);
}

void TIBDatabase::ExecuteImmediate(const AnsiString& sql, TIBTransaction* transaction) {
  CheckConnected();
  // The explicit transaction wins, then the default one; with neither, the call raises.
  TIBTransaction* tr = transaction ? transaction : defaultTransaction_;
  if (!tr) throw EDatabaseError(u"Transaction not assigned");
  if (!tr->InTransaction()) tr->StartTransaction();
  const fbclient::ReplyWatch::Operation bounded(replyWatch_.get());
  ISC_STATUS_ARRAY status{};
  isc_tr_handle trHandle = *tr->Handle();
  isc_db_handle dbHandle = handle_;
  // The dialect is SQLDialect(), 3 unless it was set.
  isc_dsql_execute_immediate(status, &dbHandle, &trHandle, 0, sql.c_str(), static_cast<unsigned short>(sqlDialect_),
                             nullptr);
  fbclient::Check(status);
}
