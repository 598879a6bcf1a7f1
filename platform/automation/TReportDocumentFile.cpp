/*
 * Converts between the report-document JSON text and the in-memory TReportDocument model, and
 * reads and writes that text as a file. Parse checks size, nesting, format and version, then
 * builds the model in a fixed order: tables, links, formulas and parameters, areas. The order
 * matters because links look up tables and objects and group fields resolve against tables and
 * formulas. Serialize writes every known key in a fixed order, then appends each node's unknown
 * keys, and prints the result so that flat values stay on one line. Load and Save wrap these with
 * file handling, and every failure becomes an EReportDocumentError or an HRESULT carrying a
 * message.
 */
#include "platform/automation/TReportDocumentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <sstream>
#include <string_view>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/FileUtils.h"

namespace ReportDocumentFile {

namespace {

using Json = nlohmann::ordered_json;

// Parse accepts a file only when its "format" member is exactly this text, and Serialize always
// writes it.
constexpr const char* kFormat = "report-document";

std::string U8(std::u16string_view text) { return UnicodeToUtf8(text); }
UnicodeString U16(std::string_view text) { return Utf8ToUnicode(text); }

// Every read error goes through here with status HRESULT_FILE_CORRUPT and a dotted path such as
// "tables[2].name: missing". Because it is noreturn, Reader::Enum can end without a return
// statement.
[[noreturn]] void Corrupt(const std::string& where, const std::string& what) {
  throw EReportDocumentError(HRESULT_FILE_CORRUPT,
                             U16("not a report document: " + (where.empty() ? what : where + ": " + what)));
}

// Name tables of the enumerations as the file writes them.
template <class E>
struct NameOf {
  E value;
  const char* name;
};

// Each table maps one value to one name in both directions: Reader::Enum searches by name when
// reading, and Name searches by value when writing.
constexpr NameOf<CRAreaKind> kAreaKinds[] = {
    {crReportHeader, "reportHeader"}, {crPageHeader, "pageHeader"},     {crGroupHeader, "groupHeader"},
    {crDetail, "details"},            {crGroupFooter, "groupFooter"},   {crPageFooter, "pageFooter"},
    {crReportFooter, "reportFooter"},
};
constexpr NameOf<CRLinkJoinType> kJoinTypes[] = {
    {crJTEqual, "equal"},          {crJTLeftOuter, "leftOuter"},         {crJTRightOuter, "rightOuter"},
    {crJTOuter, "fullOuter"},      {crJTGreaterThan, "greaterThan"},     {crJTLessThan, "lessThan"},
    {crJTGreaterOrEqual, "greaterOrEqual"}, {crJTLessOrEqual, "lessOrEqual"}, {crJTNotEqual, "notEqual"},
    {crJTAdvance, "advanced"},
};
constexpr NameOf<CRLinkLookUpType> kLookUpTypes[] = {
    {crLTLookupParallel, "parallel"}, {crLTLookupProduct, "product"}, {crLTLookupSeries, "series"}};
constexpr NameOf<CRAlignment> kAlignments[] = {{crDefaultAlign, "default"}, {crLeftAlign, "left"},
                                               {crHorCenterAlign, "center"}, {crRightAlign, "right"},
                                               {crJustified, "justified"}};
// Shared by table fields and parameters, so both use the same type names in the file.
constexpr NameOf<CRFieldValueType> kValueTypes[] = {
    {crInt16sField, "int16"},   {crInt32sField, "int32"},    {crNumberField, "number"},
    {crCurrencyField, "currency"}, {crBooleanField, "boolean"}, {crDateField, "date"},
    {crTimeField, "time"},      {crStringField, "string"},   {crPersistentMemoField, "memo"},
    {crBlobField, "blob"},      {crDateTimeField, "dateTime"}, {crUnknownField, "unknown"},
};
constexpr NameOf<CRReportObjectKind> kObjectKinds[] = {
    {crTextObject, "text"}, {crFieldObject, "field"}, {crBlobFieldObject, "blobField"}};

// A linear search by value. A value missing from the table is written as the first entry's name,
// so an unlisted area kind is saved as "reportHeader".
template <class E, size_t N>
const char* Name(const NameOf<E> (&table)[N], E value) {
  for (const auto& entry : table)
    if (entry.value == value) return entry.name;
  return table[0].name;
}

// Reading: every accessor names the place of a bad value in its message.
class Reader {
 public:
  // Only checks the type and returns the same node, so a call can both validate and pass the node
  // on.
  static const Json& Object(const Json& j, const std::string& where) {
    if (!j.is_object()) Corrupt(where, "expected an object");
    return j;
  }

  // An explicit JSON null counts the same as a missing key, so it takes the caller's fallback or
  // the "missing" error.
  static const Json* Member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
  }

  // Builds the dotted error path: Where("tables[0]", "name") gives "tables[0].name", and an empty
  // place gives the bare key.
  static std::string Where(const std::string& where, const char* key) {
    return where.empty() ? std::string(key) : where + "." + key;
  }

  // A missing value is an error only when required is set; otherwise the fallback is returned. A
  // present value that is not a string is always an error.
  static UnicodeString String(const Json& obj, const char* key, const std::string& where, bool required = false,
                              const UnicodeString& fallback = {}) {
    const Json* v = Member(obj, key);
    if (!v) {
      if (required) Corrupt(Where(where, key), "missing");
      return fallback;
    }
    if (!v->is_string()) Corrupt(Where(where, key), "expected a text");
    return U16(v->get_ref<const std::string&>());
  }

