/*
 * Keeps a data set's rows in memory and moves a cursor over them. Rows come from FetchRecord only
 * as navigation needs them. Each field's slot_ indexes the values of every record. Edits go into
 * editBuffer_ until Post writes them into records_. The filter is tested by pointing filterRecord_
 * at a candidate row, so that field reads during the test see that row. state_ moves between
 * inactive, browse, edit and insert, and every move and edit first passes through CheckBrowseMode
 * or CheckActive.
 */
#include "platform/data/TDataSet.h"

#include <algorithm>
#include <string>

#include "platform/data/TBlobField.h"
#include "platform/data/TBooleanField.h"
#include "platform/data/TDateField.h"
#include "platform/data/TDateTimeField.h"
#include "platform/data/TField.h"
#include "platform/data/TFilterExpression.h"
#include "platform/data/TFloatField.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TLargeintField.h"
#include "platform/data/TMemoField.h"
#include "platform/data/TSmallintField.h"
#include "platform/data/TStringField.h"
#include "platform/data/TTimeField.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

namespace {

// npos is the "no record" answer of NextShown and PriorShown.
constexpr std::size_t npos = static_cast<std::size_t>(-1);

// The null value is static so that FieldValue can return it by reference.
const Variant& NullValue() {
  static const Variant null;
  return null;
}

// Names are matched without regard to case: ASCII and the Latin-1 letters.
std::u16string FoldName(const UnicodeString& name) {
  // For example, "prénom" becomes "PRÉNOM" (0xE9 maps to 0xC9). The sign 0xF7 (÷), and 0xDF and
  // 0xFF, which have no Latin-1 capital, are left as they are.
  std::u16string key(name);
  for (char16_t& c : key) {
    if (c >= u'a' && c <= u'z')
      c = static_cast<char16_t>(c - 32);
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
      c = static_cast<char16_t>(c - 32);
  }
  return key;
}

}  // namespace

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() {
  // destroying_ keeps RemoveField from closing the data set while it is being torn down.
  destroying_ = true;
  records_.clear();
  state_ = TDataSetState::dsInactive;
  filter_.reset();
  // The data set frees its fields, whoever owns them, as the class library does.
  while (!fields_.empty()) {
    // Each field is popped and unlinked before it is deleted, so fields_ shrinks on every pass.
    TField* f = fields_.back();
    fields_.pop_back();
    f->dataSet_ = nullptr;
    delete f;
  }
}

void TDataSet::Error(const UnicodeString& message) const {
  throw EDatabaseError(Name().empty() ? message : Name() + u": " + message);
}

