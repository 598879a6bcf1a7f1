/*
 * Starts and ends one Firebird transaction on the database it is registered with.
 * SetDefaultDatabase keeps the database's transactions_ list and its default-transaction pointer
 * in step with database_. StartTransaction needs a connected database and turns the Params options
 * into a transaction parameter block. Commit and Rollback go through End, which closes the data
 * sets first. The destructor rolls back an active transaction, clears the data sets' back pointers
 * and unregisters from the database.
 */
#include "platform/data/TIBTransaction.h"

#include <ibase.h>

#include <algorithm>

#include "platform/classes/TStringList.h"
#include "platform/data/FbClient.h"
#include "platform/data/FbReplyWatch.h"
#include "platform/data/TIBCustomDataSet.h"
#include "platform/data/TIBDatabase.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

TIBTransaction::TIBTransaction(TComponent* owner) : TComponent(owner), params_(std::make_unique<TStringList>()) {}

TIBTransaction::~TIBTransaction() {
  try {
    // A transaction still active at destruction is rolled back, not committed, and errors are
    // dropped.
    if (InTransaction()) End(false);
  } catch (...) {
  }
  for (TIBCustomDataSet* ds : dataSets_) ds->transaction_ = nullptr;
  SetDefaultDatabase(nullptr);
}

TStrings* TIBTransaction::Params() const { return params_.get(); }

void TIBTransaction::SetDefaultDatabase(TIBDatabase* database) {
  // Setting the same database again does nothing, even while active.
  if (database == database_) return;
  if (InTransaction()) throw EDatabaseError(u"Cannot change the database of an active transaction");
  if (database_) {
    auto& list = database_->transactions_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clearing the database's default pointer here keeps the database from pointing at a
    // transaction that is not in its list.
    if (database_->defaultTransaction_ == this) database_->defaultTransaction_ = nullptr;
  }
  database_ = database;
  if (database_) database_->transactions_.push_back(this);
}

void TIBTransaction::SetActive(bool active) {
  // Deactivating commits; use Rollback to discard the work.
  if (active == InTransaction()) return;
  if (active)
    StartTransaction();
  else
    Commit();
}

void TIBTransaction::StartTransaction() {
  if (InTransaction()) throw EDatabaseError(u"Transaction is active");
  if (!database_) throw EDatabaseError(u"No database assigned to the transaction");
  database_->CheckConnected();
  fbclient::ParamBlock tpb(isc_tpb_version3);
  // Options are trimmed and case-insensitive. Blank lines are skipped, each line adds one item in
  // order, and an unknown option raises before anything is started.
  for (int i = 0; i < params_->Count(); ++i) {
    const String option = LowerCase(Trim(params_->Strings(i)));
    if (option.empty()) continue;
    if (option == u"read_committed")
      tpb.Add(isc_tpb_read_committed);
    else if (option == u"rec_version")
      tpb.Add(isc_tpb_rec_version);
    else if (option == u"no_rec_version")
      tpb.Add(isc_tpb_no_rec_version);
    else if (option == u"nowait")
      tpb.Add(isc_tpb_nowait);
    else if (option == u"wait")
      tpb.Add(isc_tpb_wait);
    else if (option == u"concurrency")
      tpb.Add(isc_tpb_concurrency);
    else if (option == u"consistency")
      tpb.Add(isc_tpb_consistency);
    else if (option == u"read")
      tpb.Add(isc_tpb_read);
    else if (option == u"write")
      tpb.Add(isc_tpb_write);
    else
      throw EDatabaseError(u"Unknown transaction parameter '" + option + u"'");
  }
  const fbclient::ReplyWatch::Operation bounded(database_->ReplyWatch());
  ISC_STATUS_ARRAY status{};
  isc_tr_handle handle = 0;
  // The transaction covers exactly one database, this transaction's.
  isc_start_transaction(status, &handle, 1, database_->Handle(), static_cast<unsigned short>(tpb.Length()),
                        tpb.Data());
  fbclient::Check(status);
  // The handle is kept only after success, so a failed start leaves InTransaction() false.
  handle_ = handle;
}

void TIBTransaction::Commit() {
  if (!InTransaction()) throw EDatabaseError(u"Transaction is not active");
  End(true);
}

void TIBTransaction::Rollback() {
  if (!InTransaction()) throw EDatabaseError(u"Transaction is not active");
  End(false);
}

void TIBTransaction::End(bool commit) {
  // The data sets are closed first, iterating a copy of the list because closing may change the
  // registrations.
  for (TIBCustomDataSet* ds : std::vector<TIBCustomDataSet*>(dataSets_)) ds->Close();
  // Without a database the operation runs with no watch.
  const fbclient::ReplyWatch::Operation bounded(database_ ? database_->ReplyWatch() : nullptr);
  ISC_STATUS_ARRAY status{};
  isc_tr_handle handle = handle_;
  if (commit)
    isc_commit_transaction(status, &handle);
  else
    isc_rollback_transaction(status, &handle);
  // A failed commit is followed by a rollback whose status is ignored; the handle is cleared
  // either way and the commit's error is raised. A failed rollback is raised as is.
  if (fbclient::Failed(status) && commit) {
    // A commit that fails leaves the transaction to be rolled back; the commit's error is raised.
    ISC_STATUS_ARRAY ignored{};
    isc_rollback_transaction(ignored, &handle);
  }
  handle_ = 0;
  fbclient::Check(status);
}