  // The range check is done in 64 bits before narrowing, so the cast at the end cannot lose
  // anything for a value that passed.
  static std::int32_t Int(const Json& obj, const char* key, const std::string& where, std::int32_t fallback,
                          std::int64_t min = INT32_MIN, std::int64_t max = INT32_MAX) {
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    // A number written with a fraction or exponent, such as 12.0, is not an integer to the parser
    // and is rejected.
    if (!v->is_number_integer()) Corrupt(Where(where, key), "expected a whole number");
    std::int64_t n = 0;
    // An unsigned value is compared with max before the signed cast. Without this check,
    // 18446744073709551615 would become -1 and pass a minimum of INT32_MIN.
    if (v->is_number_unsigned()) {
      const auto u = v->get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(max)) Corrupt(Where(where, key), "out of range");
      n = static_cast<std::int64_t>(u);
    } else {
      n = v->get<std::int64_t>();
    }
    if (n < min || n > max) Corrupt(Where(where, key), "out of range");
    return static_cast<std::int32_t>(n);
  }

  // Accepts integers as well as fractions. The finite check runs before the range check, so a NaN,
  // which fails every comparison, cannot slip through.
  static double Number(const Json& obj, const char* key, const std::string& where, double fallback, double min,
                       double max) {
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_number()) Corrupt(Where(where, key), "expected a number");
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < min || d > max) Corrupt(Where(where, key), "out of range");
    return d;
  }

  static bool Bool(const Json& obj, const char* key, const std::string& where, bool fallback) {
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Corrupt(Where(where, key), "expected true or false");
    return v->get<bool>();
  }

  // A missing list yields a shared static empty array. The loops over it then run zero times, and
  // the returned reference stays valid after this call ends.
  static const Json& Array(const Json& obj, const char* key, const std::string& where) {
    static const Json empty = Json::array();
    const Json* v = Member(obj, key);
    if (!v) return empty;
    if (!v->is_array()) Corrupt(Where(where, key), "expected a list");
    return *v;
  }

  // Names match exactly and case-sensitively. An unknown name is an error rather than a fallback,
  // so a misspelt kind cannot silently become the default.
  template <class E, size_t N>
  static E Enum(const Json& obj, const char* key, const std::string& where, const NameOf<E> (&table)[N],
                E fallback) {
    const Json* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_string()) Corrupt(Where(where, key), "expected a name");
    const auto& text = v->get_ref<const std::string&>();
    for (const auto& entry : table)
      if (text == entry.name) return entry.value;
    Corrupt(Where(where, key), "unknown value \"" + text + "\"");
  }
};

// For example, Index("tables[1]", "fields", 3) gives "tables[1].fields[3]".
std::string Index(const std::string& where, const char* key, size_t i) {
  return Reader::Where(where, key) + "[" + std::to_string(i) + "]";
}

// The keys of each node that this server reads; any other is kept as it is.
using KnownKeys = std::span<const std::string_view>;
// "format" and "version" are listed, so they never become unknown keys; Serialize writes both
// afresh.
constexpr std::string_view kRootKeys[] = {"format",      "version",  "title",  "width",
                                          "defaultFont", "options",  "tables", "links",
                                          "parameters",  "formulas", "areas"};
constexpr std::string_view kOptionKeys[] = {"displayProgressDialog", "verifyOnEveryPrint",
                                            "enableParameterPrompting", "fieldMappingType"};
constexpr std::string_view kFontKeys[] = {"name", "size", "bold", "italic"};
constexpr std::string_view kTableKeys[] = {"name",         "location", "subLocation", "connection",
                                           "tableType",    "dllName",  "serverName",  "serverType",
                                           "databaseName", "userId",   "fields"};
constexpr std::string_view kFieldKeys[] = {"name", "type", "length"};
constexpr std::string_view kLinkKeys[] = {"source",   "destination", "sourceFields", "destinationFields",
                                          "joinType", "lookupType",  "partialMatch", "indexInUse"};
constexpr std::string_view kFormulaKeys[] = {"name", "text"};
constexpr std::string_view kParameterKeys[] = {"name", "prompt", "type"};
constexpr std::string_view kAreaKeys[] = {"name",       "kind",    "suppress", "resetPageNumberAfter",
                                          "groupField", "sections"};
constexpr std::string_view kSectionKeys[] = {"name", "width", "height", "suppress", "conditions", "objects"};
constexpr std::string_view kObjectKeys[] = {"kind",   "name",      "left",     "top",  "width",
                                            "height", "suppress",  "canGrow",  "text", "field",
                                            "font",   "alignment", "textColor"};

// Items come in file order because ordered_json keeps insertion order. Each value is stored as
// compact JSON text, so nested objects survive untouched.
TUnknownKeys UnknownKeysOf(const Json& obj, KnownKeys known) {
  TUnknownKeys unknown;
  for (const auto& [key, value] : obj.items())
    if (std::find(known.begin(), known.end(), key) == known.end()) unknown.emplace_back(key, value.dump());
  return unknown;
}