void TDataSet::CheckActive() const {
  if (!Active()) Error(u"Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
  if (Active()) Error(u"Cannot perform this operation on an open dataset");
}

// --- opening and closing ---------------------------------------------------

void TDataSet::SetActive(bool active) {
  if (active == Active()) return;
  if (!active) {
    // A pending edit is dropped, not posted, when the data set closes.
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Cancel();
    state_ = TDataSetState::dsInactive;
    InternalClose();
    records_.clear();
    hasCurrent_ = false;
    eof_ = bof_ = true;
    filter_.reset();
    // Fields the data set made for itself at open go with the close.
    std::vector<TField*> made;
    for (TField* f : fields_)
      if (f->defaultField_) made.push_back(f);
    for (TField* f : made) delete f;
    return;
  }
  bool madeFields = false;
  try {
    InternalOpen();
    // Fields are made from the definitions only when none were set up beforehand.
    if (fields_.empty()) {
      CreateFieldsFromDefs();
      for (TField* f : fields_) f->defaultField_ = true;
      madeFields = true;
    }
    // slot_ is the field's position, which indexes the values of each record and of the edit
    // buffer.
    for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->slot_ = static_cast<int>(i);
    InternalBindFields();
    fetchedAll_ = false;
    // The state has to be browse before First runs, because First checks that the data set is
    // active. The filter is compiled before First so that the first row shown passes it.
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    CompileFilter();
    First();
  } catch (...) {
    state_ = TDataSetState::dsInactive;
    filter_.reset();
    // An error from closing is swallowed so that the open's own error is the one rethrown.
    try {
      InternalClose();
    } catch (...) {
    }
    records_.clear();
    hasCurrent_ = false;
    eof_ = bof_ = true;
    // Only the fields made during this failed open are deleted, and here those are all the fields.
    if (madeFields) {
      std::vector<TField*> made(fields_);
      for (TField* f : made) delete f;
    }
    throw;
  }
}

// --- structure --------------------------------------------------------------

TField* TDataSet::Fields(int index) const {
  if (index < 0 || index >= FieldCount())
    Error(Str(("List index out of bounds (" + std::to_string(index) + ")").c_str()));
  return fields_[static_cast<std::size_t>(index)];
}

TField* TDataSet::FindField(const UnicodeString& name) const {
  const auto it = byName_.find(FoldName(name));
  return it == byName_.end() ? nullptr : it->second;
}

TField* TDataSet::FieldByName(const UnicodeString& name) const {
  TField* f = FindField(name);
  if (!f) Error(u"Field '" + name + u"' not found");
  return f;
}

void TDataSet::ClearFields() {
  CheckInactive();
  while (!fields_.empty()) delete fields_.back();
}

void TDataSet::AddField(TField* field) {
  CheckInactive();
  // Fields without a name skip the duplicate check and stay out of the name index.
  if (!field->FieldName().empty() && FindField(field->FieldName()))
    Error(u"Duplicate field name '" + field->FieldName() + u"'");
  fields_.push_back(field);
  RebuildNameIndex();
}

void TDataSet::RemoveField(TField* field) {
  // Removing a field from an open data set closes it first, since the slots would no longer match.
  if (Active() && !destroying_) Close();
  fields_.erase(std::remove(fields_.begin(), fields_.end(), field), fields_.end());
  field->dataSet_ = nullptr;
  RebuildNameIndex();
}

void TDataSet::RebuildNameIndex() {
  byName_.clear();
  // emplace keeps the first field when two names fold to the same key.
  for (TField* f : fields_)
    if (!f->FieldName().empty()) byName_.emplace(FoldName(f->FieldName()), f);
}

TField* TDataSet::CreateFieldForDef(const TFieldDef& def, TComponent* owner) {
  TField* f = nullptr;
  switch (def.DataType()) {
    case TFieldType::ftString: f = new TStringField(owner); break;
    case TFieldType::ftSmallint: f = new TSmallintField(owner); break;
    case TFieldType::ftInteger: f = new TIntegerField(owner); break;
    case TFieldType::ftLargeint: f = new TLargeintField(owner); break;
    case TFieldType::ftBoolean: f = new TBooleanField(owner); break;
    case TFieldType::ftFloat:
    // BCD columns are read as floating-point fields.
    case TFieldType::ftBCD: f = new TFloatField(owner); break;
    case TFieldType::ftDate: f = new TDateField(owner); break;
    case TFieldType::ftTime: f = new TTimeField(owner); break;
    case TFieldType::ftDateTime: f = new TDateTimeField(owner); break;
    case TFieldType::ftMemo: f = new TMemoField(owner); break;
    case TFieldType::ftBlob: f = new TBlobField(owner); break;
    case TFieldType::ftUnknown:
      // Error raises, so an unknown type never reaches the lines below.
      Error(u"Field '" + def.Name() + u"' is of an unknown type");
  }
  f->SetFieldName(def.Name());
  if (def.DataType() == TFieldType::ftString) f->SetSize(def.Size());
  f->SetRequired(def.Required());
  return f;
}

void TDataSet::CreateFieldsFromDefs() {
  for (int i = 0; i < fieldDefs_.Count(); ++i) {
    TField* f = CreateFieldForDef(fieldDefs_.Items(i), this);
    try {
      // If the field cannot be attached, the field just made for it is deleted.
      f->SetDataSet(this);
    } catch (...) {
      delete f;
      throw;
    }
  }
}

// --- values -----------------------------------------------------------------

const Variant& TDataSet::FieldValue(const TField* field) const {
  const auto slot = static_cast<std::size_t>(field->slot_);
  // Values are chosen in this order: nothing for a closed data set or an unbound field, then the
  // row under filter test, then the edit buffer, then the current row.
  if (state_ == TDataSetState::dsInactive || field->slot_ < 0) return NullValue();
  if (filterRecord_) return filterRecord_->values[slot];
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return editBuffer_.values[slot];
  if (!hasCurrent_) return NullValue();
  return records_[current_].values[slot];
}

void TDataSet::SetFieldValue(TField* field, Variant value) {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
    Error(u"Dataset not in edit or insert mode");
  editBuffer_.values[static_cast<std::size_t>(field->slot_)] = std::move(value);
  // modified_ decides whether CheckBrowseMode posts a pending edit or cancels it.
  modified_ = true;
}

void TDataSet::AddRecord(std::vector<Variant>&& values) {
  Record& r = records_.emplace_back();
  r.id = nextId_++;
  r.values = std::move(values);
  // Rows are fitted to the field count: three values for five fields get two nulls added, and
  // extra values are dropped.
  r.values.resize(fields_.size());
}

void TDataSet::FetchAll() {
  if (!Active()) return;
  while (!fetchedAll_) {
    if (!FetchRecord()) fetchedAll_ = true;
  }
}

// --- navigation -------------------------------------------------------------

bool TDataSet::Accepts(std::size_t index) const {
  if (!filter_) return true;
  // While the filter runs, field reads see this row; the pointer is cleared again on both success
  // and error.
  filterRecord_ = &records_[index];
  bool ok = false;
  try {
    ok = filter_->Matches();
  } catch (...) {
    filterRecord_ = nullptr;
    throw;
  }
  filterRecord_ = nullptr;
  return ok;
}

std::size_t TDataSet::NextShown(std::size_t from) {
  for (std::size_t i = from;; ++i) {
    // When i is past the rows fetched so far, more rows are fetched one by one until there are
    // enough or the source runs out.
    while (i >= records_.size()) {
      if (fetchedAll_) return npos;
      if (!FetchRecord()) {
        fetchedAll_ = true;
        return npos;
      }
    }
    if (Accepts(i)) return i;
  }
}

std::size_t TDataSet::PriorShown(std::size_t from) const {
  if (records_.empty()) return npos;
  if (from >= records_.size()) from = records_.size() - 1;
  // Counting down as i-- > 0 visits from, ..., 0 without the unsigned index wrapping; from = 2
  // visits 2, 1, 0. It never fetches.
  for (std::size_t i = from + 1; i-- > 0;)
    if (Accepts(i)) return i;
  return npos;
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
    if (modified_)
      Post();
    else
      Cancel();
  }
}

