/*
 * Implements the report-server interfaces in memory. Server installs an application factory when
 * built and puts the previous one back when destroyed. Application::OpenReport runs the builder
 * registered for a path on a fresh Report. That Report owns tables, areas, sections, objects,
 * formulas, parameters and links. Collection objects are made anew on each access and hold raw
 * pointers into their Report or Area, so they are only valid while it lives. Most getters first
 * pass through Report::Check, which counts calls by name and can fail chosen ones.
 */
#include "FakeReportServer.h"

#include <fstream>

#include "platform/rtl/CodePage.h"

namespace fake {

// The count goes up before the test, so the first call is n = 1. "Areas" in Failing fails every
// Areas call, while "Areas@2" fails only the second one. A failure returns FailStatus and leaves
// the out parameter untouched.
HRESULT Report::Check(const std::string& call) {
  int n = ++Calls[call];
  if (Failing.count(call) || Failing.count(call + "@" + std::to_string(n))) return FailStatus;
  return S_OK;
}

// The do/while(0) wrapper makes the macro a single statement after an if. On failure it returns
// the status from the enclosing method.
#define FAKE_CHECK(report, name)              \
  do {                                        \
    HRESULT hr_ = (report)->Check(name);      \
    if (FAILED(hr_)) return hr_;              \
  } while (0)

// --- objects

template <class Base>
HRESULT ObjectImpl<Base>::get_Width(std::int32_t* v) {
  FAKE_CHECK(report_, "Object.Width");
  // The comma operator stores the value and then yields S_OK as the return value.
  return *v = Data.Width, S_OK;
}

template <class Base>
HRESULT ObjectImpl<Base>::get_Height(std::int32_t* v) {
  FAKE_CHECK(report_, "Object.Height");
  // A field object's height is derived from its font size on first read, unless a height was set
  // explicitly.
  if (!heightSet_ && Data.Kind == crFieldObject) Data.Height = FieldHeight(Data.TheFont->Size.int64);
  return *v = Data.Height, S_OK;
}

template <class Base>
HRESULT FormattedImpl<Base>::get_Font(IFontDispPtr* v) {
  FAKE_CHECK(this->report_, "Font");
  // Without OfferFont the caller gets a new DispOnlyFont on each call, not the object's own font
  // object.
  if (this->Data.OfferFont) {
    *v = this->Data.TheFont;
  } else {
    *v = std::make_shared<DispOnlyFont>();
  }
  return S_OK;
}

// --- sections

HRESULT Section::get_Width(std::int32_t* v) {
  FAKE_CHECK(report_, "Section.Width");
  return *v = Width, S_OK;
}

HRESULT Section::get_Parent(IAreaPtr* v) {
  FAKE_CHECK(report_, "Section.Parent");
  *v = area_.lock();
  return S_OK;
}

HRESULT Section::AddBlobFieldObject(const UnicodeString& field, std::int32_t left, std::int32_t top,
                                    IBlobFieldObjectPtr* object) {
  FAKE_CHECK(report_, "AddBlobFieldObject");
  // Objects keeps a raw pointer to the new object's Data. keep_ holds the object itself so that
  // pointer stays valid as long as the section does. Blob objects start at 1000 by 1000.
  auto o = std::make_shared<BlobObject>(report_);
  o->Data.Kind = crBlobFieldObject;
  o->Data.Content = field;
  o->Data.Left = left;
  o->Data.Top = top;
  o->Data.Width = 1000;
  o->Data.Height = 1000;
  Objects.push_back(&o->Data);
  keep_.push_back(o);
  *object = o;
  return S_OK;
}

HRESULT Section::AddTextObject(const UnicodeString& text, std::int32_t left, std::int32_t top, const Variant&,
                               ITextObjectPtr* object) {
  FAKE_CHECK(report_, "AddTextObject");
  auto o = std::make_shared<TextObject>(report_);
  o->Data.Kind = crTextObject;
  o->Data.OfferFont = report_->ObjectsOfferFont;
  o->Data.Content = text;
  o->Data.Left = left;
  o->Data.Top = top;
  // The width grows with the text length: 12 characters give 12 × kCharWidth.
  o->Data.Width = kCharWidth * static_cast<std::int32_t>(text.size());
  o->Data.Height = kTextHeight;
  Objects.push_back(&o->Data);
  keep_.push_back(o);
  *object = o;
  return S_OK;
}

HRESULT Section::AddFieldObject(const UnicodeString& field, std::int32_t left, std::int32_t top,
                                IFieldObjectPtr* object) {
  FAKE_CHECK(report_, "AddFieldObject");
  auto o = std::make_shared<FieldObject>(report_);
  o->Data.Kind = crFieldObject;
  o->Data.OfferFont = report_->ObjectsOfferFont;
  o->Data.Content = field;
  o->Data.Left = left;
  o->Data.Top = top;
  // The width is fixed, and the height is not set here, so get_Height derives it from the font.
  o->Data.Width = 1500;
  Objects.push_back(&o->Data);
  keep_.push_back(o);
  *object = o;
  return S_OK;
}

HRESULT Sections::get_Count(std::int32_t* v) {
  FAKE_CHECK(report_, "Sections.Count");
  return *v = static_cast<std::int32_t>(area_->TheSections.size()), S_OK;
}

// Indexes are 1-based. This path has no Check, so it cannot be made to fail; 0 or past the end
// gives DISP_E_BADINDEX.
HRESULT Sections::Item(std::int32_t index, ISectionPtr* v) {
  if (index < 1 || index > static_cast<std::int32_t>(area_->TheSections.size())) return DISP_E_BADINDEX;
  return *v = area_->TheSections[static_cast<size_t>(index - 1)], S_OK;
}

HRESULT Sections::Add(std::int32_t index, ISectionPtr* section) {
  FAKE_CHECK(report_, "Sections.Add");
  if (index < 0) return DISP_E_BADINDEX;
  // The new section copies the width of the area's first section, or takes 10000 if the area is
  // empty.
  std::int32_t width = area_->TheSections.empty() ? 10000 : area_->TheSections.front()->Width;
  auto s = std::make_shared<Section>(report_, area_->weak_from_this(), width);
  // The NewSection flag marks sections added by the adaptation, as opposed to ones the builder
  // made.
  s->NewSection = true;
  auto& list = area_->TheSections;
  // Too large an index is clamped to the list size, so the section is appended; index 0 inserts it
  // first.
  size_t at = std::min(static_cast<size_t>(index), list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), s);
  *section = s;
  return S_OK;
}

