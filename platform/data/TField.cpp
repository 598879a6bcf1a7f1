/*
 * A field holds no value of its own: Raw reads the column from the data set's current record, and
 * every write ends in Store, which passes the value to the data set's record being edited.
 * SetValue picks the typed setter by the Variant's kind, so a subclass's conversions apply.
 * Renaming, resizing or moving a field needs the data set closed.
 */
#include "platform/data/TField.h"

#include <limits>
#include <string>

#include "platform/data/TDataSet.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

namespace {

// One shared null, so Raw can return a reference even without a data set.
const Variant& NullValue() {
  static const Variant null;
  return null;
}

UnicodeString Quoted(const UnicodeString& name) { return u"'" + name + u"'"; }

}  // namespace

TField::TField(TComponent* owner) : TField(owner, TFieldType::ftUnknown) {}

TField::TField(TComponent* owner, TFieldType type) : TComponent(owner), dataType_(type) {}

TField::~TField() {
  // Leaves the data set's field list so that it keeps no pointer to a freed field.
  if (dataSet_) dataSet_->RemoveField(this);
}

void TField::SetFieldName(const UnicodeString& name) {
  if (name == fieldName_) return;
  if (dataSet_) dataSet_->CheckInactive();
  fieldName_ = name;
  // The data set looks fields up by upper-case name, so the index must follow a rename.
  if (dataSet_) dataSet_->RebuildNameIndex();
}

void TField::SetSize(int size) {
  if (dataSet_) dataSet_->CheckInactive();
  size_ = size < 0 ? 0 : size;
}

void TField::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  // Both data sets, new and old, must be closed; checking them first leaves the field where it was
  // on failure.
  if (dataSet) dataSet->CheckInactive();
  if (dataSet_) dataSet_->CheckInactive();
  if (dataSet) dataSet->AddField(this);  // raises on a duplicate name, before anything changes
  if (dataSet_) dataSet_->RemoveField(this);
  dataSet_ = dataSet;
}

int TField::Index() const {
  if (!dataSet_) return -1;
  for (int i = 0; i < dataSet_->FieldCount(); ++i)
    if (dataSet_->Fields(i) == this) return i;
  return -1;
}

bool TField::IsNumeric() const {
  switch (dataType_) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftBCD: return true;
    default: return false;
  }
}

const Variant& TField::Raw() const { return dataSet_ ? dataSet_->FieldValue(this) : NullValue(); }

// Null clears; the other kinds go to their matching virtual setters.
void TField::SetValue(const Variant& value) {
  switch (value.VarType()) {
    case TVarType::varNull: Clear(); break;
    case TVarType::varBoolean: SetFromBoolean(value.Boolean()); break;
    case TVarType::varInteger: SetFromInt64(value.Integer()); break;
    case TVarType::varDouble: SetFromDouble(value.Double()); break;
    case TVarType::varDate: SetFromDateTime(value.Date()); break;
    case TVarType::varString: SetFromText(value.Text()); break;
  }
}

UnicodeString TField::AsString() const { return GetAsAnsiString().ToUnicode(); }

void TField::SetAsString(const UnicodeString& text) { SetFromText(AnsiString::FromUnicode(text)); }

int TField::AsInteger() const {
  const std::int64_t v = GetAsInt64();
  // Example: a value of 3000000000 is above int's maximum of 2147483647 and raises EConvertError
  // instead of wrapping.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    throw EConvertError(Str((std::to_string(v) + " is not a valid integer value").c_str()));
  return static_cast<int>(v);
}

void TField::Clear() { Store(Variant()); }

// Raises for a field with no data set or a read-only one before the data set sees the value.
void TField::Store(Variant value) {
  if (!dataSet_) throw EDatabaseError(u"Field " + Quoted(fieldName_) + u" has no dataset");
  if (readOnly_) throw EDatabaseError(u"Field " + Quoted(fieldName_) + u" cannot be modified");
  dataSet_->SetFieldValue(this, std::move(value));
}

void TField::AccessError(const char* typeName) const {
  throw EDatabaseError(u"Cannot access field " + Quoted(fieldName_) + u" as type " + Str(typeName));
}

// The plain field converts as its value does.
AnsiString TField::GetAsAnsiString() const { return Raw().AsAnsiString(); }
std::int64_t TField::GetAsInt64() const { return Raw().AsInt64(); }
double TField::GetAsDouble() const { return Raw().AsDouble(); }
bool TField::GetAsBoolean() const { return Raw().AsBoolean(); }
TDateTime TField::GetAsDateTime() const { return Raw().AsDateTime(); }
// Empty text stores null, never an empty string.
void TField::SetFromText(const AnsiString& text) { Store(text.IsEmpty() ? Variant() : Variant(text)); }
void TField::SetFromInt64(std::int64_t value) { Store(Variant(value)); }
void TField::SetFromDouble(double value) { Store(Variant(value)); }
void TField::SetFromBoolean(bool value) { Store(Variant(value)); }
void TField::SetFromDateTime(TDateTime value) { Store(Variant::FromDateTime(value)); }