void TDataSet::First() {
  CheckBrowseMode();
  const std::size_t i = NextShown(0);
  // bof_ is set even when a row is found, and an empty result sets eof_ as well.
  bof_ = true;
  if (i == npos) {
    hasCurrent_ = false;
    eof_ = true;
  } else {
    current_ = i;
    hasCurrent_ = true;
    eof_ = false;
  }
}

void TDataSet::Next() {
  CheckBrowseMode();
  if (!hasCurrent_) {
    eof_ = true;
    return;
  }
  const std::size_t i = NextShown(current_ + 1);
  if (i == npos) {
    eof_ = true;
  } else {
    current_ = i;
    eof_ = false;
    bof_ = false;
  }
}

void TDataSet::Prior() {
  CheckBrowseMode();
  if (!hasCurrent_) {
    bof_ = true;
    return;
  }
  // The check for 0 avoids current_ - 1 wrapping around.
  const std::size_t i = current_ == 0 ? npos : PriorShown(current_ - 1);
  if (i == npos) {
    bof_ = true;
  } else {
    current_ = i;
    bof_ = false;
    eof_ = false;
  }
}

void TDataSet::Last() {
  CheckBrowseMode();
  // All rows are fetched first, and PriorShown clamps records_.size() to the last index.
  FetchAll();
  const std::size_t i = PriorShown(records_.size());
  eof_ = true;
  if (i == npos) {
    hasCurrent_ = false;
    bof_ = true;
  } else {
    current_ = i;
    hasCurrent_ = true;
    bof_ = false;
  }
}