// After the keys the server wrote; a key it wrote itself is never replaced.
void PutUnknownKeys(Json& j, const TUnknownKeys& unknown) {
  // The text came from dump, so parsing it back gives the same value. New keys go to the end of an
  // ordered_json, which places them after the known keys.
  for (const auto& [key, value] : unknown)
    if (!j.contains(key)) j[key] = Json::parse(value);
}

// "#RRGGBB" <-> 0x00BBGGRR
std::string ColorText(OLE_COLOR c) {
  // Eight bytes hold "#", six hex digits and the terminator. Red is the low byte: 0x00336699
  // prints as "#996633".
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return text;
}

// A missing colour defaults to black. Both letter cases are read, while ColorText always writes
// upper case.
OLE_COLOR ParseColor(const Json& obj, const char* key, const std::string& where) {
  const UnicodeString text = Reader::String(obj, key, where, false, u"#000000");
  if (text.size() != 7 || text[0] != u'#') Corrupt(Reader::Where(where, key), "expected a colour #RRGGBB");
  OLE_COLOR rgb = 0;
  for (size_t i = 1; i < 7; ++i) {
    const char16_t c = text[i];
    int digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    if (digit < 0) Corrupt(Reader::Where(where, key), "expected a colour #RRGGBB");
    rgb = rgb * 16 + static_cast<OLE_COLOR>(digit);
  }
  // The six digits give 0xRRGGBB, which is swapped to 0x00BBGGRR. For "#996633", rgb is 0x996633
  // and the result is 0x336699, which ColorText turns back into "#996633".
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// A missing font returns the fallback whole, including its unknown keys. A present font takes only
// a missing name or size from the fallback, while bold and italic default to false.
TReportFont ParseFont(const Json& obj, const char* key, const std::string& where, const TReportFont& fallback) {
  const Json* v = Reader::Member(obj, key);
  if (!v) return fallback;
  const std::string at = Reader::Where(where, key);
  Reader::Object(*v, at);
  TReportFont font;
  font.Name = Reader::String(*v, "name", at, false, fallback.Name);
  // Size must lie between 0.01 and 1000 points.
  font.Size = Reader::Number(*v, "size", at, fallback.Size, 0.01, 1000);
  font.Bold = Reader::Bool(*v, "bold", at, false);
  font.Italic = Reader::Bool(*v, "italic", at, false);
  font.UnknownKeys = UnknownKeysOf(*v, kFontKeys);
  return font;
}

// Dots and braces are refused because a table name is embedded in "{TABLE.FIELD}" texts.
bool IsTableName(std::u16string_view name) {
  return !name.empty() && name.find_first_of(u".{}") == std::u16string_view::npos;
}

// Each table is checked against the tables already added before it is pushed, so names end up
// unique. Location defaults to the table's own name.
void ParseTables(const Json& root, TReportDocument& doc) {
  const Json& tables = Reader::Array(root, "tables", "");
  for (size_t i = 0; i < tables.size(); ++i) {
    const std::string at = Index("", "tables", i);
    const Json& t = Reader::Object(tables[i], at);
    auto table = std::make_unique<TReportTable>();
    table->Name = Reader::String(t, "name", at, true);
    if (!IsTableName(table->Name)) Corrupt(at + ".name", "a table name must not be empty or hold . { }");
    if (doc.FindTable(table->Name)) Corrupt(at + ".name", "a second table named \"" + U8(table->Name) + "\"");
    table->Location = Reader::String(t, "location", at, false, table->Name);
    table->SubLocation = Reader::String(t, "subLocation", at);
    table->ConnectBuffer = Reader::String(t, "connection", at);
    table->TableType = Reader::Int(t, "tableType", at, 0);
    table->DllName = Reader::String(t, "dllName", at);
    table->ServerName = Reader::String(t, "serverName", at);
    table->ServerType = Reader::String(t, "serverType", at);
    table->DatabaseName = Reader::String(t, "databaseName", at);
    table->UserId = Reader::String(t, "userId", at);
    table->UnknownKeys = UnknownKeysOf(t, kTableKeys);
    const Json& fields = Reader::Array(t, "fields", at);
    for (size_t k = 0; k < fields.size(); ++k) {
      const std::string fat = Index(at, "fields", k);
      const Json& f = Reader::Object(fields[k], fat);
      auto field = std::make_unique<TReportField>();
      field->Name = Reader::String(f, "name", fat, true);
      // A "}" in a field name would end the "{TABLE.FIELD}" text early.
      if (field->Name.empty() || field->Name.find(u'}') != UnicodeString::npos)
        Corrupt(fat + ".name", "a field name must not be empty or hold }");
      if (table->FindField(field->Name)) Corrupt(fat + ".name", "a second field named \"" + U8(field->Name) + "\"");
      field->Type = Reader::Enum(f, "type", fat, kValueTypes, crStringField);
      // Negative lengths are rejected; 0 means no length was given.
      field->Length = Reader::Int(f, "length", fat, 0, 0, INT32_MAX);
      field->UnknownKeys = UnknownKeysOf(f, kFieldKeys);
      table->Fields.push_back(std::move(field));
    }
    doc.Tables.push_back(std::move(table));
  }
}

// Each name must be a field of the given table. The result holds pointers into that table's
// fields, and a missing or empty list is an error.
std::vector<TReportField*> ParseLinkFields(const Json& l, const char* key, const std::string& at,
                                           const TReportTable& table) {
  std::vector<TReportField*> out;
  const Json& names = Reader::Array(l, key, at);
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string fat = Index(at, key, k);
    if (!names[k].is_string()) Corrupt(fat, "expected a field name");
    TReportField* field = table.FindField(U16(names[k].get_ref<const std::string&>()));
    if (!field) Corrupt(fat, "table \"" + U8(table.Name) + "\" has no such field");
    out.push_back(field);
  }
  if (out.empty()) Corrupt(Reader::Where(at, key), "a link needs at least one field");
  return out;
}

