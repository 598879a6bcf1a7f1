#pragma once
// The object model of the report automation server, as abstract interfaces.
// This header plays the part of the server's type library, so all of its
// interfaces live here together. Properties are get_X / put_X pairs; every
// call returns an HRESULT and gives its value through the last parameter.
// A null out pointer gives E_POINTER.

#include <cstdint>

#include "platform/automation/AutomationTypes.h"

class IApplication;
class IReport;
class IParameterFieldDefinitions;
class IParameterFieldDefinition;
class IDatabase;
class IDatabaseTables;
class IDatabaseTable;
class IFieldDefinition;
class IDatabaseFieldDefinitions;
class IDatabaseFieldDefinition;
class ITableLinks;
class ITableLink;
class IAreas;
class IArea;
class ISections;
class ISection;
class IReportObjects;
class IReportObject;
class IFormattedObject;
class IBlobFieldObject;
class ITextObject;
class IFieldObject;
class IFormulaFieldDefinitions;
class IFormulaFieldDefinition;
class IFontDisp;
class IFont;

using IApplicationPtr = ComPtr<IApplication>;
using IReportPtr = ComPtr<IReport>;
using IParameterFieldDefinitionsPtr = ComPtr<IParameterFieldDefinitions>;
using IParameterFieldDefinitionPtr = ComPtr<IParameterFieldDefinition>;
using IDatabasePtr = ComPtr<IDatabase>;
using IDatabaseTablesPtr = ComPtr<IDatabaseTables>;
using IDatabaseTablePtr = ComPtr<IDatabaseTable>;
using IFieldDefinitionPtr = ComPtr<IFieldDefinition>;
using IDatabaseFieldDefinitionsPtr = ComPtr<IDatabaseFieldDefinitions>;
using IDatabaseFieldDefinitionPtr = ComPtr<IDatabaseFieldDefinition>;
using ITableLinksPtr = ComPtr<ITableLinks>;
using ITableLinkPtr = ComPtr<ITableLink>;
using IAreasPtr = ComPtr<IAreas>;
using IAreaPtr = ComPtr<IArea>;
using ISectionsPtr = ComPtr<ISections>;
using ISectionPtr = ComPtr<ISection>;
using IReportObjectsPtr = ComPtr<IReportObjects>;
using IReportObjectPtr = ComPtr<IReportObject>;
using IFormattedObjectPtr = ComPtr<IFormattedObject>;
using IBlobFieldObjectPtr = ComPtr<IBlobFieldObject>;
using ITextObjectPtr = ComPtr<ITextObject>;
using IFieldObjectPtr = ComPtr<IFieldObject>;
using IFormulaFieldDefinitionsPtr = ComPtr<IFormulaFieldDefinitions>;
using IFormulaFieldDefinitionPtr = ComPtr<IFormulaFieldDefinition>;
using IFontDispPtr = ComPtr<IFontDisp>;
using IFontPtr = ComPtr<IFont>;

// The server's application object: the entry to everything else.
class IApplication : public IDispatch {
 public:
  // Opens a report file. openMethod: empty or 0 reads the file in place,
  // crOpenReportByTempCopy (1) works on a temporary copy, which goes when the
  // report is released. Failures: HRESULT_FILE_NOT_FOUND (no such file),
  // HRESULT_FILE_CORRUPT (no report document), HRESULT_UNSUPPORTED_TYPE (a
  // later version), E_ACCESSDENIED (unreadable); GetLastErrorDescription
  // (AutomationStatus.h) then says what and where.
  virtual HRESULT OpenReport(const UnicodeString& filePath, const Variant& openMethod, IReportPtr* report) = 0;
};

