#pragma once
// An in-memory report server for the adaptation tests: reports are built by
// the test, every call is answered from plain data that the test reads back
// afterwards, and any named call can be made to fail. Object sizes follow
// simple rules (below) so that tests can state exact positions.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/automation/ReportInterfaces.h"
#include "platform/automation/ReportServer.h"

namespace fake {

class Report;

// Sizes the fake gives: a text object is 100 twips per character wide and
// 220 high; a field object is as wide as given and 20 twips per point of its
// font plus 25 high (225 at the default 10 points).
constexpr std::int32_t kCharWidth = 100;
constexpr std::int32_t kTextHeight = 220;
inline std::int32_t FieldHeight(std::int64_t sizeCy) { return static_cast<std::int32_t>(sizeCy / 10000 * 20 + 25); }

class Font : public IFontDisp, public IFont {
 public:
  HRESULT get_Name(UnicodeString* v) override { return *v = Name, S_OK; }
  HRESULT put_Name(const UnicodeString& v) override { return Name = v, S_OK; }
  HRESULT get_Size(CY* v) override { return *v = Size, S_OK; }
  HRESULT put_Size(CY v) override { return Size = v, S_OK; }
  HRESULT get_Bold(VARIANT_BOOL* v) override { return *v = 0, S_OK; }
  HRESULT put_Bold(VARIANT_BOOL) override { return S_OK; }
  HRESULT get_Italic(VARIANT_BOOL* v) override { return *v = 0, S_OK; }
  HRESULT put_Italic(VARIANT_BOOL) override { return S_OK; }

  UnicodeString Name = u"Times New Roman";
  CY Size{100000};
  int NameWrites = 0;
};

// A font object that does not answer as the OLE font interface.
class DispOnlyFont : public IFontDisp {};

struct ObjectData {
  CRReportObjectKind Kind = crTextObject;
  UnicodeString Content;  // text or field
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool CanGrow = false;
  CRAlignment Alignment = crDefaultAlign;
  OLE_COLOR Color = 0;
  std::shared_ptr<Font> TheFont = std::make_shared<Font>();
  bool OfferFont = true;  // false: get_Font gives an object without IFont
};

template <class Base>
class ObjectImpl : public Base {
 public:
  explicit ObjectImpl(Report* report) : report_(report) {}
  HRESULT get_Name(UnicodeString* v) override { return *v = u"obj", S_OK; }
  HRESULT get_Kind(CRReportObjectKind* v) override { return *v = Data.Kind, S_OK; }
  HRESULT get_Left(std::int32_t* v) override { return *v = Data.Left, S_OK; }
  HRESULT put_Left(std::int32_t v) override { return Data.Left = v, S_OK; }
  HRESULT get_Top(std::int32_t* v) override { return *v = Data.Top, S_OK; }
  HRESULT put_Top(std::int32_t v) override { return Data.Top = v, S_OK; }
  HRESULT get_Width(std::int32_t* v) override;
  HRESULT put_Width(std::int32_t v) override { return Data.Width = v, S_OK; }
  HRESULT get_Height(std::int32_t* v) override;
  HRESULT put_Height(std::int32_t v) override { return Data.Height = v, heightSet_ = true, S_OK; }
  HRESULT get_Suppress(VARIANT_BOOL* v) override { return *v = 0, S_OK; }
  HRESULT put_Suppress(VARIANT_BOOL) override { return S_OK; }
  HRESULT get_CanGrow(VARIANT_BOOL* v) override { return *v = Data.CanGrow, S_OK; }
  HRESULT put_CanGrow(VARIANT_BOOL v) override { return Data.CanGrow = v != 0, S_OK; }

  ObjectData Data;

