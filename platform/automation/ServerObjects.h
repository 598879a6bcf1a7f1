/*
 * Declares the interface classes of the report-document server, one per kind of report node plus a
 * collection class per list. TServerReport wraps one TReportState, and the views reached from it
 * are built afresh on each getter or 1-based Item call from a shared StatePtr and raw pointers
 * into the document, so two calls give two objects for one node. Child views also keep the parent
 * node they came from, a section its area, a field its table, an object its section, so Parent,
 * Table and Fit calls need no search.
 */
#pragma once
// The objects of the report-document server: thin views on one open
// TReportDocument. Every object holds the report's state, so an object
// handed out keeps its report alive; none of them owns a node of the
// document. Internal to platform/automation.

#include <filesystem>
#include <memory>

#include "platform/automation/ReportInterfaces.h"
#include "platform/automation/TReportDocument.h"

namespace ReportServer {

// One open report: its document and the temporary copy it was read from.
struct TReportState {
  // Owned by the state alone; views reach their nodes through it and never delete them.
  std::unique_ptr<TReportDocument> Doc;
  std::filesystem::path TempCopy;  // removed with the state
  // Runs when the last holder of the StatePtr lets go, which can be any view, since each holds
  // one.
  ~TReportState();
};
using StatePtr = std::shared_ptr<TReportState>;

// Failure with the server's description of it.
HRESULT Fail(HRESULT status, const UnicodeString& description);
// Called by the 1-based Item methods with the refused index and the list's size.
HRESULT BadIndex(std::int32_t index, std::size_t count);
// true becomes 1, not the -1 of VARIANT_TRUE; the setters in turn take any nonzero value as true.
inline VARIANT_BOOL Bool(bool value) { return value ? 1 : 0; }

class TServerApplication : public IApplication {
 public:
  HRESULT OpenReport(const UnicodeString& filePath, const Variant& openMethod, IReportPtr* report) override;
};

// Root view of one open report; other views return to it through ReportOf, which wraps the same
// state in a new TServerReport.
class TServerReport : public IReport {
 public:
  // explicit, so a StatePtr never turns into a report view by implicit conversion.
  explicit TServerReport(StatePtr state) : state_(std::move(state)) {}
  HRESULT get_DisplayProgressDialog(VARIANT_BOOL* value) override;
  HRESULT put_DisplayProgressDialog(VARIANT_BOOL value) override;
  HRESULT get_VerifyOnEveryPrint(VARIANT_BOOL* value) override;
  HRESULT put_VerifyOnEveryPrint(VARIANT_BOOL value) override;
  HRESULT get_EnableParameterPrompting(VARIANT_BOOL* value) override;
  HRESULT put_EnableParameterPrompting(VARIANT_BOOL value) override;
  HRESULT get_FieldMappingType(CRFieldMappingType* value) override;
  HRESULT put_FieldMappingType(CRFieldMappingType value) override;
  HRESULT get_ParameterFields(IParameterFieldDefinitionsPtr* value) override;
  HRESULT get_Database(IDatabasePtr* value) override;
  HRESULT get_Areas(IAreasPtr* value) override;
  HRESULT get_FormulaFields(IFormulaFieldDefinitionsPtr* value) override;
  HRESULT Save(const UnicodeString& filePath) override;

 private:
  StatePtr state_;
};

class TServerParameterFields : public IParameterFieldDefinitions {
 public:
  explicit TServerParameterFields(StatePtr state) : state_(std::move(state)) {}
  HRESULT get_Count(std::int32_t* value) override;
  HRESULT Item(std::int32_t index, IParameterFieldDefinitionPtr* value) override;

 private:
  StatePtr state_;
};

// node_ points into the document's parameter list and is not owned.
class TServerParameterField : public IParameterFieldDefinition {
 public:
  TServerParameterField(StatePtr state, TReportParameter* node) : state_(std::move(state)), node_(node) {}
  HRESULT get_Name(UnicodeString* value) override;
  HRESULT get_ParameterFieldName(UnicodeString* value) override;
  HRESULT get_Prompt(UnicodeString* value) override;

 private:
  StatePtr state_;
  TReportParameter* node_;
};

class TServerDatabase : public IDatabase {
 public:
  explicit TServerDatabase(StatePtr state) : state_(std::move(state)) {}
  // Verify checks nothing and always returns S_OK.
  HRESULT Verify() override { return S_OK; }
  HRESULT get_Tables(IDatabaseTablesPtr* value) override;
  HRESULT get_Links(ITableLinksPtr* value) override;

 private:
  StatePtr state_;
};

class TServerTables : public IDatabaseTables {
 public:
  explicit TServerTables(StatePtr state) : state_(std::move(state)) {}
  HRESULT get_Count(std::int32_t* value) override;
  HRESULT Item(std::int32_t index, IDatabaseTablePtr* value) override;
  HRESULT Add(const UnicodeString& location, const Variant& subLocation, const Variant& connectBufferString,
              const Variant& tableType, const Variant& dllName, const Variant& serverName, const Variant& serverType,
              const Variant& databaseName, const Variant& userId, const Variant& password) override;

