/*
 * Holds a report in memory and builds it up. The document owns its tables, areas with their
 * sections and objects, formulas and parameters by unique_ptr, so references the Add methods
 * return stay valid as the lists grow. Lookups are linear and exact. The object adders take the
 * lowest free numbered name and enlarge the section. DatabaseFieldText and FormulaFieldText write
 * field references as "{Table.Field}" and "{@Formula}", and ResolveField reads them back.
 */
#include "platform/automation/TReportDocument.h"

#include <algorithm>
#include <string>

#include "platform/automation/TextMetrics.h"

namespace {

// Digits and '-' are ASCII, so widening them one char at a time gives the same text in UTF-16.
UnicodeString Number(long n) {
  const std::string digits = std::to_string(n);
  return UnicodeString(digits.begin(), digits.end());
}

// Tries prefix1, prefix2 and so on, returning the first name that taken rejects. Gaps are reused:
// with only Text2 in use, "Text" gives Text1.
template <class Taken>
UnicodeString LowestFree(std::u16string_view prefix, Taken taken) {
  for (long n = 1;; ++n) {
    UnicodeString name = UnicodeString(prefix) + Number(n);
    if (!taken(name)) return name;
  }
}

}  // namespace

// Exact, case-sensitive comparison; with repeated names the first one wins.
TReportField* TReportTable::FindField(std::u16string_view name) const {
  for (const auto& field : Fields)
    if (field->Name == name) return field.get();
  return nullptr;
}

// Grows the section to reach the object's bottom and never shrinks it. Negative Top or Height
// count as 0, and the 64-bit sum is clamped to INT32_MAX. Top 100 and Height 200 raise a section
// of height 250 to 300.
void TReportSection::Fit(const TReportObject& object) {
  const std::int64_t bottom = static_cast<std::int64_t>(std::max(object.Top, 0)) + std::max(object.Height, 0);
  if (bottom > Height) Height = static_cast<std::int32_t>(std::min<std::int64_t>(bottom, INT32_MAX));
}

TReportTable* TReportDocument::FindTable(std::u16string_view name) const {
  for (const auto& table : Tables)
    if (table->Name == name) return table.get();
  return nullptr;
}

TReportFormula* TReportDocument::FindFormula(std::u16string_view name) const {
  for (const auto& formula : Formulas)
    if (formula->Name == name) return formula.get();
  return nullptr;
}

TResolvedField TReportDocument::ResolveField(std::u16string_view text) const {
  TResolvedField result;
  // Requiring one character between the braces also makes inner.front() below safe.
  if (text.size() < 3 || text.front() != u'{' || text.back() != u'}') return result;
  const std::u16string_view inner = text.substr(1, text.size() - 2);
  if (inner.front() == u'@') {
    // "{@Total}" looks up the formula Total; only Formula is set, and it is null when there is no
    // such formula.
    result.Formula = FindFormula(inner.substr(1));
    return result;
  }
  // Table names may hold no ".", so the first one ends the table name.
  const size_t dot = inner.find(u'.');
  if (dot == std::u16string_view::npos) return result;
  // Table and Field are set together or not at all; "{Orders.Unit.Price}" looks for the field
  // "Unit.Price" in table Orders.
  if (TReportTable* table = FindTable(inner.substr(0, dot))) {
    if (TReportField* field = table->FindField(inner.substr(dot + 1))) {
      result.Table = table;
      result.Field = field;
    }
  }
  return result;
}

UnicodeString TReportDocument::FreeTableName(const UnicodeString& location) const {
  // Keeps a free location; otherwise it appends _1, _2 and so on, so with Orders and Orders_1
  // taken the result is Orders_2.
  if (!FindTable(location)) return location;
  return LowestFree(location + u"_", [this](const UnicodeString& n) { return FindTable(n) != nullptr; });
}

UnicodeString TReportDocument::FreeSectionName() const {
  // Section names are unique across all areas, not only within one.
  return LowestFree(u"Section", [this](const UnicodeString& n) {
    for (const auto& area : Areas)
      for (const auto& section : area->Sections)
        if (section->Name == n) return true;
    return false;
  });
}

UnicodeString TReportDocument::FreeObjectName(std::u16string_view prefix) const {
  // Object names are unique across the whole document, not per section.
  return LowestFree(prefix, [this](const UnicodeString& n) {
    for (const auto& area : Areas)
      for (const auto& section : area->Sections)
        for (const auto& object : section->Objects)
          if (object->Name == n) return true;
    return false;
  });
}