 protected:
  Report* report_;
  bool heightSet_ = false;
};

template <class Base>
class FormattedImpl : public ObjectImpl<Base> {
 public:
  using ObjectImpl<Base>::ObjectImpl;
  HRESULT get_Font(IFontDispPtr* v) override;
  HRESULT get_HorAlignment(CRAlignment* v) override { return *v = this->Data.Alignment, S_OK; }
  HRESULT put_HorAlignment(CRAlignment v) override { return this->Data.Alignment = v, S_OK; }
  HRESULT get_TextColor(OLE_COLOR* v) override { return *v = this->Data.Color, S_OK; }
  HRESULT put_TextColor(OLE_COLOR v) override { return this->Data.Color = v, S_OK; }
};

class BlobObject : public ObjectImpl<IBlobFieldObject> {
 public:
  using ObjectImpl::ObjectImpl;
  HRESULT get_Field(UnicodeString* v) override { return *v = Data.Content, S_OK; }
};
class TextObject : public FormattedImpl<ITextObject> {
 public:
  using FormattedImpl::FormattedImpl;
  HRESULT get_Text(UnicodeString* v) override { return *v = Data.Content, S_OK; }
  HRESULT put_Text(const UnicodeString& v) override { return Data.Content = v, S_OK; }
};
class FieldObject : public FormattedImpl<IFieldObject> {
 public:
  using FormattedImpl::FormattedImpl;
  HRESULT get_Field(UnicodeString* v) override { return *v = Data.Content, S_OK; }
};

class Area;

class Section : public ISection {
 public:
  Section(Report* report, std::weak_ptr<Area> area, std::int32_t width)
      : Width(width), report_(report), area_(std::move(area)) {}
  HRESULT get_Name(UnicodeString* v) override { return *v = u"sec", S_OK; }
  HRESULT get_Width(std::int32_t* v) override;
  HRESULT get_Height(std::int32_t* v) override { return *v = Height, S_OK; }
  HRESULT put_Height(std::int32_t v) override { return Height = v, S_OK; }
  HRESULT get_Suppress(VARIANT_BOOL* v) override { return *v = Suppress, S_OK; }
  HRESULT put_Suppress(VARIANT_BOOL v) override { return Suppress = v != 0, S_OK; }
  HRESULT get_ConditionFormula(std::int32_t t, UnicodeString* v) override { return *v = Formulas[t], S_OK; }
  HRESULT put_ConditionFormula(std::int32_t t, const UnicodeString& v) override { return Formulas[t] = v, S_OK; }
  HRESULT get_Parent(IAreaPtr* v) override;
  HRESULT get_ReportObjects(IReportObjectsPtr* v) override { return *v = nullptr, E_NOTIMPL; }
  HRESULT AddBlobFieldObject(const UnicodeString& field, std::int32_t left, std::int32_t top,
                             IBlobFieldObjectPtr* object) override;
  HRESULT AddTextObject(const UnicodeString& text, std::int32_t left, std::int32_t top, const Variant& formatText,
                        ITextObjectPtr* object) override;
  HRESULT AddFieldObject(const UnicodeString& field, std::int32_t left, std::int32_t top,
                         IFieldObjectPtr* object) override;

  // The objects added, in order, as their data.
  std::vector<ObjectData*> Objects;
  bool NewSection = false;
  std::int32_t Width;
  std::int32_t Height = 240;
  bool Suppress = false;
  std::map<std::int32_t, UnicodeString> Formulas;

 private:
  Report* report_;
  std::weak_ptr<Area> area_;
  std::vector<std::shared_ptr<IReportObject>> keep_;
};

class Sections : public ISections {
 public:
  Sections(Report* report, Area* area) : report_(report), area_(area) {}
  HRESULT get_Count(std::int32_t* v) override;
  HRESULT Item(std::int32_t index, ISectionPtr* v) override;
  HRESULT Add(std::int32_t index, ISectionPtr* section) override;

 private:
  Report* report_;
  Area* area_;
};

class Area : public IArea, public std::enable_shared_from_this<Area> {
 public:
  Area(Report* report, UnicodeString name, CRAreaKind kind) : Name(std::move(name)), Kind(kind), report_(report) {}
  HRESULT get_Name(UnicodeString* v) override;
  HRESULT get_Kind(CRAreaKind* v) override;
  HRESULT get_Sections(ISectionsPtr* v) override;
  HRESULT get_Suppress(VARIANT_BOOL* v) override { return *v = Suppress, S_OK; }
  HRESULT put_Suppress(VARIANT_BOOL v) override { return Suppress = v != 0, S_OK; }
  HRESULT get_ResetPageNumberAfter(VARIANT_BOOL* v) override { return *v = ResetPageNumberAfter, S_OK; }
  HRESULT put_ResetPageNumberAfter(VARIANT_BOOL v) override { return ResetPageNumberAfter = v != 0, S_OK; }
  HRESULT get_GroupConditionField(ComPtr<IDispatch>* v) override;
  HRESULT get_Parent(IReportPtr* v) override;

