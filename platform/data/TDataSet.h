#pragma once
// The cursor over records that every data set shares: the memory data set and
// the Firebird queries alike. Fields in order, field definitions, navigation
// (First, Next, Prior, Last, Eof, Bof), bookmarks, editing (Append, Insert,
// Edit, Post, Cancel, Delete) and filter expressions (Filter, Filtered).
//
// Records are kept in memory in the order they came; a query fetches its rows
// as the cursor reaches them. Field names are matched without regard to case.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/classes/TComponent.h"
#include "platform/data/TBookmark.h"
#include "platform/data/TFieldDefs.h"
#include "platform/data/Variant.h"
#include "platform/rtl/UnicodeString.h"

class TField;
class TFilterExpression;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// FilterOptions flags.
constexpr int foCaseInsensitive = 1;
// Without it, 'text*' compared with = or <> matches every text that begins with "text".
constexpr int foNoPartialCompare = 2;

class TDataSet : public TComponent {
 public:
  explicit TDataSet(TComponent* owner);
  ~TDataSet() override;

  const char* ClassName() const override { return "TDataSet"; }

  // --- opening and closing
  bool Active() const { return state_ != TDataSetState::dsInactive; }
  void SetActive(bool active);
  void Open() { SetActive(true); }
  void Close() { SetActive(false); }
  TDataSetState State() const { return state_; }
  // A field of the record being edited was written.
  bool Modified() const { return modified_; }

  // --- structure
  TFieldDefs& FieldDefs() { return fieldDefs_; }
  const TFieldDefs& FieldDefs() const { return fieldDefs_; }
  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField* Fields(int index) const;
  // nullptr when there is no such field.
  TField* FindField(const UnicodeString& name) const;
  // Raises EDatabaseError "<data set>: Field '<name>' not found".
  TField* FieldByName(const UnicodeString& name) const;
  // Frees every field of the data set (closed only).
  void ClearFields();

  // --- navigation (over the records the filter lets through)
  void First();
  void Next();
  void Prior();
  void Last();
  // Moves up to `distance` records (negative: back); returns how many it moved.
  int MoveBy(int distance);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  int RecordCount() const;
  bool IsEmpty() const;
  // 1-based position of the current record among those shown; 0 when none.
  int RecNo() const;

  // --- bookmarks
  TBookmark GetBookmark() const;
  // Raises EDatabaseError "Record not found" when the record is gone.
  void GotoBookmark(const TBookmark& bookmark);
  void FreeBookmark(TBookmark& bookmark) { bookmark = TBookmark(); }
  bool BookmarkValid(const TBookmark& bookmark) const;

  // --- editing
  virtual bool CanModify() const { return true; }
  // New empty record after the last one / before the current one.
  void Append();
  void Insert();
  void Edit();
  // Checks required fields, then stores the record; it becomes the current one.
  void Post();
  void Cancel();
  void Delete();

  // --- filter expressions: a field compared with a quoted literal
  // ("=", "<>", "<", ">", "<=", ">="), joined with AND, OR, NOT and parentheses.
  const UnicodeString& Filter() const { return filterText_; }
  void SetFilter(const UnicodeString& filter);
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool filtered);
  int FilterOptions() const { return filterOptions_; }
  void SetFilterOptions(int options);

  // Counted, as the class library does; nothing here repaints.
  void DisableControls() { ++disableCount_; }
  void EnableControls() {
    if (disableCount_ > 0) --disableCount_;
  }
  bool ControlsDisabled() const { return disableCount_ > 0; }

 protected:
  struct Record {
    std::uint64_t id = 0;
    std::vector<Variant> values;  // one per field, in field order
  };

  // Called by Open with the data set inactive: set up the source and, when the
  // data set has no fields, describe the columns in FieldDefs (fields are then
  // made from them). May add records with AddRecord.
  virtual void InternalOpen() = 0;
  // Called by Open once the fields are bound: map source columns to fields.
  virtual void InternalBindFields() {}
  virtual void InternalClose() {}
  // Appends the next row of the source with AddRecord; false when there is no more.
  virtual bool FetchRecord() { return false; }
  // The field for a definition, owned by `owner`.
  virtual TField* CreateFieldForDef(const TFieldDef& def, TComponent* owner);
  // Adds a record (values in field order) after the last one.
  void AddRecord(std::vector<Variant>&& values);
  // Fetches every row still to come.
  void FetchAll();
  void CheckActive() const;
  void CheckInactive() const;
  [[noreturn]] void Error(const UnicodeString& message) const;
  // Makes a field for every definition, owned by the data set, kept after Close.
  void CreateFieldsFromDefs();

 private:
  friend class TField;

  void AddField(TField* field);
  void RemoveField(TField* field);
  void RebuildNameIndex();
  const Variant& FieldValue(const TField* field) const;
  void SetFieldValue(TField* field, Variant value);
  void CheckBrowseMode();
  void BeginEdit(TDataSetState state, std::size_t position);
  bool Accepts(std::size_t index) const;
  // Record index of the first shown record at or after / at or before `from`;
  // npos when none. Forward search fetches as needed.
  std::size_t NextShown(std::size_t from);
  std::size_t PriorShown(std::size_t from) const;
  void CompileFilter();

  TDataSetState state_ = TDataSetState::dsInactive;
  bool modified_ = false;
  TFieldDefs fieldDefs_;
  std::vector<TField*> fields_;
  std::unordered_map<std::u16string, TField*> byName_;  // upper-case name -> field
  std::vector<Record> records_;
  std::size_t current_ = 0;  // index into records_ while not empty
  bool hasCurrent_ = false;
  bool eof_ = true;
  bool bof_ = true;
  bool fetchedAll_ = true;
  std::uint64_t nextId_ = 1;
  // Record being edited or inserted.
  Record editBuffer_;
  std::size_t insertAt_ = 0;
  UnicodeString filterText_;
  bool filtered_ = false;
  int filterOptions_ = 0;
  std::unique_ptr<TFilterExpression> filter_;  // compiled when filtered and not empty
  mutable const Record* filterRecord_ = nullptr;  // the record a filter test reads
  int disableCount_ = 0;
  bool destroying_ = false;
};