TReportTable& TReportDocument::AddTable(const UnicodeString& name, const std::vector<TReportField>& fields) {
  auto table = std::make_unique<TReportTable>();
  table->Name = name;
  // Name and Location both start as the given name; no duplicate check is made here.
  table->Location = name;
  for (const TReportField& field : fields) table->Fields.push_back(std::make_unique<TReportField>(field));
  Tables.push_back(std::move(table));
  return *Tables.back();
}

TReportArea& TReportDocument::AddArea(const UnicodeString& name, CRAreaKind kind, const UnicodeString& groupField) {
  auto area = std::make_unique<TReportArea>();
  area->Name = name;
  area->Kind = kind;
  area->GroupConditionField = groupField;
  Areas.push_back(std::move(area));
  return *Areas.back();
}

TReportSection& TReportDocument::AddSection(TReportArea& area, const UnicodeString& name, std::int32_t height) {
  auto section = std::make_unique<TReportSection>();
  section->Name = name;
  // Takes the document's Width at the time the section is created.
  section->Width = Width;
  section->Height = height;
  area.Sections.push_back(std::move(section));
  return *area.Sections.back();
}

namespace {

TReportObject& AddObject(TReportDocument& doc, TReportSection& section, CRReportObjectKind kind,
                         std::u16string_view prefix, std::int32_t left, std::int32_t top) {
  auto object = std::make_unique<TReportObject>();
  object->Kind = kind;
  // The name is chosen before the object joins the section, so the new object cannot collide with
  // itself.
  object->Name = doc.FreeObjectName(prefix);
  object->Left = left;
  object->Top = top;
  object->Font = doc.DefaultFont;
  section.Objects.push_back(std::move(object));
  return *section.Objects.back();
}

}  // namespace

TReportObject& TReportDocument::AddText(TReportSection& section, const UnicodeString& text, std::int32_t left,
                                        std::int32_t top) {
  TReportObject& object = AddObject(*this, section, crTextObject, u"Text", left, top);
  object.Text = text;
  object.AutoWidth = object.AutoHeight = true;
  // Sized before Fit so the section grows to cover the measured size.
  TextMetrics::ApplyAutoSize(object);
  section.Fit(object);
  return object;
}

TReportObject& TReportDocument::AddField(TReportSection& section, const UnicodeString& field, std::int32_t left,
                                         std::int32_t top) {
  TReportObject& object = AddObject(*this, section, crFieldObject, u"Field", left, top);
  object.Field = field;
  object.Width = TextMetrics::kFieldWidth;
  object.AutoHeight = true;
  TextMetrics::ApplyAutoSize(object);
  section.Fit(object);
  return object;
}

TReportObject& TReportDocument::AddBlobField(TReportSection& section, const UnicodeString& field,
                                             std::int32_t left, std::int32_t top) {
  TReportObject& object = AddObject(*this, section, crBlobFieldObject, u"Picture", left, top);
  object.Field = field;
  // Pictures get a fixed square and no automatic sizing.
  object.Width = object.Height = TextMetrics::kBlobSide;
  section.Fit(object);
  return object;
}

TReportFormula& TReportDocument::AddFormula(const UnicodeString& name, const UnicodeString& text) {
  Formulas.push_back(std::make_unique<TReportFormula>(TReportFormula{name, text}));
  return *Formulas.back();
}

TReportParameter& TReportDocument::AddParameter(const UnicodeString& name, const UnicodeString& prompt,
                                                CRFieldValueType type) {
  Parameters.push_back(std::make_unique<TReportParameter>(TReportParameter{name, prompt, type}));
  return *Parameters.back();
}

UnicodeString DatabaseFieldText(const TReportTable& table, const TReportField& field) {
  // Uses the table's Name, not its Location: Orders and Amount give "{Orders.Amount}".
  return u"{" + table.Name + u"." + field.Name + u"}";
}

UnicodeString FormulaFieldText(const TReportFormula& formula) { return u"{@" + formula.Name + u"}"; }

// Accepts ASCII letters, digits and _, plus U+00C0 to U+024F except the multiplication and
// division signs. Blanks, dots and the empty name fail, so "Total_2" passes and "Total 2" does
// not.
bool IsPlainName(std::u16string_view name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
  });
}