  // Adds an existing section of the given width.
  std::shared_ptr<Section> AddSection(std::int32_t width);

  UnicodeString Name;
  CRAreaKind Kind;
  bool Suppress = true;
  bool ResetPageNumberAfter = false;
  ComPtr<IDispatch> GroupField;
  std::vector<std::shared_ptr<Section>> TheSections;

 private:
  Report* report_;
};

class Field : public IDatabaseFieldDefinition {
 public:
  explicit Field(UnicodeString name) : Name(std::move(name)) {}
  HRESULT get_Name(UnicodeString* v) override { return *v = Name, S_OK; }
  HRESULT get_ValueType(CRFieldValueType* v) override { return *v = crStringField, S_OK; }
  HRESULT get_DatabaseFieldName(UnicodeString* v) override { return *v = Name, S_OK; }
  HRESULT get_Table(IDatabaseTablePtr* v) override { return *v = nullptr, E_NOTIMPL; }
  UnicodeString Name;  // as the report names it: {TABLE.FIELD}
};

class Table;

class Fields : public IDatabaseFieldDefinitions {
 public:
  Fields(Report* report, Table* table) : report_(report), table_(table) {}
  HRESULT get_Count(std::int32_t* v) override;
  HRESULT Item(std::int32_t index, IDatabaseFieldDefinitionPtr* v) override;
  HRESULT GetItemByName(const UnicodeString& name, IDatabaseFieldDefinitionPtr* v) override;

 private:
  Report* report_;
  Table* table_;
};

class Table : public IDatabaseTable, public std::enable_shared_from_this<Table> {
 public:
  Table(Report* report, UnicodeString name) : Name(std::move(name)), report_(report) {}
  HRESULT get_Name(UnicodeString* v) override;
  HRESULT get_Location(UnicodeString* v) override { return *v = Name, S_OK; }
  HRESULT get_SubLocation(UnicodeString* v) override { return *v = u"", S_OK; }
  HRESULT get_ConnectBufferString(UnicodeString* v) override { return *v = u"", S_OK; }
  HRESULT get_ServerType(UnicodeString* v) override { return *v = u"", S_OK; }
  HRESULT get_Fields(IDatabaseFieldDefinitionsPtr* v) override;

  // Adds a field named {TABLE.field} unless `asNamed` gives the whole name.
  std::shared_ptr<Field> AddField(const UnicodeString& field);

  UnicodeString Name;
  std::vector<std::shared_ptr<Field>> TheFields;

 private:
  Report* report_;
};

struct AddedTable {
  UnicodeString Location;
  std::vector<Variant> Args;  // the nine optional arguments
};

struct AddedLink {
  IDatabaseTablePtr Source, Destination;
  Variant SourceFields, DestinationFields;
  CRLinkJoinType Join{};
  CRLinkLookUpType LookUp{};
  VARIANT_BOOL Partial = -1, Index = -1;
};

struct AddedFormula {
  UnicodeString Name, Text;
};

class Report : public IReport, public IDatabase, public std::enable_shared_from_this<Report> {
 public:
  Report() = default;
  // --- IReport
  HRESULT get_DisplayProgressDialog(VARIANT_BOOL* v) override { return *v = DisplayProgressDialog, S_OK; }
  HRESULT put_DisplayProgressDialog(VARIANT_BOOL v) override { return DisplayProgressDialog = v, S_OK; }
  HRESULT get_VerifyOnEveryPrint(VARIANT_BOOL* v) override { return *v = VerifyOnEveryPrint, S_OK; }
  HRESULT put_VerifyOnEveryPrint(VARIANT_BOOL v) override { return VerifyOnEveryPrint = v, S_OK; }
  HRESULT get_EnableParameterPrompting(VARIANT_BOOL* v) override { return *v = EnableParameterPrompting, S_OK; }
  HRESULT put_EnableParameterPrompting(VARIANT_BOOL v) override { return EnableParameterPrompting = v, S_OK; }
  HRESULT get_FieldMappingType(CRFieldMappingType* v) override { return *v = FieldMapping, S_OK; }
  HRESULT put_FieldMappingType(CRFieldMappingType v) override { return FieldMapping = v, S_OK; }
  HRESULT get_ParameterFields(IParameterFieldDefinitionsPtr* v) override;
  HRESULT get_Database(IDatabasePtr* v) override;
  HRESULT get_Areas(IAreasPtr* v) override;
  HRESULT get_FormulaFields(IFormulaFieldDefinitionsPtr* v) override;
  HRESULT Save(const UnicodeString& filePath) override;
  // --- IDatabase (the report is its own database)
  HRESULT Verify() override { return ++Verifies, S_OK; }
  HRESULT get_Tables(IDatabaseTablesPtr* v) override;
  HRESULT get_Links(ITableLinksPtr* v) override;