// --- areas

HRESULT Area::get_Name(UnicodeString* v) {
  FAKE_CHECK(report_, "Area.Name");
  return *v = Name, S_OK;
}

HRESULT Area::get_Kind(CRAreaKind* v) {
  FAKE_CHECK(report_, "Area.Kind");
  return *v = Kind, S_OK;
}

HRESULT Area::get_Sections(ISectionsPtr* v) {
  FAKE_CHECK(report_, "Area.Sections");
  *v = std::make_shared<Sections>(report_, this);
  return S_OK;
}

HRESULT Area::get_GroupConditionField(ComPtr<IDispatch>* v) {
  FAKE_CHECK(report_, "GroupConditionField");
  // GroupField stays null for a group footer built with an empty field.
  return *v = GroupField, S_OK;
}

HRESULT Area::get_Parent(IReportPtr* v) {
  FAKE_CHECK(report_, "Area.Parent");
  *v = report_->shared_from_this();
  return S_OK;
}

// A builder helper that goes through no Check and never fails.
std::shared_ptr<Section> Area::AddSection(std::int32_t width) {
  auto s = std::make_shared<Section>(report_, weak_from_this(), width);
  TheSections.push_back(s);
  return s;
}

namespace {

class AreasColl : public IAreas {
 public:
  explicit AreasColl(Report* report) : report_(report) {}
  HRESULT get_Count(std::int32_t* v) override {
    FAKE_CHECK(report_, "Areas.Count");
    return *v = static_cast<std::int32_t>(report_->TheAreas.size()), S_OK;
  }
  HRESULT Item(std::int32_t index, IAreaPtr* v) override {
    FAKE_CHECK(report_, "Areas.Item");
    if (index < 1 || index > static_cast<std::int32_t>(report_->TheAreas.size())) return DISP_E_BADINDEX;
    return *v = report_->TheAreas[static_cast<size_t>(index - 1)], S_OK;
  }