// Runs after ParseTables so that source and destination names can resolve. A link keeps raw
// pointers, which stay valid because tables and fields are held by unique_ptr.
void ParseLinks(const Json& root, TReportDocument& doc) {
  const Json& links = Reader::Array(root, "links", "");
  for (size_t i = 0; i < links.size(); ++i) {
    const std::string at = Index("", "links", i);
    const Json& l = Reader::Object(links[i], at);
    auto link = std::make_unique<TReportLink>();
    link->Source = doc.FindTable(Reader::String(l, "source", at, true));
    if (!link->Source) Corrupt(at + ".source", "no such table");
    link->Destination = doc.FindTable(Reader::String(l, "destination", at, true));
    if (!link->Destination) Corrupt(at + ".destination", "no such table");
    link->SourceFields = ParseLinkFields(l, "sourceFields", at, *link->Source);
    link->DestinationFields = ParseLinkFields(l, "destinationFields", at, *link->Destination);
    // Source and destination fields pair up by position, so both lists must have the same length.
    if (link->SourceFields.size() != link->DestinationFields.size())
      Corrupt(at, "source and destination fields differ in number");
    link->JoinType = Reader::Enum(l, "joinType", at, kJoinTypes, crJTEqual);
    link->LookUpType = Reader::Enum(l, "lookupType", at, kLookUpTypes, crLTLookupParallel);
    link->PartialMatch = Reader::Bool(l, "partialMatch", at, false);
    link->IndexInUse = Reader::Bool(l, "indexInUse", at, false);
    link->UnknownKeys = UnknownKeysOf(l, kLinkKeys);
    doc.Links.push_back(std::move(link));
  }
}

// Formulas are read before the areas so that "{@name}" texts in objects and group fields can
// resolve. The file writes parameters first, but key order in the root object does not affect
// reading.
void ParseFormulasAndParameters(const Json& root, TReportDocument& doc) {
  const Json& formulas = Reader::Array(root, "formulas", "");
  for (size_t i = 0; i < formulas.size(); ++i) {
    const std::string at = Index("", "formulas", i);
    const Json& f = Reader::Object(formulas[i], at);
    const UnicodeString name = Reader::String(f, "name", at, true);
    if (!IsPlainName(name)) Corrupt(at + ".name", "a formula name holds letters, digits and _ only");
    if (doc.FindFormula(name)) Corrupt(at + ".name", "a second formula named \"" + U8(name) + "\"");
    // AddFormula returns the new node, so its unknown keys are set on the stored formula.
    doc.AddFormula(name, Reader::String(f, "text", at)).UnknownKeys = UnknownKeysOf(f, kFormulaKeys);
  }
  const Json& parameters = Reader::Array(root, "parameters", "");
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string at = Index("", "parameters", i);
    const Json& p = Reader::Object(parameters[i], at);
    const UnicodeString name = Reader::String(p, "name", at, true);
    if (!IsPlainName(name)) Corrupt(at + ".name", "a parameter name holds letters, digits and _ only");
    // Parameter duplicates are found by a plain scan over the parameters already added.
    for (const auto& other : doc.Parameters)
      if (other->Name == name) Corrupt(at + ".name", "a second parameter named \"" + U8(name) + "\"");
    doc.AddParameter(name, Reader::String(p, "prompt", at), Reader::Enum(p, "type", at, kValueTypes, crStringField))
        .UnknownKeys = UnknownKeysOf(p, kParameterKeys);
  }
}

// objectNames comes from ParseAreas and spans the whole report, so an object name must be unique
// across all sections. AutoWidth and AutoHeight are not stored, so they stay false after loading.
void ParseObject(const Json& o, const std::string& at, TReportDocument& doc, TReportSection& section,
                 std::set<UnicodeString>& objectNames) {
  auto object = std::make_unique<TReportObject>();
  const Json* kind = Reader::Member(o, "kind");
  // Checked before Enum, because Enum would otherwise give a missing kind the fallback
  // crTextObject.
  if (!kind) Corrupt(at + ".kind", "missing");
  object->Kind = Reader::Enum(o, "kind", at, kObjectKinds, crTextObject);
  object->Name = Reader::String(o, "name", at, true);
  // insert returns false in second for a name already seen, which is how a duplicate is detected.
  if (object->Name.empty() || !objectNames.insert(object->Name).second)
    Corrupt(at + ".name", "object names must be present and unique");
  object->Left = Reader::Int(o, "left", at, 0);
  object->Top = Reader::Int(o, "top", at, 0);
  object->Width = Reader::Int(o, "width", at, 0, 0, INT32_MAX);
  object->Height = Reader::Int(o, "height", at, 0, 0, INT32_MAX);
  object->Suppress = Reader::Bool(o, "suppress", at, false);
  object->CanGrow = Reader::Bool(o, "canGrow", at, false);
  if (object->Kind == crTextObject) {
    object->Text = Reader::String(o, "text", at);
  } else {
    object->Field = Reader::String(o, "field", at, true);
    // A field or blob field object must name a database field or formula that already exists. Here
    // this means a table from ParseTables or a formula from ParseFormulasAndParameters.
    if (!doc.ResolveField(object->Field)) Corrupt(at + ".field", "the report has no field " + U8(object->Field));
  }
  // Blob field objects carry no font, alignment or colour, and Serialize likewise omits them.
  if (object->Kind != crBlobFieldObject) {
    object->Font = ParseFont(o, "font", at, doc.DefaultFont);
    object->Alignment = Reader::Enum(o, "alignment", at, kAlignments, crDefaultAlign);
    object->TextColor = ParseColor(o, "textColor", at);
  }
  object->UnknownKeys = UnknownKeysOf(o, kObjectKeys);
  section.Objects.push_back(std::move(object));
}