  // --- building
  std::shared_ptr<Table> AddTable(const UnicodeString& name, const std::vector<UnicodeString>& fields = {});
  std::shared_ptr<Area> AddArea(const UnicodeString& name, CRAreaKind kind, int sections = 1,
                                std::int32_t width = 10000);
  std::shared_ptr<Area> AddGroupFooter(const UnicodeString& name, const UnicodeString& groupField);

  // A named call fails with FailStatus: "Database", "Tables", "Tables.Count",
  // "Tables.Item", "Table.Name", "Fields", "Fields.Count", "Fields.Item",
  // "Field.Name", "GetItemByName", "Links", "Links.Add", "Areas", "Areas.Count",
  // "Areas.Item", "Area.Kind", "Area.Name", "Area.Sections", "GroupConditionField",
  // "Sections.Count", "Sections.Add", "Section.Width", "Section.Parent",
  // "Area.Parent", "FormulaFields", "Formulas.Add", "AddBlobFieldObject",
  // "AddTextObject", "AddFieldObject", "Object.Width", "Object.Height", "Font",
  // "ParameterFields", "Parameters.Count", "Parameters.Item", "Parameter.Name".
  // A call named "X@n" fails only on its n-th call (from 1).
  HRESULT Check(const std::string& call);

  std::set<std::string> Failing;
  HRESULT FailStatus = E_FAIL;
  std::map<std::string, int> Calls;

  // What the adaptation did.
  VARIANT_BOOL DisplayProgressDialog = 1, VerifyOnEveryPrint = 1, EnableParameterPrompting = 1;
  CRFieldMappingType FieldMapping = crPromptFieldMapping;
  int Verifies = 0;
  std::vector<AddedTable> TablesAdded;
  std::vector<AddedLink> Links;
  std::vector<AddedFormula> Formulas;
  std::vector<UnicodeString> Saves;
  HRESULT SaveStatus = S_OK;
  // Fields that a table added through a data source gets.
  std::vector<UnicodeString> DataSourceFields = {u"VERIFACTU_GUID", u"QR", u"PROD"};
  std::vector<UnicodeString> Parameters;
  // False: the objects added hand out fonts without the OLE font interface.
  bool ObjectsOfferFont = true;

  std::vector<std::shared_ptr<Table>> TheTables;
  std::vector<std::shared_ptr<Area>> TheAreas;
  std::vector<std::shared_ptr<IFormulaFieldDefinition>> keepFormulas_;
};

// The application; installed behind CoCreateInstance for the life of the
// object. Reports are made by the builder registered for their path (the
// same path twice gives two fresh reports).
class Server {
 public:
  Server();
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  using Builder = std::function<void(Report&)>;
  void Define(const std::string& path, Builder builder) { builders_[path] = std::move(builder); }

  // Reports opened, in order, with the open method each was asked for.
  std::vector<std::shared_ptr<Report>> Opened;
  std::vector<Variant> OpenMethods;
  int Created = 0;
  bool FailCreate = false;

  std::map<std::string, Builder> builders_;

 private:
  ApplicationFactory previous_;
};

}  // namespace fake
