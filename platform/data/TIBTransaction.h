#pragma once
// A transaction on one Firebird connection. Params are the transaction's
// options, one per line: read_committed, rec_version, no_rec_version,
// nowait, wait, concurrency, consistency, read, write. Data sets start it when
// they open; ending it closes them.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classes/TComponent.h"

class TStrings;
class TStringList;
class TIBDatabase;
class TIBCustomDataSet;

class TIBTransaction : public TComponent {
 public:
  explicit TIBTransaction(TComponent* owner);
  ~TIBTransaction() override;

  const char* ClassName() const override { return "TIBTransaction"; }

  TIBDatabase* DefaultDatabase() const { return database_; }
  void SetDefaultDatabase(TIBDatabase* database);
  TStrings* Params() const;

  bool InTransaction() const { return handle_ != 0; }
  bool Active() const { return InTransaction(); }
  void SetActive(bool active);
  // Raises EDatabaseError when already started, without a connected database
  // or with an option it does not know.
  void StartTransaction();
  // End the transaction; the data sets that use it are closed first.
  void Commit();
  void Rollback();

  // The client library's handle (isc_tr_handle); 0 when not started.
  std::uint32_t* Handle() { return &handle_; }

 private:
  friend class TIBDatabase;
  friend class TIBCustomDataSet;
  void End(bool commit);

  TIBDatabase* database_ = nullptr;
  std::unique_ptr<TStringList> params_;
  std::uint32_t handle_ = 0;
  std::vector<TIBCustomDataSet*> dataSets_;
};
