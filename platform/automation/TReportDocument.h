#pragma once
// The report-document server's model of one report: plain data, no files,
// no interfaces. Nodes are held by unique_ptr so that their addresses stay
// valid while the report grows (the interface objects point at them).
// Lengths are twips, font sizes points.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/AutomationTypes.h"

// Keys of a node that this server does not know (a later minor version's
// additions), each with its value as JSON text, in file order. A save writes
// them back after the known keys, so that they are not lost.
using TUnknownKeys = std::vector<std::pair<std::string, std::string>>;

struct TReportFont {
  UnicodeString Name = u"Arial";
  double Size = 10;
  bool Bold = false;
  bool Italic = false;
  TUnknownKeys UnknownKeys{};
};

struct TReportField {
  UnicodeString Name;  // bare name: VERIFACTU_GUID
  CRFieldValueType Type = crStringField;
  std::int32_t Length = 0;  // characters of a string field, 0 when not given
  TUnknownKeys UnknownKeys{};
};

struct TReportTable {
  UnicodeString Name;  // alias in the report, unique
  UnicodeString Location;
  UnicodeString SubLocation;
  UnicodeString ConnectBuffer;
  std::int32_t TableType = 0;
  UnicodeString DllName;
  UnicodeString ServerName;
  UnicodeString ServerType;
  UnicodeString DatabaseName;
  UnicodeString UserId;
  std::vector<std::unique_ptr<TReportField>> Fields;
  TUnknownKeys UnknownKeys{};

  TReportField* FindField(std::u16string_view name) const;
};

struct TReportLink {
  TReportTable* Source = nullptr;
  TReportTable* Destination = nullptr;
  std::vector<TReportField*> SourceFields;
  std::vector<TReportField*> DestinationFields;
  CRLinkJoinType JoinType = crJTEqual;
  CRLinkLookUpType LookUpType = crLTLookupParallel;
  bool PartialMatch = false;
  bool IndexInUse = false;
  TUnknownKeys UnknownKeys{};
};

struct TReportFormula {
  UnicodeString Name;  // bare name: fVF_TextoAEAT
  UnicodeString Text;
  TUnknownKeys UnknownKeys{};
};

struct TReportParameter {
  UnicodeString Name;  // bare name
  UnicodeString Prompt;
  CRFieldValueType Type = crStringField;
  TUnknownKeys UnknownKeys{};
};

struct TReportObject {
  CRReportObjectKind Kind = crTextObject;
  UnicodeString Name;
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool Suppress = false;
  bool CanGrow = false;
  UnicodeString Text;   // text objects
  UnicodeString Field;  // field and blob field objects: {TABLE.FIELD} or {@formula}
  TReportFont Font;     // text and field objects
  CRAlignment Alignment = crDefaultAlign;
  OLE_COLOR TextColor = 0;
  // A size the server chose follows the font (and a text object's width its
  // text) until the size is set; not stored in the file.
  bool AutoWidth = false;
  bool AutoHeight = false;
  TUnknownKeys UnknownKeys{};
};

struct TReportSection {
  UnicodeString Name;  // unique in the report
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool Suppress = false;
  std::map<std::int32_t, UnicodeString> ConditionFormulas;  // by formula type; 0 is the suppress condition
  std::vector<std::unique_ptr<TReportObject>> Objects;
  TUnknownKeys UnknownKeys{};

  // Grows the section so that it holds the object (never shrinks it).
  void Fit(const TReportObject& object);
};

struct TReportArea {
  UnicodeString Name;
  CRAreaKind Kind = crDetail;
  bool Suppress = false;
  bool ResetPageNumberAfter = false;
  UnicodeString GroupConditionField;  // group areas: {TABLE.FIELD} or {@formula}; may be empty
  std::vector<std::unique_ptr<TReportSection>> Sections;
  TUnknownKeys UnknownKeys{};
};

// What a report document can refer to by a field text.
struct TResolvedField {
  TReportTable* Table = nullptr;  // database field: table and field
  TReportField* Field = nullptr;
  TReportFormula* Formula = nullptr;  // formula field
  explicit operator bool() const { return Field || Formula; }
};

struct TReportDocument {
  UnicodeString Title;
  std::int32_t Width = 11520;  // printable width of the page: the width sections get by default
  TReportFont DefaultFont;     // font of the objects the server adds
  bool DisplayProgressDialog = true;
  bool VerifyOnEveryPrint = false;
  bool EnableParameterPrompting = true;
  CRFieldMappingType FieldMappingType = crAutoFieldMapping;
  std::vector<std::unique_ptr<TReportTable>> Tables;
  std::vector<std::unique_ptr<TReportLink>> Links;
  std::vector<std::unique_ptr<TReportFormula>> Formulas;
  std::vector<std::unique_ptr<TReportParameter>> Parameters;
  std::vector<std::unique_ptr<TReportArea>> Areas;
  TUnknownKeys UnknownKeys{};
  TUnknownKeys UnknownOptionKeys{};  // of "options"

  TReportTable* FindTable(std::u16string_view name) const;
  TReportFormula* FindFormula(std::u16string_view name) const;
  // "{TABLE.FIELD}" or "{@formula}", exactly.
  TResolvedField ResolveField(std::u16string_view fieldText) const;

  // Names the server gives new things: the location itself when free,
  // otherwise location + "_1", "_2" ...; prefix + the lowest free number.
  UnicodeString FreeTableName(const UnicodeString& location) const;
  UnicodeString FreeSectionName() const;
  UnicodeString FreeObjectName(std::u16string_view prefix) const;

  // Builders for tools and tests; each gives the new node, owned by the document.
  TReportTable& AddTable(const UnicodeString& name, const std::vector<TReportField>& fields);
  TReportArea& AddArea(const UnicodeString& name, CRAreaKind kind, const UnicodeString& groupField = {});
  TReportSection& AddSection(TReportArea& area, const UnicodeString& name, std::int32_t height);
  TReportObject& AddText(TReportSection& section, const UnicodeString& text, std::int32_t left, std::int32_t top);
  TReportObject& AddField(TReportSection& section, const UnicodeString& field, std::int32_t left, std::int32_t top);
  TReportObject& AddBlobField(TReportSection& section, const UnicodeString& field, std::int32_t left,
                              std::int32_t top);
  TReportFormula& AddFormula(const UnicodeString& name, const UnicodeString& text);
  TReportParameter& AddParameter(const UnicodeString& name, const UnicodeString& prompt,
                                 CRFieldValueType type = crStringField);
};

// "{TABLE.FIELD}"
UnicodeString DatabaseFieldText(const TReportTable& table, const TReportField& field);
// "{@name}"
UnicodeString FormulaFieldText(const TReportFormula& formula);
// Formula and parameter names: letters, digits and "_", not empty.
bool IsPlainName(std::u16string_view name);
