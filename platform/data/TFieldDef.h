#pragma once
// The description of one column of a data set: name, type and size, as the
// database (or the data set copied from) reports them.

#include "platform/rtl/UnicodeString.h"

enum class TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftLargeint,
  ftBoolean,
  ftFloat,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftMemo,
  ftBlob,
};

// The class library's name of a type ("ftString"), for messages and tools.
const char* FieldTypeName(TFieldType type);

class TFieldDef {
 public:
  TFieldDef() = default;
  TFieldDef(UnicodeString name, TFieldType type, int size, bool required)
      : name_(std::move(name)), dataType_(type), size_(size), required_(required) {}

  const UnicodeString& Name() const { return name_; }
  void SetName(const UnicodeString& name) { name_ = name; }
  TFieldType DataType() const { return dataType_; }
  void SetDataType(TFieldType type) { dataType_ = type; }
  // Characters of a string column, 0 for the other types.
  int Size() const { return size_; }
  void SetSize(int size) { size_ = size; }
  // Digits and decimals of a numeric column (0 when not given).
  int Precision() const { return precision_; }
  void SetPrecision(int precision) { precision_ = precision; }
  int Scale() const { return scale_; }
  void SetScale(int scale) { scale_ = scale; }
  bool Required() const { return required_; }
  void SetRequired(bool required) { required_ = required; }

 private:
  UnicodeString name_;
  TFieldType dataType_ = TFieldType::ftUnknown;
  int size_ = 0;
  int precision_ = 0;
  int scale_ = 0;
  bool required_ = false;
};