// Section and object name sets live outside the area loop, so uniqueness holds across the whole
// report rather than within one area.
void ParseAreas(const Json& root, TReportDocument& doc) {
  std::set<UnicodeString> sectionNames, objectNames;
  const Json& areas = Reader::Array(root, "areas", "");
  for (size_t i = 0; i < areas.size(); ++i) {
    const std::string at = Index("", "areas", i);
    const Json& a = Reader::Object(areas[i], at);
    // As with objects, a missing kind is an error instead of silently becoming crDetail.
    if (!Reader::Member(a, "kind")) Corrupt(at + ".kind", "missing");
    TReportArea& area = doc.AddArea(Reader::String(a, "name", at, true),
                                    Reader::Enum(a, "kind", at, kAreaKinds, crDetail));
    area.Suppress = Reader::Bool(a, "suppress", at, false);
    area.ResetPageNumberAfter = Reader::Bool(a, "resetPageNumberAfter", at, false);
    area.GroupConditionField = Reader::String(a, "groupField", at);
    // An empty group field is allowed; a non-empty one must resolve.
    if (!area.GroupConditionField.empty() && !doc.ResolveField(area.GroupConditionField))
      Corrupt(at + ".groupField", "the report has no field " + U8(area.GroupConditionField));
    area.UnknownKeys = UnknownKeysOf(a, kAreaKeys);
    const Json& sections = Reader::Array(a, "sections", at);
    for (size_t k = 0; k < sections.size(); ++k) {
      const std::string sat = Index(at, "sections", k);
      const Json& s = Reader::Object(sections[k], sat);
      // The section is created with height 0 and then filled from the file. Its name must be
      // present and unique.
      TReportSection& section = doc.AddSection(area, Reader::String(s, "name", sat, true), 0);
      if (section.Name.empty() || !sectionNames.insert(section.Name).second)
        Corrupt(sat + ".name", "section names must be present and unique");
      // The fallback is the report width, which Parse has already read, so sections without a
      // width get the page's printable width.
      section.Width = Reader::Int(s, "width", sat, doc.Width, 0, INT32_MAX);
      section.Height = Reader::Int(s, "height", sat, 0, 0, INT32_MAX);
      section.Suppress = Reader::Bool(s, "suppress", sat, false);
      section.UnknownKeys = UnknownKeysOf(s, kSectionKeys);
      if (const Json* conditions = Reader::Member(s, "conditions")) {
        Reader::Object(*conditions, sat + ".conditions");
        for (const auto& [key, value] : conditions->items()) {
          const std::string cat = sat + ".conditions." + key;
          char* end = nullptr;
          errno = 0;
          // A key must be a whole decimal number from 0 to 1000. "0" is the suppress condition,
          // "1e2" and "x" are rejected, and "07" is accepted and saved back as "7".
          const long type = std::strtol(key.c_str(), &end, 10);
          if (key.empty() || *end || errno || type < 0 || type > 1000) Corrupt(cat, "expected a formula type number");
          if (!value.is_string()) Corrupt(cat, "expected a formula text");
          // Stored in a map keyed by number, so Serialize writes the conditions in numeric order,
          // for example 2 before 10.
          section.ConditionFormulas[static_cast<std::int32_t>(type)] = U16(value.get_ref<const std::string&>());
        }
      }
      const Json& objects = Reader::Array(s, "objects", sat);
      for (size_t n = 0; n < objects.size(); ++n) {
        const std::string oat = Index(sat, "objects", n);
        ParseObject(Reader::Object(objects[n], oat), oat, doc, section, objectNames);
      }
    }
  }
}

// Nesting is bounded before the parser sees the text, so that no input can
// exhaust the stack.
void CheckDepth(std::string_view bytes) {
  // Counts "{" and "[" outside strings, skipping escaped characters such as \" inside them.
  // Failure comes on the first opening that passes kMaxDepth; unbalanced closers are left for the
  // parser to reject.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : bytes) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxDepth) Corrupt("", "nested too deeply");
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
}

// Pretty printing that keeps a flat object or list (scalars only) on one
// line, so that a changed field or object shows as one changed line.
bool IsFlat(const Json& j) {
  // A scalar counts as flat, and so does a container whose items are all scalars.
  if (!j.is_structured()) return true;
  for (const auto& item : j)
    if (item.is_structured()) return false;
  return true;
}

