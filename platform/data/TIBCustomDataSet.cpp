/*
 * Runs one SQL text through the client library's dynamic SQL calls and passes each result row to
 * the TDataSet base as a list of Variants. Prepare connects and starts a transaction when needed,
 * allocates and describes the statement, and lays out one buffer for all column data plus a
 * null-indicator array. InternalOpen turns the description into field definitions and opens the
 * cursor. InternalBindFields maps each field slot to a column by name, and FetchRecord fetches one
 * row and converts each bound column. The statement's keep flag decides whether closing also frees
 * the handle, so a statement the caller prepared survives a reopen.
 */
#include "platform/data/TIBCustomDataSet.h"

#include <ibase.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/classes/TStringList.h"
#include "platform/data/FbClient.h"
#include "platform/data/FbReplyWatch.h"
#include "platform/data/TField.h"
#include "platform/data/TIBDatabase.h"
#include "platform/data/TIBStringField.h"
#include "platform/data/TIBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Days from the client library's day 0 (17 November 1858) to the class
// library's (30 December 1899).
constexpr int kDateOffset = 15018;
// ISC_TIME values count in units of 1/ISC_TIME_SECONDS_PRECISION of a second, so dividing by this
// constant gives a fraction of a day.
constexpr double kTimeUnitsPerDay = 86400.0 * ISC_TIME_SECONDS_PRECISION;

// Lets unique_ptr release descriptor memory with free, matching the calloc in NewSqlda.
struct SqldaDeleter {
  void operator()(XSQLDA* p) const { std::free(p); }
};

XSQLDA* NewSqlda(int count) {
  // The memory is zeroed and has room for count column entries. sqln records that capacity, and
  // Prepare compares it with the sqld the library reports.
  auto* sqlda = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(count)));
  if (!sqlda) throw EDatabaseError(u"Out of memory");
  sqlda->version = SQLDA_VERSION1;
  sqlda->sqln = static_cast<ISC_SHORT>(count);
  return sqlda;
}

// Exact for the scales NUMERIC and DECIMAL allow: divide by a power of ten
// rather than multiply by its (inexact) inverse.
double Scaled(std::int64_t value, double divisor) { return static_cast<double>(value) / divisor; }

}  // namespace

// How one result column is read.
struct Column {
  int type = 0;  // sqltype without the null flag
  int scale = 0;
  double divisor = 1;  // 10 to the power of -scale
  int subType = 0;
  bool fixedChar = false;
};

struct TIBCustomDataSet::Statement {
  isc_stmt_handle handle = 0;
  std::string text;          // the statement prepared
  int type = 0;              // isc_info_sql_stmt_*
  bool keep = false;         // prepared by the caller: stays prepared after Close
  // True from execute until the rows run out or the cursor is closed; FetchRecord returns false
  // while it is clear.
  bool cursorOpen = false;
  std::unique_ptr<XSQLDA, SqldaDeleter> out;
  // Backs every column's sqldata. nulls holds each column's indicator, which is negative when the
  // column is null.
  std::vector<char> buffer;
  std::vector<short> nulls;
  std::vector<Column> columns;
  std::vector<int> slotColumn;  // field slot -> column
};

TIBCustomDataSet::TIBCustomDataSet(TComponent* owner) : TDataSet(owner), sql_(std::make_unique<TStringList>()) {}

TIBCustomDataSet::~TIBCustomDataSet() {
  // Close can throw, and a destructor must not, so errors are swallowed. The statement is then
  // freed and both registrations are removed.
  try {
    Close();
  } catch (...) {
  }
  FreeStatement();
  SetDatabase(nullptr);
  SetTransaction(nullptr);
}

TStrings* TIBCustomDataSet::SQL() const { return sql_.get(); }

