/*
 * Holds a boolean column that reads as "True" or "False", parses text back into a boolean, and
 * rejects access as an integer.
 */
#include "platform/data/TBooleanField.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

TBooleanField::TBooleanField(TComponent* owner) : TField(owner, TFieldType::ftBoolean) {}

AnsiString TBooleanField::GetAsAnsiString() const {
  const Variant& v = Raw();
  if (v.IsNull()) return AnsiString();
  return AnsiString(v.AsBoolean() ? "True" : "False");
}

bool TBooleanField::GetAsBoolean() const { return Raw().AsBoolean(); }
std::int64_t TBooleanField::GetAsInt64() const { AccessError("Integer"); }

void TBooleanField::SetFromText(const AnsiString& text) {
  // The text is trimmed and compared without case, so " t " stores true. Blank text stores null,
  // and any other word raises EConvertError naming the field.
  const String t = Trim(text.ToUnicode());
  if (t.empty()) {
    Store(Variant());
  } else if (SameText(t, u"True") || SameText(t, u"T")) {
    Store(Variant(true));
  } else if (SameText(t, u"False") || SameText(t, u"F")) {
    Store(Variant(false));
  } else {
    throw EConvertError(u"'" + t + u"' is not a valid boolean value for field '" + FieldName() + u"'");
  }
}

void TBooleanField::SetFromBoolean(bool value) { Store(Variant(value)); }
void TBooleanField::SetFromInt64(std::int64_t) { AccessError("Integer"); }
