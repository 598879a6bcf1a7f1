#pragma once
// A data set over one SQL statement on a Firebird connection: the common part
// of TIBQuery and of the older layer's TQuery. The statement's result columns
// become the fields, named as the database reports them; a repeated name gets
// the first free number from 1 appended (MARCA_, MARCA_1). Rows are fetched as
// the cursor reaches them. Errors of the database raise EDatabaseError with
// the server's message.
//
// Column types: CHAR and VARCHAR give string fields of the column's size,
// SMALLINT, INTEGER and BIGINT integer fields, NUMERIC and DECIMAL with
// decimals, FLOAT and DOUBLE PRECISION float fields, DATE, TIME and TIMESTAMP
// date and time fields, BOOLEAN boolean fields, text blobs memo fields and
// other blobs blob fields.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/data/TDataSet.h"
#include "platform/rtl/AnsiString.h"

class TStrings;
class TStringList;
class TIBDatabase;
class TIBTransaction;

class TIBCustomDataSet : public TDataSet {
 public:
  explicit TIBCustomDataSet(TComponent* owner);
  ~TIBCustomDataSet() override;

  const char* ClassName() const override { return "TIBCustomDataSet"; }

  TIBDatabase* Database() const { return database_; }
  void SetDatabase(TIBDatabase* database);
  // The database's default transaction is used while none is set.
  TIBTransaction* Transaction() const { return transaction_; }
  void SetTransaction(TIBTransaction* transaction);
  // The statement's lines; the statement is their text.
  TStrings* SQL() const;

  void Prepare();
  void Unprepare();
  bool Prepared() const;
  // Runs a statement that returns no rows.
  void ExecSQL();

  bool CanModify() const override { return false; }

 protected:
  void InternalOpen() override;
  void InternalBindFields() override;
  void InternalClose() override;
  bool FetchRecord() override;
  TField* CreateFieldForDef(const TFieldDef& def, TComponent* owner) override;

 private:
  friend class TIBDatabase;
  friend class TIBTransaction;
  struct Statement;
  TIBTransaction* EffectiveTransaction() const;
  void StartIfNeeded();
  void FreeStatement();
  // Closed by the database or the transaction going away.
  void Detach();

  TIBDatabase* database_ = nullptr;
  TIBTransaction* transaction_ = nullptr;
  std::unique_ptr<TStringList> sql_;
  std::unique_ptr<Statement> statement_;
};