void TIBCustomDataSet::SetDatabase(TIBDatabase* database) {
  if (database == database_) return;
  // Moving away from a database closes and frees the statement, because its handle belongs to that
  // connection. The data set is also removed from the old database's list.
  if (database_) {
    Close();
    FreeStatement();
    auto& list = database_->dataSets_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  database_ = database;
  if (database_) database_->dataSets_.push_back(this);
}

void TIBCustomDataSet::SetTransaction(TIBTransaction* transaction) {
  if (transaction == transaction_) return;
  // Changing the transaction closes the cursor but keeps the prepared statement. It also moves
  // this data set between the transactions' lists.
  if (transaction_) {
    Close();
    auto& list = transaction_->dataSets_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  transaction_ = transaction;
  if (transaction_) transaction_->dataSets_.push_back(this);
}

TIBTransaction* TIBCustomDataSet::EffectiveTransaction() const {
  if (transaction_) return transaction_;
  // Falls back to the database's default transaction; returns null when neither is set.
  return database_ ? database_->DefaultTransaction() : nullptr;
}

void TIBCustomDataSet::StartIfNeeded() {
  if (!database_) Error(u"Database not assigned");
  if (!database_->Connected()) database_->Open();
  TIBTransaction* tr = EffectiveTransaction();
  if (!tr) Error(u"Transaction not assigned");
  if (!transaction_) SetTransaction(tr);  // so that ending it closes this data set
  if (!tr->InTransaction()) tr->StartTransaction();
}

bool TIBCustomDataSet::Prepared() const { return statement_ && statement_->handle != 0; }

void TIBCustomDataSet::Prepare() {
  StartIfNeeded();
  // The text is trimmed and converted to bytes before comparing, so SQL that differs only in outer
  // blanks reuses the prepared handle.
  const std::string text = AnsiString::FromUnicode(Trim(sql_->Text())).Bytes();
  if (Prepared() && statement_->text == text) {
    // Preparing the same text again only marks the statement kept.
    statement_->keep = true;
    return;
  }
  Close();
  FreeStatement();
  if (text.empty()) Error(u"The SQL statement is empty");

  const fbclient::ReplyWatch::Operation bounded(database_->ReplyWatch());
  auto st = std::make_unique<Statement>();
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = *database_->Handle();
  isc_tr_handle tr = *EffectiveTransaction()->Handle();
  isc_dsql_allocate_statement(status, &db, &st->handle);
  fbclient::Check(status);
  statement_ = std::move(st);  // from here FreeStatement releases the handle
  Statement& s = *statement_;
  s.text = text;
  // The first describe has room for one column. If the statement has more, sqld exceeds sqln and
  // the descriptor is reallocated and described again.
  s.out.reset(NewSqlda(1));
  isc_dsql_prepare(status, &tr, &s.handle, 0, text.c_str(), static_cast<unsigned short>(database_->SQLDialect()),
                   s.out.get());
  if (fbclient::Failed(status)) {
    FreeStatement();
    fbclient::Check(status);
  }
  const int count = s.out->sqld;
  if (count > s.out->sqln) {
    s.out.reset(NewSqlda(count));
    isc_dsql_describe(status, &s.handle, 1, s.out.get());
    if (fbclient::Failed(status)) {
      FreeStatement();
      fbclient::Check(status);
    }
  }
  // The host's statement is run as it is: it takes no parameters.
  {
    std::unique_ptr<XSQLDA, SqldaDeleter> in(NewSqlda(1));
    isc_dsql_describe_bind(status, &s.handle, 1, in.get());
    // A failed describe-bind is not treated as an error here; only a reported parameter count
    // rejects the statement.
    if (!fbclient::Failed(status) && in->sqld > 0) {
      FreeStatement();
      Error(u"Statements with parameters are not supported");
    }
  }
  // The reply is the item code, a two-byte length and then the value, read with isc_vax_integer.
  // If the call fails, type stays 0 and InternalOpen reports that the statement returns no rows.
  char item = isc_info_sql_stmt_type;
  char info[16] = {};
  isc_dsql_sql_info(status, &s.handle, 1, &item, sizeof info, info);
  if (!fbclient::Failed(status) && info[0] == isc_info_sql_stmt_type) {
    const short len = static_cast<short>(isc_vax_integer(info + 1, 2));
    s.type = static_cast<int>(isc_vax_integer(info + 3, len));
  }

  // One buffer for every column's data, each part aligned for its type.
  std::size_t size = 0;
  std::vector<std::size_t> offsets;
  for (int i = 0; i < count; ++i) {
    XSQLVAR& v = s.out->sqlvar[i];
    const int type = v.sqltype & ~1;
    std::size_t len = static_cast<std::size_t>(v.sqllen);
    // VARYING data is preceded by its two-byte length.
    if (type == SQL_VARYING) len += sizeof(short);
    // Rounds each column's start up to a multiple of 8; after a 3-byte CHAR at offset 0, the next
    // column starts at 8.
    size = (size + 7) & ~static_cast<std::size_t>(7);
    offsets.push_back(size);
    size += len;
    Column c;
    c.type = type;
    c.scale = v.sqlscale;
    // With scale -2 the divisor is 100, so a stored 12345 reads as 123.45.
    c.divisor = std::pow(10.0, -c.scale);
    c.subType = v.sqlsubtype;
    c.fixedChar = type == SQL_TEXT;
    s.columns.push_back(c);
  }
  s.buffer.assign(size + 8, 0);
  s.nulls.assign(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    XSQLVAR& v = s.out->sqlvar[i];
    v.sqldata = s.buffer.data() + offsets[static_cast<std::size_t>(i)];
    v.sqlind = &s.nulls[static_cast<std::size_t>(i)];
    // With the null flag set, the library fills sqlind for every column, and FetchRecord tests
    // that indicator.
    v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1);  // every column may come back empty
  }
  // A statement prepared here counts as kept. ExecSQL and InternalOpen then restore the caller's
  // earlier flag, so statements they prepare themselves are freed after use.
  s.keep = true;
}

void TIBCustomDataSet::Unprepare() {
  Close();
  FreeStatement();
}

void TIBCustomDataSet::FreeStatement() {
  if (!statement_) return;
  // The handle is dropped through the library only while the connection is up; otherwise the
  // record is just discarded.
  if (statement_->handle && database_ && database_->Connected()) {
    const fbclient::ReplyWatch::Operation bounded(database_->ReplyWatch());
    ISC_STATUS_ARRAY status{};
    isc_dsql_free_statement(status, &statement_->handle, DSQL_drop);
  }
  statement_.reset();
}

void TIBCustomDataSet::Detach() {
  try {
    Close();
  } catch (...) {
  }
  FreeStatement();
}

void TIBCustomDataSet::ExecSQL() {
  // Records whether the caller had prepared the statement; if not, the statement is freed once it
  // has run.
  const bool wasPrepared = Prepared() && statement_->keep;
  Prepare();
  statement_->keep = wasPrepared;
  const fbclient::ReplyWatch::Operation bounded(database_->ReplyWatch());
  ISC_STATUS_ARRAY status{};
  isc_tr_handle tr = *EffectiveTransaction()->Handle();
  isc_dsql_execute(status, &tr, &statement_->handle, 1, nullptr);
  // A SELECT run here opens a cursor, which is closed right away with its errors ignored.
  if (statement_->type == isc_info_sql_stmt_select || statement_->type == isc_info_sql_stmt_select_for_upd) {
    ISC_STATUS_ARRAY ignored{};
    isc_dsql_free_statement(ignored, &statement_->handle, DSQL_close);
  }
  // Freeing happens before the status check, so a failed execute still releases a statement
  // prepared only for this call.
  if (!wasPrepared) FreeStatement();
  fbclient::Check(status);
}

void TIBCustomDataSet::InternalOpen() {
  const bool wasPrepared = Prepared() && statement_->keep;
  Prepare();
  statement_->keep = wasPrepared;
  Statement& s = *statement_;
  // Only SELECT statements can open, because only they produce a cursor to fetch from.
  if (s.type != isc_info_sql_stmt_select && s.type != isc_info_sql_stmt_select_for_upd)
    Error(u"The SQL statement returns no rows");

  // Columns as the database names them; a repeated name gets the first free number.
  FieldDefs().Clear();
  for (int i = 0; i < s.out->sqld; ++i) {
    const XSQLVAR& v = s.out->sqlvar[i];
    std::string raw(v.aliasname, static_cast<std::size_t>(v.aliasname_length));
    if (raw.empty()) raw.assign(v.sqlname, static_cast<std::size_t>(v.sqlname_length));
    UnicodeString name = AnsiString::FromBytes(raw).ToUnicode();
    // An unnamed column becomes COLUMN plus its 1-based position.
    if (name.empty()) name = u"COLUMN" + IntToStr(i + 1);
    // Two columns named ID become ID and ID1. A third ID tries ID1, finds it taken, and becomes
    // ID2.
    if (FieldDefs().IndexOf(name) >= 0) {
      int n = 1;
      while (FieldDefs().IndexOf(name + IntToStr(n)) >= 0) ++n;
      name += IntToStr(n);
    }
    const Column& c = s.columns[static_cast<std::size_t>(i)];
    TFieldType type = TFieldType::ftUnknown;
    int size = 0;
    switch (c.type) {
      case SQL_TEXT:
      case SQL_VARYING:
        type = TFieldType::ftString;
        // Only text columns carry a size; every other type gets 0.
        size = v.sqllen;
        break;
      // A negative scale means a fixed-point value, so a SQL_LONG with scale -2 becomes an ftFloat
      // whose definition records scale 2.
      case SQL_SHORT: type = c.scale < 0 ? TFieldType::ftFloat : TFieldType::ftSmallint; break;
      case SQL_LONG: type = c.scale < 0 ? TFieldType::ftFloat : TFieldType::ftInteger; break;
      case SQL_INT64: type = c.scale < 0 ? TFieldType::ftFloat : TFieldType::ftLargeint; break;
      case SQL_FLOAT:
      case SQL_DOUBLE:
      case SQL_D_FLOAT: type = TFieldType::ftFloat; break;
      case SQL_TIMESTAMP: type = TFieldType::ftDateTime; break;
      case SQL_TYPE_DATE: type = TFieldType::ftDate; break;
      case SQL_TYPE_TIME: type = TFieldType::ftTime; break;
      case SQL_BOOLEAN: type = TFieldType::ftBoolean; break;
      // Blob subtype 1 holds text and becomes a memo; other subtypes become plain blobs.
      case SQL_BLOB: type = c.subType == 1 ? TFieldType::ftMemo : TFieldType::ftBlob; break;
      default: type = TFieldType::ftBlob; break;  // arrays and the like come back empty
    }
    TFieldDef& def = FieldDefs().Add(name, type, size, false);
    if (c.scale < 0) def.SetScale(-c.scale);
  }

  const fbclient::ReplyWatch::Operation bounded(database_->ReplyWatch());
  ISC_STATUS_ARRAY status{};
  isc_tr_handle tr = *EffectiveTransaction()->Handle();
  // Executing opens the cursor; the rows arrive through FetchRecord.
  isc_dsql_execute(status, &tr, &s.handle, 1, nullptr);
  fbclient::Check(status);
  s.cursorOpen = true;
}

void TIBCustomDataSet::InternalBindFields() {
  Statement& s = *statement_;
  // Definitions were added in column order, so the index of a field's definition is its column
  // number. A field with no matching definition raises an error.
  s.slotColumn.assign(static_cast<std::size_t>(FieldCount()), -1);
  for (int i = 0; i < FieldCount(); ++i) {
    const int column = FieldDefs().IndexOf(Fields(i)->FieldName());
    if (column < 0) Error(u"Field '" + Fields(i)->FieldName() + u"' not found");
    s.slotColumn[static_cast<std::size_t>(i)] = column;
  }
}

void TIBCustomDataSet::InternalClose() {
  if (!statement_) return;
  // Closes only the cursor. The handle itself is freed below unless the statement is kept.
  if (statement_->cursorOpen) {
    statement_->cursorOpen = false;
    // Works even after the database is detached, with no ReplyWatch in that case.
    const fbclient::ReplyWatch::Operation bounded(database_ ? database_->ReplyWatch() : nullptr);
    ISC_STATUS_ARRAY status{};
    isc_dsql_free_statement(status, &statement_->handle, DSQL_close);
  }
  if (!statement_->keep) FreeStatement();
}

bool TIBCustomDataSet::FetchRecord() {
  if (!statement_ || !statement_->cursorOpen) return false;
  Statement& s = *statement_;
  // The whole record, its blobs included.
  const fbclient::ReplyWatch::Operation bounded(database_ ? database_->ReplyWatch() : nullptr);
  ISC_STATUS_ARRAY status{};
  const ISC_STATUS rc = isc_dsql_fetch(status, &s.handle, 1, s.out.get());
  // A return of 100 marks the end of the rows. The cursor is then closed, errors ignored, and
  // false reports that no record was added.
  if (rc == 100) {
    s.cursorOpen = false;
    ISC_STATUS_ARRAY ignored{};
    isc_dsql_free_statement(ignored, &s.handle, DSQL_close);
    return false;
  }
  fbclient::Check(status);

  // Holds one Variant per field slot, not per column. A null column or an unhandled type leaves
  // the slot's default Variant.
  std::vector<Variant> values(s.slotColumn.size());
  for (std::size_t slot = 0; slot < s.slotColumn.size(); ++slot) {
    const auto col = static_cast<std::size_t>(s.slotColumn[slot]);
    // A negative indicator means the column is null.
    if (s.nulls[col] < 0) continue;
    const XSQLVAR& v = s.out->sqlvar[col];
    const Column& c = s.columns[col];
    const char* data = v.sqldata;
    switch (c.type) {
      case SQL_TEXT: {
        std::size_t len = static_cast<std::size_t>(v.sqllen);
        // A CHAR column comes padded with blanks; the text is what precedes them.
        while (len > 0 && data[len - 1] == ' ') --len;
        values[slot] = AnsiString::FromBytes(std::string(data, len));
        break;
      }
      case SQL_VARYING: {
        short len = 0;
        // The first two bytes hold the length of the text that follows.
        std::memcpy(&len, data, sizeof len);
        values[slot] = AnsiString::FromBytes(std::string(data + sizeof(short), static_cast<std::size_t>(len)));
        break;
      }
      case SQL_SHORT: {
        ISC_SHORT x = 0;
        std::memcpy(&x, data, sizeof x);
        // A negative scale yields a double through Scaled; otherwise the integer is widened to
        // int64 unchanged.
        values[slot] = c.scale < 0 ? Variant(Scaled(x, c.divisor)) : Variant(static_cast<std::int64_t>(x));
        break;
      }
      case SQL_LONG: {
        ISC_LONG x = 0;
        std::memcpy(&x, data, sizeof x);
        values[slot] = c.scale < 0 ? Variant(Scaled(x, c.divisor)) : Variant(static_cast<std::int64_t>(x));
        break;
      }
      case SQL_INT64: {
        ISC_INT64 x = 0;
        std::memcpy(&x, data, sizeof x);
        values[slot] = c.scale < 0 ? Variant(Scaled(x, c.divisor)) : Variant(static_cast<std::int64_t>(x));
        break;
      }
      case SQL_FLOAT: {
        float x = 0;
        std::memcpy(&x, data, sizeof x);
        values[slot] = Variant(static_cast<double>(x));
        break;
      }
      case SQL_DOUBLE:
      case SQL_D_FLOAT: {
        double x = 0;
        std::memcpy(&x, data, sizeof x);
        values[slot] = Variant(x);
        break;
      }
      case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x{};
        std::memcpy(&x, data, sizeof x);
        values[slot] =
            Variant::FromDateTime(static_cast<double>(x.timestamp_date - kDateOffset) + x.timestamp_time / kTimeUnitsPerDay);
        break;
      }
      case SQL_TYPE_DATE: {
        ISC_DATE x = 0;
        std::memcpy(&x, data, sizeof x);
        values[slot] = Variant::FromDateTime(static_cast<double>(x - kDateOffset));
        break;
      }
      case SQL_TYPE_TIME: {
        ISC_TIME x = 0;
        std::memcpy(&x, data, sizeof x);
        // A time has no date part, so the value is just the day fraction.
        values[slot] = Variant::FromDateTime(x / kTimeUnitsPerDay);
        break;
      }
      // Any nonzero byte reads as true.
      case SQL_BOOLEAN: values[slot] = Variant(*data != 0); break;
      case SQL_BLOB: {
        ISC_QUAD id{};
        std::memcpy(&id, data, sizeof id);
        isc_db_handle db = *database_->Handle();
        isc_tr_handle tr = *EffectiveTransaction()->Handle();
        isc_blob_handle blob = 0;
        ISC_STATUS_ARRAY bs{};
        // The blob is read through its own handle, in chunks of up to 8192 bytes.
        isc_open_blob2(bs, &db, &tr, &blob, &id, 0, nullptr);
        fbclient::Check(bs);
        std::string bytes;
        char chunk[8192];
        for (;;) {
          unsigned short got = 0;
          const ISC_STATUS r = isc_get_segment(bs, &blob, &got, sizeof chunk, chunk);
          // isc_segment means the chunk filled before the segment ended; any other nonzero status,
          // the end of the blob included, ends the loop.
          if (r != 0 && r != isc_segment) break;
          bytes.append(chunk, got);
        }
        // End of blob and isc_segment are normal endings. Any other code is an error, and its
        // message is taken before the blob is closed, since the blob is closed even on failure.
        const bool failed = bs[1] != 0 && bs[1] != isc_segstr_eof && bs[1] != isc_segment;
        std::string message = failed ? fbclient::Message(bs) : std::string();
        ISC_STATUS_ARRAY cs{};
        isc_close_blob(cs, &blob);
        if (failed) throw EDatabaseError(AnsiString::FromBytes(message).ToUnicode());
        values[slot] = AnsiString::FromBytes(std::move(bytes));
        break;
      }
      default: break;
    }
  }
  // Hands the converted values to the base class as one record.
  AddRecord(std::move(values));
  return true;
}

TField* TIBCustomDataSet::CreateFieldForDef(const TFieldDef& def, TComponent* owner) {
  // Text columns get a TIBStringField with the definition's name, size and required flag; every
  // other type uses the base class's choice.
  if (def.DataType() != TFieldType::ftString) return TDataSet::CreateFieldForDef(def, owner);
  auto* f = new TIBStringField(owner);
  f->SetFieldName(def.Name());
  f->SetSize(def.Size());
  f->SetRequired(def.Required());
  return f;
}