 private:
  StatePtr state_;
};

class TServerTable : public IDatabaseTable {
 public:
  // node_ is the table node; it is what TServerLinks::Add compares to tell tables apart.
  TServerTable(StatePtr state, TReportTable* node) : state_(std::move(state)), node_(node) {}
  HRESULT get_Name(UnicodeString* value) override;
  HRESULT get_Location(UnicodeString* value) override;
  HRESULT get_SubLocation(UnicodeString* value) override;
  HRESULT get_ConnectBufferString(UnicodeString* value) override;
  HRESULT get_ServerType(UnicodeString* value) override;
  HRESULT get_Fields(IDatabaseFieldDefinitionsPtr* value) override;

  // State() and Node() let TServerLinks::Add confirm that a table view belongs to this report and
  // that the two linked tables differ.
  const TReportState* State() const { return state_.get(); }
  TReportTable* Node() const { return node_; }

 private:
  StatePtr state_;
  TReportTable* node_;
};

class TServerFields : public IDatabaseFieldDefinitions {
 public:
  // table_ is where Item and GetItemByName look for fields.
  TServerFields(StatePtr state, TReportTable* table) : state_(std::move(state)), table_(table) {}
  HRESULT get_Count(std::int32_t* value) override;
  HRESULT Item(std::int32_t index, IDatabaseFieldDefinitionPtr* value) override;
  HRESULT GetItemByName(const UnicodeString& name, IDatabaseFieldDefinitionPtr* value) override;

 private:
  StatePtr state_;
  TReportTable* table_;
};

class TServerField : public IDatabaseFieldDefinition {
 public:
  // Keeps the field's table along with the field, since get_Name and get_Table need it.
  TServerField(StatePtr state, TReportTable* table, TReportField* node)
      : state_(std::move(state)), table_(table), node_(node) {}
  HRESULT get_Name(UnicodeString* value) override;
  HRESULT get_ValueType(CRFieldValueType* value) override;
  HRESULT get_DatabaseFieldName(UnicodeString* value) override;
  HRESULT get_Table(IDatabaseTablePtr* value) override;

  // State() is compared by address with the links view's state, so a field of another open report
  // is refused.
  const TReportState* State() const { return state_.get(); }
  // Table() is compared with the link side's table node in TServerLinks::Add, so a field offered
  // for the wrong table is refused.
  TReportTable* Table() const { return table_; }
  TReportField* Node() const { return node_; }

 private:
  StatePtr state_;
  TReportTable* table_;
  TReportField* node_;
};

class TServerLinks : public ITableLinks {
 public:
  // Add appends to the document's link list and hands back a view of the new link.
  explicit TServerLinks(StatePtr state) : state_(std::move(state)) {}
  HRESULT get_Count(std::int32_t* value) override;
  HRESULT Item(std::int32_t index, ITableLinkPtr* value) override;
  HRESULT Add(const IDatabaseTablePtr& sourceTable, const IDatabaseTablePtr& destinationTable,
              const Variant& sourceFields, const Variant& destinationFields, CRLinkJoinType joinType,
              CRLinkLookUpType lookUpType, VARIANT_BOOL partialMatchEnabled, VARIANT_BOOL indexInUse,
              ITableLinkPtr* link) override;

 private:
  StatePtr state_;
};

class TServerLink : public ITableLink {
 public:
  // node_ is one link; its Source and Destination tables pair with the field lists of the same
  // side.
  TServerLink(StatePtr state, TReportLink* node) : state_(std::move(state)), node_(node) {}
  HRESULT get_SourceTable(IDatabaseTablePtr* value) override;
  HRESULT get_DestinationTable(IDatabaseTablePtr* value) override;
  HRESULT get_SourceFieldCount(std::int32_t* value) override;
  HRESULT SourceField(std::int32_t index, IDatabaseFieldDefinitionPtr* value) override;
  HRESULT get_DestinationFieldCount(std::int32_t* value) override;
  HRESULT DestinationField(std::int32_t index, IDatabaseFieldDefinitionPtr* value) override;
  HRESULT get_JoinType(CRLinkJoinType* value) override;
  HRESULT get_LookUpType(CRLinkLookUpType* value) override;
  HRESULT get_PartialMatchEnabled(VARIANT_BOOL* value) override;
  HRESULT get_IndexInUse(VARIANT_BOOL* value) override;

 private:
  StatePtr state_;
  TReportLink* node_;
};

class TServerAreas : public IAreas {
 public:
  // Lists the document's areas, read on every call.
  explicit TServerAreas(StatePtr state) : state_(std::move(state)) {}
  HRESULT get_Count(std::int32_t* value) override;
  HRESULT Item(std::int32_t index, IAreaPtr* value) override;

