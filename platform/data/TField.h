#pragma once
// One column of a data set, as a component: forms hold fields, and a data set
// creates its own when none were given. A field reads and writes the value of
// its column in the data set's current record.
//
// Conversions follow the class library: an empty (null) numeric value reads
// as 0, any empty value reads as the empty text, and a text that holds no
// number raises EConvertError when read as one.

#include <cstdint>

#include "platform/classes/TComponent.h"
#include "platform/data/TFieldDef.h"
#include "platform/data/Variant.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/UnicodeString.h"

class TDataSet;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TField : public TComponent {
 public:
  explicit TField(TComponent* owner);
  ~TField() override;

  const char* ClassName() const override { return "TField"; }

  // --- what forms store
  const UnicodeString& FieldName() const { return fieldName_; }
  void SetFieldName(const UnicodeString& name);
  // The field name while none was set.
  UnicodeString DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
  void SetDisplayLabel(const UnicodeString& label) { displayLabel_ = label; }
  bool HasDisplayLabel() const { return !displayLabel_.empty(); }
  // Characters shown in a grid; the size for strings, a default per type otherwise.
  int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : DefaultDisplayWidth(); }
  void SetDisplayWidth(int width) { displayWidth_ = width; }
  bool HasDisplayWidth() const { return displayWidth_ > 0; }
  int Size() const { return size_; }
  virtual void SetSize(int size);
  bool Required() const { return required_; }
  void SetRequired(bool required) { required_ = required; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment) { alignment_ = alignment; }
  TDataSet* DataSet() const { return dataSet_; }
  // Adds the field to the end of the data set's fields (the data set must be closed).
  void SetDataSet(TDataSet* dataSet);

  TFieldType DataType() const { return dataType_; }
  // Position among the data set's fields, from 0; -1 without a data set.
  int Index() const;
  bool IsNumeric() const;

  // --- the value in the current record
  bool IsNull() const { return Raw().IsNull(); }
  Variant Value() const { return Raw(); }
  void SetValue(const Variant& value);
  Variant AsVariant() const { return Raw(); }
  void SetAsVariant(const Variant& value) { SetValue(value); }
  UnicodeString AsString() const;
  void SetAsString(const UnicodeString& text);
  AnsiString AsAnsiString() const { return GetAsAnsiString(); }
  void SetAsAnsiString(const AnsiString& text) { SetFromText(text); }
  int AsInteger() const;
  void SetAsInteger(int value) { SetFromInt64(value); }
  std::int64_t AsLargeInt() const { return GetAsInt64(); }
  void SetAsLargeInt(std::int64_t value) { SetFromInt64(value); }
  double AsFloat() const { return GetAsDouble(); }
  void SetAsFloat(double value) { SetFromDouble(value); }
  bool AsBoolean() const { return GetAsBoolean(); }
  void SetAsBoolean(bool value) { SetFromBoolean(value); }
  TDateTime AsDateTime() const { return GetAsDateTime(); }
  void SetAsDateTime(TDateTime value) { SetFromDateTime(value); }
  void Clear();
  // The value as shown: formatted with the display format where the type has one.
  virtual UnicodeString DisplayText() const { return AsString(); }

  // The stored value as it stands (null when the data set is closed or empty).
  const Variant& Raw() const;

 protected:
  TField(TComponent* owner, TFieldType type);

  virtual int DefaultDisplayWidth() const { return 10; }
  // Readers and writers of each kind; the base raises the class library's
  // "Cannot access field" error for a conversion the type does not have.
  virtual AnsiString GetAsAnsiString() const;
  virtual std::int64_t GetAsInt64() const;
  virtual double GetAsDouble() const;
  virtual bool GetAsBoolean() const;
  virtual TDateTime GetAsDateTime() const;
  virtual void SetFromText(const AnsiString& text);
  virtual void SetFromInt64(std::int64_t value);
  virtual void SetFromDouble(double value);
  virtual void SetFromBoolean(bool value);
  virtual void SetFromDateTime(TDateTime value);

  // Writes the value into the data set's record being edited.
  void Store(Variant value);
  [[noreturn]] void AccessError(const char* typeName) const;

 private:
  friend class TDataSet;

  TFieldType dataType_ = TFieldType::ftUnknown;
  UnicodeString fieldName_;
  UnicodeString displayLabel_;
  int displayWidth_ = 0;
  int size_ = 0;
  bool required_ = false;
  bool visible_ = true;
  bool readOnly_ = false;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  TDataSet* dataSet_ = nullptr;
  int slot_ = -1;              // index of the value in the data set's records
  bool defaultField_ = false;  // made by the data set at open; freed at close
};