// Invalid UTF-8 in strings is replaced rather than thrown. The indent > 0 test keeps the root
// spread over lines even when it is flat, and empty containers print as "{}" or "[]".
void Print(const Json& j, int indent, std::string& out) {
  auto scalar = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
  if (!j.is_structured()) {
    out += scalar(j);
    return;
  }
  const bool object = j.is_object();
  if (j.empty()) {
    out += object ? "{}" : "[]";
    return;
  }
  if (IsFlat(j) && indent > 0) {
    out += object ? "{" : "[";
    bool first = true;
    if (object) {
      for (const auto& [key, value] : j.items()) {
        out += first ? "" : ", ";
        first = false;
        out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + ": " + scalar(value);
      }
    } else {
      for (const auto& value : j) {
        out += first ? "" : ", ";
        first = false;
        out += scalar(value);
      }
    }
    out += object ? "}" : "]";
    return;
  }
  // Each nesting level adds two spaces, and the closing bracket goes back to the parent's indent.
  const std::string inner(static_cast<size_t>(indent + 2), ' ');
  out += object ? "{\n" : "[\n";
  bool first = true;
  if (object) {
    for (const auto& [key, value] : j.items()) {
      out += first ? "" : ",\n";
      first = false;
      out += inner + Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + ": ";
      Print(value, indent + 2, out);
    }
  } else {
    for (const auto& value : j) {
      out += first ? "" : ",\n";
      first = false;
      out += inner;
      Print(value, indent + 2, out);
    }
  }
  out += "\n" + std::string(static_cast<size_t>(indent), ' ') + (object ? "}" : "]");
}

// Writes all four keys even when they hold defaults, then the font's unknown keys.
Json FontJson(const TReportFont& font) {
  Json j;
  j["name"] = U8(font.Name);
  j["size"] = font.Size;
  j["bold"] = font.Bold;
  j["italic"] = font.Italic;
  PutUnknownKeys(j, font.UnknownKeys);
  return j;
}

}  // namespace

// The size and depth checks run on the raw bytes before the JSON parser sees them. After that,
// version checks come before any model is built.
std::unique_ptr<TReportDocument> Parse(std::string_view bytes) {
  if (bytes.size() > kMaxFileSize) Corrupt("", "larger than " + std::to_string(kMaxFileSize) + " bytes");
  CheckDepth(bytes);
  Json root;
  try {
    root = Json::parse(bytes.begin(), bytes.end());
  } catch (const Json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 1: ..." -> from "line ..."
    const size_t at = what.find("line ");
    Corrupt("", "the text is no JSON (" + (at == std::string::npos ? what : what.substr(at)) + ")");
  }
  if (!root.is_object()) Corrupt("", "expected a JSON object");
  // The format must be present, be a string and match exactly.
  const Json* format = Reader::Member(root, "format");
  if (!format || !format->is_string() || format->get_ref<const std::string&>() != kFormat)
    Corrupt("format", std::string("expected \"") + kFormat + "\"");
  const Json* version = Reader::Member(root, "version");
  // Integers above zero parse as unsigned; anything else is no version.
  if (!version || !version->is_number_unsigned() || version->get<std::uint64_t>() < 1)
    Corrupt("version", "expected a version number");
  // A newer version gets its own status, HRESULT_UNSUPPORTED_TYPE, instead of being reported as
  // corrupt. Versions 1 through kVersion are accepted.
  if (version->get<std::uint64_t>() > kVersion)
    throw EReportDocumentError(HRESULT_UNSUPPORTED_TYPE,
                               U16("report document version " + version->dump() + " is newer than this server (" +
                                   std::to_string(kVersion) + ")"));

  auto doc = std::make_unique<TReportDocument>();
  doc->Title = Reader::String(root, "title", "");
  // Must be read before ParseAreas, which uses it as the default section width.
  doc->Width = Reader::Int(root, "width", "", doc->Width, 0, INT32_MAX);
  // Without "defaultFont", the model's own defaults remain: Arial at 10 points.
  doc->DefaultFont = ParseFont(root, "defaultFont", "", doc->DefaultFont);
  if (const Json* options = Reader::Member(root, "options")) {
    Reader::Object(*options, "options");
    doc->DisplayProgressDialog = Reader::Bool(*options, "displayProgressDialog", "options", true);
    doc->VerifyOnEveryPrint = Reader::Bool(*options, "verifyOnEveryPrint", "options", false);
    doc->EnableParameterPrompting = Reader::Bool(*options, "enableParameterPrompting", "options", true);
    // Limited to 0..2 before the cast. When "options" is present but lacks this key, the value
    // becomes 0; when "options" is absent entirely, the member default stays.
    doc->FieldMappingType = static_cast<CRFieldMappingType>(Reader::Int(*options, "fieldMappingType", "options", 0, 0, 2));
    doc->UnknownOptionKeys = UnknownKeysOf(*options, kOptionKeys);
  }
  // Unknown keys of the root are gathered here and written back last by Serialize.
  doc->UnknownKeys = UnknownKeysOf(root, kRootKeys);
  ParseTables(root, *doc);
  ParseLinks(root, *doc);
  ParseFormulasAndParameters(root, *doc);
  ParseAreas(root, *doc);
  return doc;
}