class IReport : public IDispatch {
 public:
  virtual HRESULT get_DisplayProgressDialog(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_DisplayProgressDialog(VARIANT_BOOL value) = 0;
  virtual HRESULT get_VerifyOnEveryPrint(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_VerifyOnEveryPrint(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EnableParameterPrompting(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EnableParameterPrompting(VARIANT_BOOL value) = 0;
  virtual HRESULT get_FieldMappingType(CRFieldMappingType* value) = 0;
  virtual HRESULT put_FieldMappingType(CRFieldMappingType value) = 0;

  virtual HRESULT get_ParameterFields(IParameterFieldDefinitionsPtr* value) = 0;
  virtual HRESULT get_Database(IDatabasePtr* value) = 0;
  virtual HRESULT get_Areas(IAreasPtr* value) = 0;
  virtual HRESULT get_FormulaFields(IFormulaFieldDefinitionsPtr* value) = 0;

  // Writes the whole report to filePath, replacing the file only once the new
  // content is complete. S_OK on success; a failure status when the file
  // cannot be written (read-only, missing folder, disk full), and then any
  // file already there is left as it was.
  virtual HRESULT Save(const UnicodeString& filePath) = 0;
};

class IParameterFieldDefinitions : public IDispatch {
 public:
  virtual HRESULT get_Count(std::int32_t* value) = 0;
  virtual HRESULT Item(std::int32_t index, IParameterFieldDefinitionPtr* value) = 0;
};

class IParameterFieldDefinition : public IDispatch {
 public:
  // "{?Name}"
  virtual HRESULT get_Name(UnicodeString* value) = 0;
  // "Name"
  virtual HRESULT get_ParameterFieldName(UnicodeString* value) = 0;
  virtual HRESULT get_Prompt(UnicodeString* value) = 0;
};

class IDatabase : public IDispatch {
 public:
  // Checks the report's tables against their data sources; the server only
  // checks that every table still answers (always S_OK).
  virtual HRESULT Verify() = 0;
  virtual HRESULT get_Tables(IDatabaseTablesPtr* value) = 0;
  virtual HRESULT get_Links(ITableLinksPtr* value) = 0;
};

class IDatabaseTables : public IDispatch {
 public:
  virtual HRESULT get_Count(std::int32_t* value) = 0;
  virtual HRESULT Item(std::int32_t index, IDatabaseTablePtr* value) = 0;
  // Adds a table; it comes last in the collection. Its name is the location
  // (with "_1", "_2" ... appended when the report already has that name).
  // A connection buffer that names a data source ("DSN=name;...") gives the
  // table the fields that the data source describes for that location; an
  // unknown data source or table leaves it without fields and gives S_FALSE
  // (success; the description says why). The password is never kept in the
  // report.
  virtual HRESULT Add(const UnicodeString& location, const Variant& subLocation = Variant(),
                      const Variant& connectBufferString = Variant(), const Variant& tableType = Variant(),
                      const Variant& dllName = Variant(), const Variant& serverName = Variant(),
                      const Variant& serverType = Variant(), const Variant& databaseName = Variant(),
                      const Variant& userId = Variant(), const Variant& password = Variant()) = 0;
};

class IDatabaseTable : public IDispatch {
 public:
  // The table's name (its alias) in the report.
  virtual HRESULT get_Name(UnicodeString* value) = 0;
  virtual HRESULT get_Location(UnicodeString* value) = 0;
  virtual HRESULT get_SubLocation(UnicodeString* value) = 0;
  virtual HRESULT get_ConnectBufferString(UnicodeString* value) = 0;
  virtual HRESULT get_ServerType(UnicodeString* value) = 0;
  virtual HRESULT get_Fields(IDatabaseFieldDefinitionsPtr* value) = 0;
};

// What every field of a report has: database fields, formula fields,
// parameter fields.
class IFieldDefinition : public IDispatch {
 public:
  // The field as report formulas name it: "{TABLE.FIELD}", "{@formula}".
  virtual HRESULT get_Name(UnicodeString* value) = 0;
  virtual HRESULT get_ValueType(CRFieldValueType* value) = 0;
};

class IDatabaseFieldDefinitions : public IDispatch {
 public:
  virtual HRESULT get_Count(std::int32_t* value) = 0;
  virtual HRESULT Item(std::int32_t index, IDatabaseFieldDefinitionPtr* value) = 0;
  // By bare field name ("VERIFACTU_GUID"), exact; CRERR_UNKNOWN_FIELD when absent.
  virtual HRESULT GetItemByName(const UnicodeString& name, IDatabaseFieldDefinitionPtr* value) = 0;
};

class IDatabaseFieldDefinition : public IFieldDefinition {
 public:
  // The bare field name ("VERIFACTU_GUID").
  virtual HRESULT get_DatabaseFieldName(UnicodeString* value) = 0;
  virtual HRESULT get_Table(IDatabaseTablePtr* value) = 0;
};

class ITableLinks : public IDispatch {
 public:
  virtual HRESULT get_Count(std::int32_t* value) = 0;
  virtual HRESULT Item(std::int32_t index, ITableLinkPtr* value) = 0;
  // Links two tables of the report on fields of each. sourceFields and
  // destinationFields are object references to an IDatabaseFieldDefinition
  // of the source and destination table. E_INVALIDARG when a table or a
  // field is not of this report, or a field is not of its table.
  virtual HRESULT Add(const IDatabaseTablePtr& sourceTable, const IDatabaseTablePtr& destinationTable,
                      const Variant& sourceFields, const Variant& destinationFields, CRLinkJoinType joinType,
                      CRLinkLookUpType lookUpType, VARIANT_BOOL partialMatchEnabled, VARIANT_BOOL indexInUse,
                      ITableLinkPtr* link) = 0;
};

class ITableLink : public IDispatch {
 public:
  virtual HRESULT get_SourceTable(IDatabaseTablePtr* value) = 0;
  virtual HRESULT get_DestinationTable(IDatabaseTablePtr* value) = 0;
  // The linked fields, by their "{TABLE.FIELD}" names, in order (one link
  // made by Add links one field of each side).
  virtual HRESULT get_SourceFieldCount(std::int32_t* value) = 0;
  virtual HRESULT SourceField(std::int32_t index, IDatabaseFieldDefinitionPtr* value) = 0;
  virtual HRESULT get_DestinationFieldCount(std::int32_t* value) = 0;
  virtual HRESULT DestinationField(std::int32_t index, IDatabaseFieldDefinitionPtr* value) = 0;
  virtual HRESULT get_JoinType(CRLinkJoinType* value) = 0;
  virtual HRESULT get_LookUpType(CRLinkLookUpType* value) = 0;
  virtual HRESULT get_PartialMatchEnabled(VARIANT_BOOL* value) = 0;
  virtual HRESULT get_IndexInUse(VARIANT_BOOL* value) = 0;
};

class IAreas : public IDispatch {
 public:
  virtual HRESULT get_Count(std::int32_t* value) = 0;
  virtual HRESULT Item(std::int32_t index, IAreaPtr* value) = 0;
};

class IArea : public IDispatch {
 public:
  virtual HRESULT get_Name(UnicodeString* value) = 0;
  virtual HRESULT get_Kind(CRAreaKind* value) = 0;
  virtual HRESULT get_Sections(ISectionsPtr* value) = 0;
  virtual HRESULT get_Suppress(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Suppress(VARIANT_BOOL value) = 0;
  virtual HRESULT get_ResetPageNumberAfter(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_ResetPageNumberAfter(VARIANT_BOOL value) = 0;
  // Group areas: the field the group is on (an IFieldDefinition), or null
  // for other areas and groups without one; S_OK either way.
  virtual HRESULT get_GroupConditionField(ComPtr<IDispatch>* value) = 0;
  // The report that holds the area.
  virtual HRESULT get_Parent(IReportPtr* value) = 0;
};

class ISections : public IDispatch {
 public:
  virtual HRESULT get_Count(std::int32_t* value) = 0;
  virtual HRESULT Item(std::int32_t index, ISectionPtr* value) = 0;
  // Adds a new empty section before the section at 0-based position index
  // (0 puts it first; Count or more puts it last; a negative index fails
  // with DISP_E_BADINDEX). Its width is that of the area's sections, its
  // height 240 twips.
  virtual HRESULT Add(std::int32_t index, ISectionPtr* section) = 0;
};

class ISection : public IDispatch {
 public:
  virtual HRESULT get_Name(UnicodeString* value) = 0;
  virtual HRESULT get_Width(std::int32_t* value) = 0;
  virtual HRESULT get_Height(std::int32_t* value) = 0;
  virtual HRESULT put_Height(std::int32_t value) = 0;
  virtual HRESULT get_Suppress(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Suppress(VARIANT_BOOL value) = 0;
  // formulaType 0 is the suppress condition. Unset formulas read as "".
  virtual HRESULT get_ConditionFormula(std::int32_t formulaType, UnicodeString* value) = 0;
  virtual HRESULT put_ConditionFormula(std::int32_t formulaType, const UnicodeString& value) = 0;
  // The area that holds the section.
  virtual HRESULT get_Parent(IAreaPtr* value) = 0;
  virtual HRESULT get_ReportObjects(IReportObjectsPtr* value) = 0;

  // The adders put the new object at left, top of the section. The field
  // names a field of the report: "{TABLE.FIELD}" or "{@formula}";
  // CRERR_UNKNOWN_FIELD when the report has none such, DISP_E_TYPEMISMATCH
  // when a blob field object is asked for a field that holds no blob.
  // The section grows to hold the new object.
  virtual HRESULT AddBlobFieldObject(const UnicodeString& field, std::int32_t left, std::int32_t top,
                                     IBlobFieldObjectPtr* object) = 0;
  virtual HRESULT AddTextObject(const UnicodeString& text, std::int32_t left, std::int32_t top,
                                const Variant& formatText, ITextObjectPtr* object) = 0;
  virtual HRESULT AddFieldObject(const UnicodeString& field, std::int32_t left, std::int32_t top,
                                 IFieldObjectPtr* object) = 0;
};

class IReportObjects : public IDispatch {
 public:
  virtual HRESULT get_Count(std::int32_t* value) = 0;
  // Ask the item for IBlobFieldObject, ITextObject or IFieldObject.
  virtual HRESULT Item(std::int32_t index, IReportObjectPtr* value) = 0;
};

class IReportObject : public IDispatch {
 public:
  virtual HRESULT get_Name(UnicodeString* value) = 0;
  virtual HRESULT get_Kind(CRReportObjectKind* value) = 0;
  virtual HRESULT get_Left(std::int32_t* value) = 0;
  virtual HRESULT put_Left(std::int32_t value) = 0;
  virtual HRESULT get_Top(std::int32_t* value) = 0;
  virtual HRESULT put_Top(std::int32_t value) = 0;
  // Width and height: negative values are refused with E_INVALIDARG.
  virtual HRESULT get_Width(std::int32_t* value) = 0;
  virtual HRESULT put_Width(std::int32_t value) = 0;
  virtual HRESULT get_Height(std::int32_t* value) = 0;
  virtual HRESULT put_Height(std::int32_t value) = 0;
  virtual HRESULT get_Suppress(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Suppress(VARIANT_BOOL value) = 0;
  virtual HRESULT get_CanGrow(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_CanGrow(VARIANT_BOOL value) = 0;
};

// Objects that print text: a font, an alignment and a colour.
class IFormattedObject : public IReportObject {
 public:
  // The object's font; ask it for IFont (QueryInterface) to read or change it.
  virtual HRESULT get_Font(IFontDispPtr* value) = 0;
  virtual HRESULT get_HorAlignment(CRAlignment* value) = 0;
  virtual HRESULT put_HorAlignment(CRAlignment value) = 0;
  virtual HRESULT get_TextColor(OLE_COLOR* value) = 0;
  virtual HRESULT put_TextColor(OLE_COLOR value) = 0;
};

class IBlobFieldObject : public IReportObject {
 public:
  // "{TABLE.FIELD}"
  virtual HRESULT get_Field(UnicodeString* value) = 0;
};

class ITextObject : public IFormattedObject {
 public:
  virtual HRESULT get_Text(UnicodeString* value) = 0;
  virtual HRESULT put_Text(const UnicodeString& value) = 0;
};

class IFieldObject : public IFormattedObject {
 public:
  // "{TABLE.FIELD}" or "{@formula}"
  virtual HRESULT get_Field(UnicodeString* value) = 0;
};

class IFormulaFieldDefinitions : public IDispatch {
 public:
  virtual HRESULT get_Count(std::int32_t* value) = 0;
  virtual HRESULT Item(std::int32_t index, IFormulaFieldDefinitionPtr* value) = 0;
  // Adds a formula field; E_INVALIDARG when the name is empty, holds
  // characters other than letters, digits and "_", or is taken.
  virtual HRESULT Add(const UnicodeString& name, const UnicodeString& text,
                      IFormulaFieldDefinitionPtr* field) = 0;
};

class IFormulaFieldDefinition : public IFieldDefinition {
 public:
  // The bare name ("fVF_TextoAEAT"); get_Name gives "{@fVF_TextoAEAT}".
  virtual HRESULT get_FormulaFieldName(UnicodeString* value) = 0;
  virtual HRESULT get_Text(UnicodeString* value) = 0;
  virtual HRESULT put_Text(const UnicodeString& value) = 0;
};

// The font object as report objects hand it out (a dispatch interface);
// the same object answers for IFont.
class IFontDisp : public IDispatch {};

// The system's OLE font interface.
class IFont : public virtual IUnknown {
 public:
  virtual HRESULT get_Name(UnicodeString* value) = 0;
  virtual HRESULT put_Name(const UnicodeString& value) = 0;
  // Points times 10000; zero or negative sizes are refused (E_INVALIDARG).
  virtual HRESULT get_Size(CY* value) = 0;
  virtual HRESULT put_Size(CY value) = 0;
  virtual HRESULT get_Bold(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Bold(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Italic(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Italic(VARIANT_BOOL value) = 0;
};