 private:
  Report* report_;
};

class TablesColl : public IDatabaseTables {
 public:
  explicit TablesColl(Report* report) : report_(report) {}
  HRESULT get_Count(std::int32_t* v) override {
    FAKE_CHECK(report_, "Tables.Count");
    return *v = static_cast<std::int32_t>(report_->TheTables.size()), S_OK;
  }
  HRESULT Item(std::int32_t index, IDatabaseTablePtr* v) override {
    FAKE_CHECK(report_, "Tables.Item");
    if (index < 1 || index > static_cast<std::int32_t>(report_->TheTables.size())) return DISP_E_BADINDEX;
    return *v = report_->TheTables[static_cast<size_t>(index - 1)], S_OK;
  }
  HRESULT Add(const UnicodeString& location, const Variant& a1, const Variant& a2, const Variant& a3,
              const Variant& a4, const Variant& a5, const Variant& a6, const Variant& a7, const Variant& a8,
              const Variant& a9) override {
    // The arguments are recorded before the Check, so even a failing Tables.Add appears in
    // TablesAdded. On success a table named by the location is added, with the DataSourceFields as
    // its fields.
    report_->TablesAdded.push_back({location, {a1, a2, a3, a4, a5, a6, a7, a8, a9}});
    FAKE_CHECK(report_, "Tables.Add");
    report_->AddTable(location, report_->DataSourceFields);
    return S_OK;
  }

 private:
  Report* report_;
};

class LinksColl : public ITableLinks {
 public:
  explicit LinksColl(Report* report) : report_(report) {}
  // Neither Count nor Item goes through Check. Item is not implemented and returns a null link.
  HRESULT get_Count(std::int32_t* v) override { return *v = static_cast<std::int32_t>(report_->Links.size()), S_OK; }
  HRESULT Item(std::int32_t, ITableLinkPtr* v) override { return *v = nullptr, E_NOTIMPL; }
  HRESULT Add(const IDatabaseTablePtr& source, const IDatabaseTablePtr& destination, const Variant& sourceFields,
              const Variant& destinationFields, CRLinkJoinType join, CRLinkLookUpType lookUp, VARIANT_BOOL partial,
              VARIANT_BOOL index, ITableLinkPtr* link) override {
    FAKE_CHECK(report_, "Links.Add");
    report_->Links.push_back({source, destination, sourceFields, destinationFields, join, lookUp, partial, index});
    *link = nullptr;
    return S_OK;
  }

 private:
  Report* report_;
};

class Formula : public IFormulaFieldDefinition {
 public:
  explicit Formula(UnicodeString name) : name_(std::move(name)) {}
  // The name comes back wrapped in {@...}. The text always reads empty, and put_Text ignores what
  // it is given.
  HRESULT get_Name(UnicodeString* v) override { return *v = u"{@" + name_ + u"}", S_OK; }
  HRESULT get_ValueType(CRFieldValueType* v) override { return *v = crStringField, S_OK; }
  HRESULT get_FormulaFieldName(UnicodeString* v) override { return *v = name_, S_OK; }
  HRESULT get_Text(UnicodeString* v) override { return *v = u"", S_OK; }
  HRESULT put_Text(const UnicodeString&) override { return S_OK; }

 private:
  UnicodeString name_;
};

class FormulasColl : public IFormulaFieldDefinitions {
 public:
  explicit FormulasColl(Report* report) : report_(report) {}
  HRESULT get_Count(std::int32_t* v) override { return *v = static_cast<std::int32_t>(report_->Formulas.size()), S_OK; }
  HRESULT Item(std::int32_t, IFormulaFieldDefinitionPtr* v) override { return *v = nullptr, E_NOTIMPL; }
  HRESULT Add(const UnicodeString& name, const UnicodeString& text, IFormulaFieldDefinitionPtr* field) override {
    FAKE_CHECK(report_, "Formulas.Add");
    for (const auto& f : report_->Formulas) {
      // A duplicate name returns E_INVALIDARG and adds nothing.
      if (f.Name == name) return E_INVALIDARG;
    }
    report_->Formulas.push_back({name, text});
    auto f = std::make_shared<Formula>(name);
    // keepFormulas_ keeps each returned definition alive for the report's lifetime.
    report_->keepFormulas_.push_back(f);
    *field = f;
    return S_OK;
  }