// Keys are added in a fixed order, which ordered_json keeps, so an unchanged model saves to
// identical text. Links are written by the names of the tables and fields they point to, so every
// link pointer must refer to a node of this document.
std::string Serialize(const TReportDocument& doc) {
  Json root;
  root["format"] = kFormat;
  root["version"] = kVersion;
  root["title"] = U8(doc.Title);
  root["width"] = doc.Width;
  root["defaultFont"] = FontJson(doc.DefaultFont);
  root["options"] = Json{{"displayProgressDialog", doc.DisplayProgressDialog},
                         {"verifyOnEveryPrint", doc.VerifyOnEveryPrint},
                         {"enableParameterPrompting", doc.EnableParameterPrompting},
                         {"fieldMappingType", static_cast<int>(doc.FieldMappingType)}};
  // Unknown option keys go after the four known ones.
  PutUnknownKeys(root["options"], doc.UnknownOptionKeys);
  Json tables = Json::array();
  for (const auto& t : doc.Tables) {
    Json j;
    j["name"] = U8(t->Name);
    j["location"] = U8(t->Location);
    j["subLocation"] = U8(t->SubLocation);
    j["connection"] = U8(t->ConnectBuffer);
    j["tableType"] = t->TableType;
    j["dllName"] = U8(t->DllName);
    j["serverName"] = U8(t->ServerName);
    j["serverType"] = U8(t->ServerType);
    j["databaseName"] = U8(t->DatabaseName);
    j["userId"] = U8(t->UserId);
    Json fields = Json::array();
    for (const auto& f : t->Fields) {
      Json fj;
      fj["name"] = U8(f->Name);
      fj["type"] = Name(kValueTypes, f->Type);
      // A length of 0 is left out; reading treats a missing length as 0, so it round-trips.
      if (f->Length) fj["length"] = f->Length;
      PutUnknownKeys(fj, f->UnknownKeys);
      fields.push_back(std::move(fj));
    }
    j["fields"] = std::move(fields);
    PutUnknownKeys(j, t->UnknownKeys);
    tables.push_back(std::move(j));
  }
  root["tables"] = std::move(tables);
  Json links = Json::array();
  for (const auto& l : doc.Links) {
    Json j;
    // Only names are written, and ParseLinks looks them up again on load.
    j["source"] = U8(l->Source->Name);
    j["destination"] = U8(l->Destination->Name);
    j["sourceFields"] = Json::array();
    for (const TReportField* f : l->SourceFields) j["sourceFields"].push_back(U8(f->Name));
    j["destinationFields"] = Json::array();
    for (const TReportField* f : l->DestinationFields) j["destinationFields"].push_back(U8(f->Name));
    j["joinType"] = Name(kJoinTypes, l->JoinType);
    j["lookupType"] = Name(kLookUpTypes, l->LookUpType);
    j["partialMatch"] = l->PartialMatch;
    j["indexInUse"] = l->IndexInUse;
    PutUnknownKeys(j, l->UnknownKeys);
    links.push_back(std::move(j));
  }
  root["links"] = std::move(links);
  Json parameters = Json::array();
  for (const auto& p : doc.Parameters) {
    Json j{{"name", U8(p->Name)}, {"prompt", U8(p->Prompt)}, {"type", Name(kValueTypes, p->Type)}};
    PutUnknownKeys(j, p->UnknownKeys);
    parameters.push_back(std::move(j));
  }
  root["parameters"] = std::move(parameters);
  Json formulas = Json::array();
  for (const auto& f : doc.Formulas) {
    Json j{{"name", U8(f->Name)}, {"text", U8(f->Text)}};
    PutUnknownKeys(j, f->UnknownKeys);
    formulas.push_back(std::move(j));
  }
  root["formulas"] = std::move(formulas);
  Json areas = Json::array();
  for (const auto& a : doc.Areas) {
    Json j;
    j["name"] = U8(a->Name);
    j["kind"] = Name(kAreaKinds, a->Kind);
    j["suppress"] = a->Suppress;
    j["resetPageNumberAfter"] = a->ResetPageNumberAfter;
    if (!a->GroupConditionField.empty()) j["groupField"] = U8(a->GroupConditionField);
    Json sections = Json::array();
    for (const auto& s : a->Sections) {
      Json sj;
      sj["name"] = U8(s->Name);
      sj["width"] = s->Width;
      sj["height"] = s->Height;
      sj["suppress"] = s->Suppress;
      Json conditions = Json::object();
      // Formula type numbers become decimal keys, the only form ParseAreas accepts back.
      for (const auto& [type, text] : s->ConditionFormulas) conditions[std::to_string(type)] = U8(text);
      sj["conditions"] = std::move(conditions);
      Json objects = Json::array();
      for (const auto& o : s->Objects) {
        Json oj;
        oj["kind"] = Name(kObjectKinds, o->Kind);
        oj["name"] = U8(o->Name);
        oj["left"] = o->Left;
        oj["top"] = o->Top;
        oj["width"] = o->Width;
        oj["height"] = o->Height;
        oj["suppress"] = o->Suppress;
        oj["canGrow"] = o->CanGrow;
        // Text objects save "text" and the other kinds save "field", mirroring ParseObject.
        if (o->Kind == crTextObject) oj["text"] = U8(o->Text);
        else oj["field"] = U8(o->Field);
        if (o->Kind != crBlobFieldObject) {
          oj["font"] = FontJson(o->Font);
          oj["alignment"] = Name(kAlignments, o->Alignment);
          oj["textColor"] = ColorText(o->TextColor);
        }
        PutUnknownKeys(oj, o->UnknownKeys);
        objects.push_back(std::move(oj));
      }
      sj["objects"] = std::move(objects);
      PutUnknownKeys(sj, s->UnknownKeys);
      sections.push_back(std::move(sj));
    }
    j["sections"] = std::move(sections);
    PutUnknownKeys(j, a->UnknownKeys);
    areas.push_back(std::move(j));
  }
  root["areas"] = std::move(areas);
  // Root unknown keys come after "areas", the last known key.
  PutUnknownKeys(root, doc.UnknownKeys);
  std::string out;
  Print(root, 0, out);
  // The printed text has no final newline of its own, so one is added.
  return out + "\n";
}

