// The database of a report: tables, their fields, and links.
#include "platform/automation/ServerObjects.h"
#include "platform/automation/TDataSourceCatalog.h"

// Returns E_POINTER from the calling method when the out-pointer is null; it is the first
// statement of each method here that takes one, so nothing is written through null.
#define REQUIRE_OUT(p) \
  if (!(p)) return E_POINTER

namespace ReportServer {

namespace {

// A text argument: empty (omitted) gives "", a number is refused.
bool TextArgument(const Variant& v, UnicodeString* out) {
  if (v.IsEmpty()) {
    out->clear();
    return true;
  }
  // Any non-empty value that is not a string, such as the number 5, refuses the argument and
  // leaves out as it was.
  if (!v.IsString()) return false;
  *out = v.AsString();
  return true;
}

// The alias a location gives: the characters that end or split a field
// reference ("{", "}", ".") become "_".
UnicodeString AliasOf(const UnicodeString& location) {
  // Works on a copy; for example the location "Orders.dbo{x}" gives the alias "Orders_dbo_x_".
  UnicodeString alias = location;
  for (char16_t& c : alias)
    if (c == u'.' || c == u'{' || c == u'}') c = u'_';
  return alias;
}

// The field behind an object reference, when it is a field of this report.
TServerField* FieldOf(const Variant& v, const TReportState* state) {
  // dynamic_cast gives null when the Variant's object is not a TServerField.
  auto* field = dynamic_cast<TServerField*>(v.AsObject().get());
  // A field view from another open report carries another state pointer and is refused, so a link
  // never points at nodes of a different document.
  return field && field->State() == state ? field : nullptr;
}

}  // namespace

// Each call builds a new collection view over the same state; it copies no tables, so tables added
// through one view show in every other.
HRESULT TServerDatabase::get_Tables(IDatabaseTablesPtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerTables>(state_);
  return S_OK;
}
HRESULT TServerDatabase::get_Links(ITableLinksPtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerLinks>(state_);
  return S_OK;
}

HRESULT TServerTables::get_Count(std::int32_t* value) {
  REQUIRE_OUT(value);
  *value = static_cast<std::int32_t>(state_->Doc->Tables.size());
  return S_OK;
}
HRESULT TServerTables::Item(std::int32_t index, IDatabaseTablePtr* value) {
  REQUIRE_OUT(value);
  // Cleared first so that a bad index leaves the caller with an empty pointer.
  value->reset();
  auto& list = state_->Doc->Tables;
  // Indexes are 1-based: with 3 tables, 1 to 3 are valid and 0 or 4 go to BadIndex; the cast to
  // size_t comes after index < 1 has excluded negatives, so it cannot wrap.
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return BadIndex(index, list.size());
  *value = std::make_shared<TServerTable>(state_, list[index - 1].get());
  return S_OK;
}

// Validates every argument before the table joins the document, names it with a free name derived
// from its alias, then fills its fields from the data-source catalog when the connect buffer names
// a DSN.
HRESULT TServerTables::Add(const UnicodeString& location, const Variant& subLocation,
                           const Variant& connectBufferString, const Variant& tableType, const Variant& dllName,
                           const Variant& serverName, const Variant& serverType, const Variant& databaseName,
                           const Variant& userId, const Variant& password) {
  if (location.empty()) return Fail(E_INVALIDARG, u"a table needs a location");
  auto table = std::make_unique<TReportTable>();
  table->Location = location;
  UnicodeString passwordText;
  // The text arguments are read in this order and the first non-text one stops Add; the table is
  // still owned by the local unique_ptr, so nothing reaches the document.
  if (!TextArgument(subLocation, &table->SubLocation) || !TextArgument(connectBufferString, &table->ConnectBuffer) ||
      !TextArgument(dllName, &table->DllName) || !TextArgument(serverName, &table->ServerName) ||
      !TextArgument(serverType, &table->ServerType) || !TextArgument(databaseName, &table->DatabaseName) ||
      !TextArgument(userId, &table->UserId) || !TextArgument(password, &passwordText))
    return Fail(DISP_E_TYPEMISMATCH, u"a text argument of Add is no text");
  // An omitted table type passes; any other value that is not an integer is refused before the
  // table is named.
  if (!tableType.IsEmpty() && !tableType.IsInt()) return Fail(DISP_E_TYPEMISMATCH, u"the table type is a number");
  table->TableType = tableType.AsInt();
  // The password is used for nothing here and never kept: a report file
  // must not carry it.
  table->Name = state_->Doc->FreeTableName(AliasOf(location));
  // Only a connect buffer that yields a DSN reaches the catalog; with none the table is added with
  // no fields and S_OK.
  const UnicodeString dsn = DataSourceCatalog::DsnOf(table->ConnectBuffer);
  if (!dsn.empty()) {
    UnicodeString problem;
    if (auto fields = DataSourceCatalog::TableFields(dsn, location, &problem)) {
      // The catalog's fields are moved one by one into nodes the table owns.
      for (TReportField& field : *fields) table->Fields.push_back(std::make_unique<TReportField>(std::move(field)));
    } else {
      // As the real thing, the table is still added; its fields are missing.
      state_->Doc->Tables.push_back(std::move(table));
      // The status handed to Fail is S_FALSE, a success code in HRESULT terms, so a caller testing
      // only for failure sees the add as done; the description is the catalog's problem text.
      return Fail(S_FALSE, problem);
    }
  }
  state_->Doc->Tables.push_back(std::move(table));
  return S_OK;
}

// The table getters read the node on every call, so they follow later changes rather than a
// snapshot.
HRESULT TServerTable::get_Name(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = node_->Name;
  return S_OK;
}
HRESULT TServerTable::get_Location(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = node_->Location;
  return S_OK;
}
HRESULT TServerTable::get_SubLocation(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = node_->SubLocation;
  return S_OK;
}
HRESULT TServerTable::get_ConnectBufferString(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = node_->ConnectBuffer;
  return S_OK;
}
HRESULT TServerTable::get_ServerType(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = node_->ServerType;
  return S_OK;
}
HRESULT TServerTable::get_Fields(IDatabaseFieldDefinitionsPtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerFields>(state_, node_);
  return S_OK;
}

HRESULT TServerFields::get_Count(std::int32_t* value) {
  REQUIRE_OUT(value);
  *value = static_cast<std::int32_t>(table_->Fields.size());
  return S_OK;
}
HRESULT TServerFields::Item(std::int32_t index, IDatabaseFieldDefinitionPtr* value) {
  REQUIRE_OUT(value);
  value->reset();
  auto& list = table_->Fields;
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return BadIndex(index, list.size());
  *value = std::make_shared<TServerField>(state_, table_, list[index - 1].get());
  return S_OK;
}
HRESULT TServerFields::GetItemByName(const UnicodeString& name, IDatabaseFieldDefinitionPtr* value) {
  REQUIRE_OUT(value);
  value->reset();
  TReportField* field = table_->FindField(name);
  // A name the table lacks gives CRERR_UNKNOWN_FIELD and a description such as "table Orders has
  // no field Qty"; the out pointer stays empty.
  if (!field) return Fail(CRERR_UNKNOWN_FIELD, u"table " + table_->Name + u" has no field " + name);
  *value = std::make_shared<TServerField>(state_, table_, field);
  return S_OK;
}

// Gives the text DatabaseFieldText builds from the table and the field, while
// get_DatabaseFieldName gives the field node's own name unchanged.
HRESULT TServerField::get_Name(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = DatabaseFieldText(*table_, *node_);
  return S_OK;
}
HRESULT TServerField::get_ValueType(CRFieldValueType* value) {
  REQUIRE_OUT(value);
  *value = node_->Type;
  return S_OK;
}
HRESULT TServerField::get_DatabaseFieldName(UnicodeString* value) {
  REQUIRE_OUT(value);
  *value = node_->Name;
  return S_OK;
}
// Rebuilt from the table pointer this view was created with: a new view each call, over the same
// node.
HRESULT TServerField::get_Table(IDatabaseTablePtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerTable>(state_, table_);
  return S_OK;
}

HRESULT TServerLinks::get_Count(std::int32_t* value) {
  REQUIRE_OUT(value);
  *value = static_cast<std::int32_t>(state_->Doc->Links.size());
  return S_OK;
}
HRESULT TServerLinks::Item(std::int32_t index, ITableLinkPtr* value) {
  REQUIRE_OUT(value);
  value->reset();
  auto& list = state_->Doc->Links;
  if (index < 1 || static_cast<std::size_t>(index) > list.size()) return BadIndex(index, list.size());
  *value = std::make_shared<TServerLink>(state_, list[index - 1].get());
  return S_OK;
}

// Checks in order that both tables are views of this report and differ, that each field is a field
// view of this report on its own side's table, and that both enums are in range; only then is a
// link appended.
HRESULT TServerLinks::Add(const IDatabaseTablePtr& sourceTable, const IDatabaseTablePtr& destinationTable,
                          const Variant& sourceFields, const Variant& destinationFields, CRLinkJoinType joinType,
                          CRLinkLookUpType lookUpType, VARIANT_BOOL partialMatchEnabled, VARIANT_BOOL indexInUse,
                          ITableLinkPtr* link) {
  REQUIRE_OUT(link);
  // Cleared first so every refusal below returns with *link empty.
  link->reset();
  auto* source = dynamic_cast<TServerTable*>(sourceTable.get());
  auto* destination = dynamic_cast<TServerTable*>(destinationTable.get());
  if (!source || !destination || source->State() != state_.get() || destination->State() != state_.get())
    return Fail(E_INVALIDARG, u"a linked table is not a table of this report");
  // Compares nodes, not views, so two separate views of one table are still caught.
  if (source->Node() == destination->Node()) return Fail(E_INVALIDARG, u"a table cannot be linked to itself");
  TServerField* sourceField = FieldOf(sourceFields, state_.get());
  TServerField* destinationField = FieldOf(destinationFields, state_.get());
  if (!sourceField || !destinationField) return Fail(E_INVALIDARG, u"a linked field is not a field of this report");
  if (sourceField->Table() != source->Node() || destinationField->Table() != destination->Node())
    return Fail(E_INVALIDARG, u"a linked field is not a field of its table");
  // Accepts every value from the first to the last enumerator named, inclusive.
  if (joinType < crJTEqual || joinType > crJTAdvance) return Fail(E_INVALIDARG, u"unknown join type");
  if (lookUpType < crLTLookupParallel || lookUpType > crLTLookupSeries) return Fail(E_INVALIDARG, u"unknown lookup type");
  auto node = std::make_unique<TReportLink>();
  node->Source = source->Node();
  node->Destination = destination->Node();
  // Each side gets exactly one field here, so a new link has SourceFieldCount and
  // DestinationFieldCount of 1.
  node->SourceFields.push_back(sourceField->Node());
  node->DestinationFields.push_back(destinationField->Node());
  node->JoinType = joinType;
  node->LookUpType = lookUpType;
  // Any nonzero VARIANT_BOOL, such as -1 or 1, is stored as true.
  node->PartialMatch = partialMatchEnabled != 0;
  node->IndexInUse = indexInUse != 0;
  state_->Doc->Links.push_back(std::move(node));
  *link = std::make_shared<TServerLink>(state_, state_->Doc->Links.back().get());
  return S_OK;
}

HRESULT TServerLink::get_SourceTable(IDatabaseTablePtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerTable>(state_, node_->Source);
  return S_OK;
}
HRESULT TServerLink::get_DestinationTable(IDatabaseTablePtr* value) {
  REQUIRE_OUT(value);
  *value = std::make_shared<TServerTable>(state_, node_->Destination);
  return S_OK;
}
HRESULT TServerLink::get_SourceFieldCount(std::int32_t* value) {
  REQUIRE_OUT(value);
  *value = static_cast<std::int32_t>(node_->SourceFields.size());
  return S_OK;
}
HRESULT TServerLink::SourceField(std::int32_t index, IDatabaseFieldDefinitionPtr* value) {
  REQUIRE_OUT(value);
  value->reset();
  // 1-based like the collections; the field is paired with the link's source table, and
  // DestinationField below pairs with its destination.
  if (index < 1 || static_cast<std::size_t>(index) > node_->SourceFields.size())
    return BadIndex(index, node_->SourceFields.size());
  *value = std::make_shared<TServerField>(state_, node_->Source, node_->SourceFields[index - 1]);
  return S_OK;
}
HRESULT TServerLink::get_DestinationFieldCount(std::int32_t* value) {
  REQUIRE_OUT(value);
  *value = static_cast<std::int32_t>(node_->DestinationFields.size());
  return S_OK;
}
HRESULT TServerLink::DestinationField(std::int32_t index, IDatabaseFieldDefinitionPtr* value) {
  REQUIRE_OUT(value);
  value->reset();
  if (index < 1 || static_cast<std::size_t>(index) > node_->DestinationFields.size())
    return BadIndex(index, node_->DestinationFields.size());
  *value = std::make_shared<TServerField>(state_, node_->Destination, node_->DestinationFields[index - 1]);
  return S_OK;
}
HRESULT TServerLink::get_JoinType(CRLinkJoinType* value) {
  REQUIRE_OUT(value);
  *value = node_->JoinType;
  return S_OK;
}
HRESULT TServerLink::get_LookUpType(CRLinkLookUpType* value) {
  REQUIRE_OUT(value);
  *value = node_->LookUpType;
  return S_OK;
}
HRESULT TServerLink::get_PartialMatchEnabled(VARIANT_BOOL* value) {
  REQUIRE_OUT(value);
  *value = Bool(node_->PartialMatch);
  return S_OK;
}
HRESULT TServerLink::get_IndexInUse(VARIANT_BOOL* value) {
  REQUIRE_OUT(value);
  *value = Bool(node_->IndexInUse);
  return S_OK;
}

}  // namespace ReportServer