 private:
  Report* report_;
};

class Parameter : public IParameterFieldDefinition {
 public:
  Parameter(Report* report, UnicodeString name) : report_(report), name_(std::move(name)) {}
  // get_Name goes through no Check; only get_ParameterFieldName can be made to fail, under
  // "Parameter.Name".
  HRESULT get_Name(UnicodeString* v) override { return *v = u"{?" + name_ + u"}", S_OK; }
  HRESULT get_ParameterFieldName(UnicodeString* v) override {
    FAKE_CHECK(report_, "Parameter.Name");
    return *v = name_, S_OK;
  }
  HRESULT get_Prompt(UnicodeString* v) override { return *v = u"", S_OK; }

 private:
  Report* report_;
  UnicodeString name_;
};

class ParametersColl : public IParameterFieldDefinitions {
 public:
  explicit ParametersColl(Report* report) : report_(report) {}
  HRESULT get_Count(std::int32_t* v) override {
    FAKE_CHECK(report_, "Parameters.Count");
    return *v = static_cast<std::int32_t>(report_->Parameters.size()), S_OK;
  }
  HRESULT Item(std::int32_t index, IParameterFieldDefinitionPtr* v) override {
    FAKE_CHECK(report_, "Parameters.Item");
    if (index < 1 || index > static_cast<std::int32_t>(report_->Parameters.size())) return DISP_E_BADINDEX;
    *v = std::make_shared<Parameter>(report_, report_->Parameters[static_cast<size_t>(index - 1)]);
    return S_OK;
  }

 private:
  Report* report_;
};

class Application : public IApplication {
 public:
  explicit Application(Server* server) : server_(server) {}
  HRESULT OpenReport(const UnicodeString& filePath, const Variant& openMethod, IReportPtr* report) override {
    auto it = server_->builders_.find(UnicodeToUtf8(filePath));
    // A path with no builder returns HRESULT_FILE_CORRUPT and records nothing. A known path builds
    // a fresh Report on every open, so reopening it starts over from the builder. Each open is
    // recorded in Opened and OpenMethods.
    if (it == server_->builders_.end()) return HRESULT_FILE_CORRUPT;
    auto r = std::make_shared<Report>();
    it->second(*r);
    server_->Opened.push_back(r);
    server_->OpenMethods.push_back(openMethod);
    *report = r;
    return S_OK;
  }

 private:
  Server* server_;
};

}  // namespace

// --- tables and fields

HRESULT Table::get_Name(UnicodeString* v) {
  FAKE_CHECK(report_, "Table.Name");
  return *v = Name, S_OK;
}

HRESULT Table::get_Fields(IDatabaseFieldDefinitionsPtr* v) {
  FAKE_CHECK(report_, "Fields");
  *v = std::make_shared<Fields>(report_, this);
  return S_OK;
}

std::shared_ptr<Field> Table::AddField(const UnicodeString& field) {
  // Bare names are stored as {Table.field}, so NUMERO in FACTURA_CAB becomes {FACTURA_CAB.NUMERO}.
  // Names already in braces are kept as given.
  auto f = std::make_shared<Field>(field.starts_with(u"{") ? field : u"{" + Name + u"." + field + u"}");
  TheFields.push_back(f);
  return f;
}

HRESULT Fields::get_Count(std::int32_t* v) {
  FAKE_CHECK(report_, "Fields.Count");
  return *v = static_cast<std::int32_t>(table_->TheFields.size()), S_OK;
}

HRESULT Fields::Item(std::int32_t index, IDatabaseFieldDefinitionPtr* v) {
  FAKE_CHECK(report_, "Fields.Item");
  if (index < 1 || index > static_cast<std::int32_t>(table_->TheFields.size())) return DISP_E_BADINDEX;
  return *v = table_->TheFields[static_cast<size_t>(index - 1)], S_OK;
}