// The cursor moves one row at a time and counts only moves that landed. On the second of three
// shown rows, MoveBy(5) returns 1.
int TDataSet::MoveBy(int distance) {
  int moved = 0;
  for (; distance > 0 && !eof_; --distance) {
    Next();
    if (!eof_) ++moved;
  }
  for (; distance < 0 && !bof_; ++distance) {
    Prior();
    if (!bof_) --moved;
  }
  return moved;
}

int TDataSet::RecordCount() const {
  if (!Active()) return 0;
  auto* self = const_cast<TDataSet*>(this);
  // Counting fetches every remaining row; with a filter only accepted rows count.
  self->FetchAll();
  if (!filter_) return static_cast<int>(records_.size());
  int count = 0;
  for (std::size_t i = 0; i < records_.size(); ++i)
    if (Accepts(i)) ++count;
  return count;
}

bool TDataSet::IsEmpty() const {
  if (!Active()) return true;
  // A row being inserted makes the data set count as not empty. NextShown may fetch a row to
  // answer.
  if (state_ == TDataSetState::dsInsert) return false;
  return const_cast<TDataSet*>(this)->NextShown(0) == npos;
}

int TDataSet::RecNo() const {
  if (!Active() || !hasCurrent_) return 0;
  // The position is 1-based among shown rows: if the filter hides row 0 and the current row is
  // index 2, RecNo is 2.
  int n = 0;
  for (std::size_t i = 0; i <= current_; ++i)
    if (Accepts(i)) ++n;
  return n;
}

// --- bookmarks --------------------------------------------------------------

TBookmark TDataSet::GetBookmark() const {
  if (!Active() || !hasCurrent_) return TBookmark();
  return TBookmark(records_[current_].id, current_);
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  if (!Active() || bookmark.IsNull()) return false;
  // The position hint is checked first, then every row is scanned by id, since inserts and deletes
  // shift positions.
  if (bookmark.hint_ < records_.size() && records_[bookmark.hint_].id == bookmark.id_) return true;
  return std::any_of(records_.begin(), records_.end(), [&](const Record& r) { return r.id == bookmark.id_; });
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  CheckBrowseMode();
  std::size_t i = npos;
  // The filter is not consulted here. A null bookmark, or one whose row was deleted, raises
  // "Record not found".
  if (!bookmark.IsNull()) {
    if (bookmark.hint_ < records_.size() && records_[bookmark.hint_].id == bookmark.id_) {
      i = bookmark.hint_;
    } else {
      for (std::size_t k = 0; k < records_.size(); ++k)
        if (records_[k].id == bookmark.id_) {
          i = k;
          break;
        }
    }
  }
  if (i == npos) Error(u"Record not found");
  current_ = i;
  hasCurrent_ = true;
  eof_ = bof_ = false;
}

// --- editing ----------------------------------------------------------------

void TDataSet::BeginEdit(TDataSetState state, std::size_t position) {
  // The buffer starts as all nulls; Edit then copies the current row over it.
  editBuffer_.values.assign(fields_.size(), Variant());
  editBuffer_.id = 0;
  insertAt_ = position;
  state_ = state;
  modified_ = false;
}

void TDataSet::Append() {
  CheckBrowseMode();
  if (!CanModify()) Error(u"Cannot modify a read-only dataset");
  // Fetching everything first makes the appended row land after the real last row.
  FetchAll();
  BeginEdit(TDataSetState::dsInsert, records_.size());
}

void TDataSet::Insert() {
  CheckBrowseMode();
  if (!CanModify()) Error(u"Cannot modify a read-only dataset");
  BeginEdit(TDataSetState::dsInsert, hasCurrent_ ? current_ : 0);
}