// Both ENOENT and ENOTDIR map to HRESULT_PATH_NOT_FOUND; Load replaces ENOENT on open with
// HRESULT_FILE_NOT_FOUND. Any errno not listed becomes E_FAIL.
HRESULT StatusFromErrno(int error) {
  switch (error) {
    case ENOENT: return HRESULT_PATH_NOT_FOUND;
    case ENOTDIR: return HRESULT_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return HRESULT_DISK_FULL;
    case ENOMEM: return E_OUTOFMEMORY;
    case ETXTBSY:
    case EBUSY:
      return HRESULT_SHARING_VIOLATION;
    default: return E_FAIL;
  }
}

std::unique_ptr<TReportDocument> Load(const std::filesystem::path& path) {
  // O_CLOEXEC keeps the descriptor from leaking into child processes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    throw EReportDocumentError(error == ENOENT ? HRESULT_FILE_NOT_FOUND : StatusFromErrno(error),
                               U16("cannot open " + path.string() + ": " + std::strerror(error)));
  }
  // The closer shuts the descriptor on every exit, including each throw below.
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Directories, devices and pipes are refused before any reading.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    throw EReportDocumentError(E_ACCESSDENIED, U16(path.string() + " is not a file"));
  // An early size check from fstat; the loop below checks again, so memory stays bounded even if
  // the file grows while being read.
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileSize)
    throw EReportDocumentError(HRESULT_FILE_CORRUPT, U16("not a report document: " + path.string() + " is too large"));
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A read interrupted by a signal is retried instead of being reported.
      if (errno == EINTR) continue;
      const int error = errno;
      throw EReportDocumentError(StatusFromErrno(error), U16("cannot read " + path.string() + ": " + std::strerror(error)));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > kMaxFileSize)
      throw EReportDocumentError(HRESULT_FILE_CORRUPT, U16("not a report document: " + path.string() + " is too large"));
  }
  try {
    return Parse(bytes);
  } catch (const EReportDocumentError& e) {
    // The status is kept and the message gains the path, for example "/r/a.json: not a report
    // document: tables[0].name: missing".
    throw EReportDocumentError(e.Status, U16(path.string() + ": ") + e.Message);
  }
}

// Reports failure as an HRESULT instead of throwing; the message goes to error only when a pointer
// is given. Serializing happens first, so nothing on disk is touched if it fails.
HRESULT Save(const TReportDocument& document, const std::filesystem::path& path, UnicodeString* error) {
  auto fail = [&](HRESULT status, const std::string& why) {
    if (error) *error = U16("cannot save " + path.string() + ": " + why);
    return status;
  };
  if (path.empty()) return fail(E_INVALIDARG, "no file name");
  std::string content;
  try {
    content = Serialize(document);
  } catch (const std::bad_alloc&) {
    return fail(E_OUTOFMEMORY, "out of memory");
  }

  // A link is followed, so that the file it names is replaced, not the link.
  std::error_code ec;
  // canonical resolves the whole chain of links and sets ec for a link whose target does not
  // exist.
  std::filesystem::path target = path;
  if (std::filesystem::is_symlink(target, ec)) {
    target = std::filesystem::canonical(path, ec);
    if (ec) return fail(HRESULT_PATH_NOT_FOUND, "the link leads nowhere");
  }
  struct stat info {};
  // When stat fails there is no file yet, and the new file is written without these checks.
  if (::stat(target.c_str(), &info) == 0) {
    // Only regular files are replaced. The mask 0222 tests the owner, group and other write bits
    // together.
    if (!S_ISREG(info.st_mode)) return fail(E_ACCESSDENIED, "not a file");
    // Renaming over a read-only file would succeed here; the file's own
    // protection is honoured as the system would on writing it in place.
    // A file without any write permission counts as read-only even for a
    // user the system would let write it, as the read-only flag does.
    if (::access(target.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0)
      return fail(E_ACCESSDENIED, "the file is read-only");
  }
  // A new file gets the permissions the process's mask allows, an existing one keeps its own.
  if (const int e = ReplaceFileAtomic(Utf8ToUnicode(target.string()), content, {}))
    return fail(StatusFromErrno(e), std::strerror(e));
  // Reached only when ReplaceFileAtomic returned 0.
  return S_OK;
}

}  // namespace ReportDocumentFile