HRESULT Fields::GetItemByName(const UnicodeString& name, IDatabaseFieldDefinitionPtr* v) {
  FAKE_CHECK(report_, "GetItemByName");
  for (const auto& f : table_->TheFields) {
    // Matches the short name by building the braced form. If no field matches, the result is null
    // and the status is CRERR_UNKNOWN_FIELD.
    if (f->Name == u"{" + table_->Name + u"." + name + u"}") return *v = f, S_OK;
  }
  *v = nullptr;
  return CRERR_UNKNOWN_FIELD;
}

// --- report

HRESULT Report::get_ParameterFields(IParameterFieldDefinitionsPtr* v) {
  FAKE_CHECK(this, "ParameterFields");
  *v = std::make_shared<ParametersColl>(this);
  return S_OK;
}

HRESULT Report::get_Database(IDatabasePtr* v) {
  FAKE_CHECK(this, "Database");
  *v = std::static_pointer_cast<IDatabase>(shared_from_this());
  return S_OK;
}

HRESULT Report::get_Areas(IAreasPtr* v) {
  FAKE_CHECK(this, "Areas");
  *v = std::make_shared<AreasColl>(this);
  return S_OK;
}

HRESULT Report::get_FormulaFields(IFormulaFieldDefinitionsPtr* v) {
  FAKE_CHECK(this, "FormulaFields");
  *v = std::make_shared<FormulasColl>(this);
  return S_OK;
}

HRESULT Report::Save(const UnicodeString& filePath) {
  // The path is recorded before anything else, so a failed save is listed in Saves too. Save has
  // no Check; only SaveStatus or a stream failure make it fail.
  Saves.push_back(filePath);
  if (SaveStatus != S_OK) return SaveStatus;
  std::ofstream out(UnicodeToUtf8(filePath), std::ios::binary | std::ios::trunc);
  // Saving truncates the file and writes "saved" over its previous bytes. E_ACCESSDENIED means the
  // stream could not be opened or written.
  out << "saved";
  return out ? S_OK : E_ACCESSDENIED;
}

HRESULT Report::get_Tables(IDatabaseTablesPtr* v) {
  FAKE_CHECK(this, "Tables");
  *v = std::make_shared<TablesColl>(this);
  return S_OK;
}

HRESULT Report::get_Links(ITableLinksPtr* v) {
  FAKE_CHECK(this, "Links");
  *v = std::make_shared<LinksColl>(this);
  return S_OK;
}

std::shared_ptr<Table> Report::AddTable(const UnicodeString& name, const std::vector<UnicodeString>& fields) {
  auto t = std::make_shared<Table>(this, name);
  for (const auto& f : fields) t->AddField(f);
  TheTables.push_back(t);
  return t;
}

std::shared_ptr<Area> Report::AddArea(const UnicodeString& name, CRAreaKind kind, int sections, std::int32_t width) {
  auto a = std::make_shared<Area>(this, name, kind);
  TheAreas.push_back(a);
  // Each section of a built area gets the same width.
  for (int i = 0; i < sections; ++i) a->AddSection(width);
  return a;
}

std::shared_ptr<Area> Report::AddGroupFooter(const UnicodeString& name, const UnicodeString& groupField) {
  auto a = AddArea(name, crGroupFooter);
  // An empty groupField leaves GroupField null.
  if (!groupField.empty()) a->GroupField = std::make_shared<Field>(groupField);
  return a;
}

// --- server

Server::Server() {
  // The factory in use is kept in previous_ so the destructor can restore it. With FailCreate set,
  // creation returns REGDB_E_CLASSNOTREG. Otherwise Created counts one more application.
  previous_ = SetApplicationFactory([this](IApplicationPtr* application) -> HRESULT {
    if (FailCreate) return REGDB_E_CLASSNOTREG;
    ++Created;
    *application = std::make_shared<Application>(this);
    return S_OK;
  });
}

// Puts back the factory that was installed before this server, so nested servers restore in
// reverse order.
Server::~Server() { SetApplicationFactory(previous_); }

}  // namespace fake