void TDataSet::Edit() {
  CheckActive();
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
  if (!CanModify()) Error(u"Cannot modify a read-only dataset");
  // Editing a data set with no current row turns into an insert.
  if (!hasCurrent_) {
    Insert();
    return;
  }
  BeginEdit(TDataSetState::dsEdit, current_);
  editBuffer_.values = records_[current_].values;
  editBuffer_.id = records_[current_].id;
}

void TDataSet::Post() {
  CheckActive();
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  // Required fields are checked before anything changes, so a failure leaves the edit pending.
  for (TField* f : fields_)
    if (f->Required() && editBuffer_.values[static_cast<std::size_t>(f->slot_)].IsNull())
      Error(u"Field '" + f->FieldName() + u"' must have a value");
  if (state_ == TDataSetState::dsInsert) {
    Record r;
    r.id = nextId_++;
    r.values = std::move(editBuffer_.values);
    // The clamp keeps an insert position past the end valid; inserting shifts later rows, which
    // bookmarks then find by id.
    const std::size_t at = std::min(insertAt_, records_.size());
    records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(at), std::move(r));
    current_ = at;
  } else {
    records_[current_].values = std::move(editBuffer_.values);
  }
  editBuffer_.values.clear();
  hasCurrent_ = true;
  eof_ = bof_ = false;
  state_ = TDataSetState::dsBrowse;
  modified_ = false;
}

void TDataSet::Cancel() {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
  editBuffer_.values.clear();
  state_ = TDataSetState::dsBrowse;
  modified_ = false;
}

void TDataSet::Delete() {
  CheckActive();
  // Deleting during an insert only drops the unsaved row.
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  Cancel();
  if (!CanModify()) Error(u"Cannot modify a read-only dataset");
  if (!hasCurrent_) Error(u"Cannot perform this operation on an empty dataset");
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(current_));
  // After the erase, current_ indexes the following row, so that row is tried first. Failing that,
  // the previous shown row becomes current with eof_ set: deleting the last of three shown rows
  // lands on the second.
  std::size_t i = NextShown(current_);
  eof_ = bof_ = false;
  if (i == npos) {
    i = current_ == 0 ? npos : PriorShown(current_ - 1);
    eof_ = true;
  }
  if (i == npos) {
    hasCurrent_ = false;
    eof_ = bof_ = true;
  } else {
    current_ = i;
  }
}

// --- filter -----------------------------------------------------------------

void TDataSet::CompileFilter() {
  filter_.reset();
  // A filter exists only when filtering is on and the text is not blank. foNoPartialCompare turns
  // off the partial matching that is otherwise allowed.
  if (filtered_ && !Trim(filterText_).empty())
    filter_ = std::make_unique<TFilterExpression>(filterText_, *this, (filterOptions_ & foCaseInsensitive) != 0,
                                                  (filterOptions_ & foNoPartialCompare) == 0);
}

void TDataSet::SetFilter(const UnicodeString& filter) {
  if (filter == filterText_) return;
  filterText_ = filter;
  // Otherwise the new text takes effect at the next open or when Filtered is turned on.
  if (Active() && filtered_) {
    CheckBrowseMode();
    CompileFilter();
    First();
  }
}

void TDataSet::SetFiltered(bool filtered) {
  if (filtered == filtered_) return;
  filtered_ = filtered;
  if (Active()) {
    CheckBrowseMode();
    try {
      CompileFilter();
    } catch (...) {
      // If the filter does not compile, filtered_ is turned back off; CompileFilter has already
      // cleared filter_, so the data set stays unfiltered.
      filtered_ = false;
      throw;
    }
    First();
  }
}

void TDataSet::SetFilterOptions(int options) {
  if (options == filterOptions_) return;
  filterOptions_ = options;
  // New options take effect at once only on an open, filtered data set; otherwise they apply at
  // the next compile.
  if (Active() && filtered_) {
    CheckBrowseMode();
    CompileFilter();
    First();
  }
}