 private:
  StatePtr state_;
};

class TServerArea : public IArea {
 public:
  // node_ is one area; its sections view and GroupConditionField both start from it.
  TServerArea(StatePtr state, TReportArea* node) : state_(std::move(state)), node_(node) {}
  HRESULT get_Name(UnicodeString* value) override;
  HRESULT get_Kind(CRAreaKind* value) override;
  HRESULT get_Sections(ISectionsPtr* value) override;
  HRESULT get_Suppress(VARIANT_BOOL* value) override;
  HRESULT put_Suppress(VARIANT_BOOL value) override;
  HRESULT get_ResetPageNumberAfter(VARIANT_BOOL* value) override;
  HRESULT put_ResetPageNumberAfter(VARIANT_BOOL value) override;
  HRESULT get_GroupConditionField(ComPtr<IDispatch>* value) override;
  HRESULT get_Parent(IReportPtr* value) override;

 private:
  StatePtr state_;
  TReportArea* node_;
};

class TServerSections : public ISections {
 public:
  // area_ is the list Add inserts into and the source of a new section's width.
  TServerSections(StatePtr state, TReportArea* area) : state_(std::move(state)), area_(area) {}
  HRESULT get_Count(std::int32_t* value) override;
  HRESULT Item(std::int32_t index, ISectionPtr* value) override;
  HRESULT Add(std::int32_t index, ISectionPtr* section) override;

 private:
  StatePtr state_;
  TReportArea* area_;
};

class TServerSection : public ISection {
 public:
  // area_ is kept so get_Parent can rebuild the area view; node_ is the section that objects are
  // added to.
  TServerSection(StatePtr state, TReportArea* area, TReportSection* node)
      : state_(std::move(state)), area_(area), node_(node) {}
  HRESULT get_Name(UnicodeString* value) override;
  HRESULT get_Width(std::int32_t* value) override;
  HRESULT get_Height(std::int32_t* value) override;
  HRESULT put_Height(std::int32_t value) override;
  HRESULT get_Suppress(VARIANT_BOOL* value) override;
  HRESULT put_Suppress(VARIANT_BOOL value) override;
  HRESULT get_ConditionFormula(std::int32_t formulaType, UnicodeString* value) override;
  HRESULT put_ConditionFormula(std::int32_t formulaType, const UnicodeString& value) override;
  HRESULT get_Parent(IAreaPtr* value) override;
  HRESULT get_ReportObjects(IReportObjectsPtr* value) override;
  HRESULT AddBlobFieldObject(const UnicodeString& field, std::int32_t left, std::int32_t top,
                             IBlobFieldObjectPtr* object) override;
  // formatText is a Variant so it can be omitted; only its type is checked.
  HRESULT AddTextObject(const UnicodeString& text, std::int32_t left, std::int32_t top, const Variant& formatText,
                        ITextObjectPtr* object) override;
  HRESULT AddFieldObject(const UnicodeString& field, std::int32_t left, std::int32_t top,
                         IFieldObjectPtr* object) override;

 private:
  StatePtr state_;
  TReportArea* area_;
  TReportSection* node_;
};

class TServerReportObjects : public IReportObjects {
 public:
  // section_ is both the list Item reads and the section handed to each object view for Fit.
  TServerReportObjects(StatePtr state, TReportSection* section) : state_(std::move(state)), section_(section) {}
  HRESULT get_Count(std::int32_t* value) override;
  HRESULT Item(std::int32_t index, IReportObjectPtr* value) override;

 private:
  StatePtr state_;
  TReportSection* section_;
};

// The interface object for a report object node of any kind.
IReportObjectPtr MakeReportObject(const StatePtr& state, TReportSection* section, TReportObject* node);

// Formula collection of the report; its Add takes a name and a formula text.
class TServerFormulas : public IFormulaFieldDefinitions {
 public:
  explicit TServerFormulas(StatePtr state) : state_(std::move(state)) {}
  HRESULT get_Count(std::int32_t* value) override;
  HRESULT Item(std::int32_t index, IFormulaFieldDefinitionPtr* value) override;
  HRESULT Add(const UnicodeString& name, const UnicodeString& text, IFormulaFieldDefinitionPtr* field) override;

 private:
  StatePtr state_;
};

class TServerFormula : public IFormulaFieldDefinition {
 public:
  // Also built by TServerArea::get_GroupConditionField when a group's condition resolves to a
  // formula.
  TServerFormula(StatePtr state, TReportFormula* node) : state_(std::move(state)), node_(node) {}
  HRESULT get_Name(UnicodeString* value) override;
  HRESULT get_ValueType(CRFieldValueType* value) override;
  HRESULT get_FormulaFieldName(UnicodeString* value) override;
  HRESULT get_Text(UnicodeString* value) override;
  HRESULT put_Text(const UnicodeString& value) override;

 private:
  StatePtr state_;
  TReportFormula* node_;
};

}  // namespace ReportServer
