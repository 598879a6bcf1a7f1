/*
 * Registers how the data components are read from and written to text form files. For each class,
 * a TClassBuilder names the class and its parent class, binds each published property to a getter,
 * a setter and a default, or marks the property as kept, and then registers the class. The classes
 * chain from TField and TDataSet down to the concrete fields, queries and memory data set. Fields
 * and data sets link both ways: a field's parent is its data set, and a data set lists the fields
 * its root owns as its children, so field objects nest inside data set objects.
 */
#include "platform/data/DataStreaming.h"

#include "platform/classes/TClassInfo.h"
#include "platform/classes/TStrings.h"
#include "platform/data/TDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TDateTimeField.h"
#include "platform/data/TField.h"
#include "platform/data/TFloatField.h"
#include "platform/data/TIBDatabase.h"
#include "platform/data/TIBQuery.h"
#include "platform/data/TIBStringField.h"
#include "platform/data/TIBTransaction.h"
#include "platform/data/TIntegerField.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/data/TNumericField.h"
#include "platform/data/TStringField.h"

namespace {

// Each map is a function-local static built on the first call and returned by reference, so the
// builders below can keep its address after registration returns.
const TIdentMap& AutoGenerateIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"arNone", "arAutoInc", "arDefault"});
  return m;
}
const TIdentMap& FieldKindIdents() {
  static const TIdentMap m =
      TIdentMap::Enumeration({"fkData", "fkCalculated", "fkLookup", "fkInternalCalc", "fkAggregate"});
  return m;
}
const TIdentMap& ProviderFlagIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"pfInUpdate", "pfInWhere", "pfInKey", "pfHidden"});
  return m;
}
const TIdentMap& FilterOptionIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"foCaseInsensitive", "foNoPartialCompare"});
  return m;
}

}  // namespace

// Fields and data sets publish lookups, constraints, buffering and their
// events, none of which a label format uses: they are kept as read.
void RegisterDataStreaming() {
  // Later calls return at once, so each class is registered a single time however often this runs;
  // RegisterClassesStreaming is called before any class here is built.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClassesStreaming();

  // Kept in a variable because its chain is split over two statements. Alignment's last argument,
  // 0, is the default that TNumericField replaces.
  TClassBuilder<TField> field("TField", "TComponent");
  field
      .Enum(
          "Alignment", AlignmentIdents(), &TField::Alignment,
          [](TField& f, int v) { f.SetAlignment(static_cast<TAlignment>(v)); }, 0)
      .Kept("AutoGenerateValue", TPropKind::Enumeration, &AutoGenerateIdents())
      .Kept("ConstraintErrorMessage", TPropKind::String)
      .Kept("CustomConstraint", TPropKind::String)
      .Kept("DefaultExpression", TPropKind::String)
      .Str("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel)
      .StoredIf([](const TField& f) { return f.HasDisplayLabel(); })
      .Int("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth, std::nullopt)
      .StoredIf([](const TField& f) { return f.HasDisplayWidth(); })
      .Kept("EditMask", TPropKind::String)
      .Kept("FieldKind", TPropKind::Enumeration, &FieldKindIdents())
      .Str("FieldName", &TField::FieldName, &TField::SetFieldName)
      .Kept("ImportedConstraint", TPropKind::String)
      .Kept("KeyFields", TPropKind::String)
      .Kept("LookupCache", TPropKind::Boolean)
      .Kept("LookupDataSet", TPropKind::Component)
      .Kept("LookupKeyFields", TPropKind::String)
      .Kept("LookupResultField", TPropKind::String)
      .Kept("Lookup", TPropKind::Boolean)
      .Kept("Origin", TPropKind::String)
      .Kept("ProviderFlags", TPropKind::Set, &ProviderFlagIdents())
      .Bool("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly, false)
      .Bool("Required", &TField::Required, &TField::SetRequired, false)
      .Int("Size", &TField::Size, &TField::SetSize, 0)
      .Bool("Visible", &TField::Visible, &TField::SetVisible, true);
  // The events are kept as read; a label format binds no handlers to them.
  field
      .KeptEvents({"OnChange", "OnGetText", "OnSetText", "OnValidate"})
      // A field sits in its data set's object.
      .ParentGetter([](const TField& f) -> TComponent* { return f.DataSet(); })
      .ParentSetter([](TField& f, TComponent& parent) {
        // A parent that is not a TDataSet leaves the field's data set unchanged, with no error.
        if (auto* ds = dynamic_cast<TDataSet*>(&parent)) f.SetDataSet(ds);
      })
      .Register();

  // Alignment is declared again with default 1 instead of TField's 0, so a numeric field with
  // alignment 1 matches the default while one with 0 differs from it. Unlike the concrete field
  // classes below, this class is not marked Creatable.
  TClassBuilder<TNumericField>("TNumericField", "TField")
      // Numbers align right unless said otherwise.
      .Enum(
          "Alignment", AlignmentIdents(), &TField::Alignment,
          [](TField& f, int v) { f.SetAlignment(static_cast<TAlignment>(v)); }, 1)
      .Str("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat)
      .Str("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat)
      .Register();
  // MinValue and MaxValue are kept as integers here but as floats in TFloatField, matching the
  // kind each class writes.
  TClassBuilder<TIntegerField>("TIntegerField", "TNumericField")
      .Creatable()
      .Kept("MaxValue", TPropKind::Integer)
      .Kept("MinValue", TPropKind::Integer)
      .Register();
  // Precision defaults to 15, unlike the 0 that Size and the other integer properties use.
  TClassBuilder<TFloatField>("TFloatField", "TNumericField")
      .Creatable()
      .Bool("Currency", &TFloatField::Currency, &TFloatField::SetCurrency, false)
      .Kept("MaxValue", TPropKind::Float)
      .Kept("MinValue", TPropKind::Float)
      .Int("Precision", &TFloatField::Precision, &TFloatField::SetPrecision, 15)
      .Register();
  // DisplayFormat is bound again here because TDateTimeField does not derive from TNumericField.
  TClassBuilder<TDateTimeField>("TDateTimeField", "TField")
      .Creatable()
      .Str("DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat)
      .Register();
  // Size is declared with std::nullopt, so it has no default to match, unlike TField's Size with
  // default 0. DisplayWidth also has no default, but it is stored only when HasDisplayWidth says
  // so.
  TClassBuilder<TStringField>("TStringField", "TField")
      .Creatable()
      .Bool("FixedChar", &TStringField::FixedChar, &TStringField::SetFixedChar, false)
      // A string field always says its size.
      .Int("Size", &TStringField::Size, &TStringField::SetSize, std::nullopt)
      .Kept("Transliterate", TPropKind::Boolean)
      .Register();
  // TIBStringField inherits FixedChar and Size from TStringField and adds only the kept
  // EmptyAsNull.
  TClassBuilder<TIBStringField>("TIBStringField", "TStringField")
      .Creatable()
      .Kept("EmptyAsNull", TPropKind::Boolean)
      .Register();

  // Split like the field builder. Active is kept rather than applied, so reading a form never
  // opens the data set.
  TClassBuilder<TDataSet> dataSet("TDataSet", "TComponent");
  dataSet.Kept("Active", TPropKind::Boolean)
      .Kept("AutoCalcFields", TPropKind::Boolean)
      .Str("Filter", &TDataSet::Filter, &TDataSet::SetFilter)
      .Bool("Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered, false)
      .Kept("FilterOptions", TPropKind::Set, &FilterOptionIdents());
  dataSet
      .KeptEvents({"BeforeOpen",    "AfterOpen",      "BeforeClose",  "AfterClose",   "BeforeInsert",
                   "AfterInsert",   "BeforeEdit",     "AfterEdit",    "BeforePost",   "AfterPost",
                   "BeforeCancel",  "AfterCancel",    "BeforeDelete", "AfterDelete",  "BeforeScroll",
                   "AfterScroll",   "BeforeRefresh",  "AfterRefresh", "OnCalcFields", "OnDeleteError",
                   "OnEditError",   "OnFilterRecord", "OnNewRecord",  "OnPostError",  "OnUpdateError",
                   "OnUpdateRecord"})
      // The data set's persistent fields are written inside its object.
      .Children([](const TDataSet& ds, const TComponent* root, std::vector<TComponent*>& out) {
        // Only fields owned by root are written inside the data set. A field owned by any other
        // component is skipped here.
        for (int i = 0; i < ds.FieldCount(); ++i) {
          TField* f = ds.Fields(i);
          if (f->Owner() == root) out.push_back(f);
        }
      })
      .Register();
  // Database and Transaction are references to other components, while SQL is an object reached
  // through q.SQL(), whose contents are streamed inside the query's object.
  TClassBuilder<TIBCustomDataSet> ibDataSet("TIBCustomDataSet", "TDataSet");
  ibDataSet.Kept("BufferChunks", TPropKind::Integer)
      .Kept("CachedUpdates", TPropKind::Boolean)
      .Reference<TIBDatabase>("Database", &TIBCustomDataSet::Database, &TIBCustomDataSet::SetDatabase)
      .Kept("DataSource", TPropKind::Component)
      .Kept("ForcedRefresh", TPropKind::Boolean)
      .Kept("ParamCheck", TPropKind::Boolean)
      .Object("SQL", [](TIBCustomDataSet& q) -> TStrings* { return q.SQL(); })
      .Reference<TIBTransaction>("Transaction", &TIBCustomDataSet::Transaction,
                                 &TIBCustomDataSet::SetTransaction)
      .Kept("UniDirectional", TPropKind::Boolean)
      .Kept("UpdateObject", TPropKind::Component);
  // ParamData is added after the events and then marked with Defined(), so the parameters come
  // after the published properties.
  ibDataSet
      .KeptEvents({"BeforeDatabaseDisconnect", "AfterDatabaseDisconnect", "DatabaseFree",
                   "BeforeTransactionEnd", "AfterTransactionEnd", "TransactionFree"})
      // The query's parameters, after its published properties.
      .Kept("ParamData", TPropKind::Collection)
      .Defined()
      .Register();
  // TIBQuery adds no properties of its own; it inherits everything from TIBCustomDataSet and only
  // becomes creatable.
  TClassBuilder<TIBQuery>("TIBQuery", "TIBCustomDataSet").Creatable().Register();
  // Every property of the memory data set is kept. ApplyMode is an enumeration given no ident map,
  // unlike the kept enumerations on TField.
  TClassBuilder<TJvMemoryData>("TJvMemoryData", "TDataSet")
      .Creatable()
      .Kept("Capacity", TPropKind::Integer)
      .Kept("FieldDefs", TPropKind::Collection)
      .Kept("DatasetClosed", TPropKind::Boolean)
      .Kept("KeyFieldNames", TPropKind::String)
      .Kept("LoadStructure", TPropKind::Boolean)
      .Kept("LoadRecords", TPropKind::Boolean)
      .Kept("ApplyMode", TPropKind::Enumeration)
      .Kept("ExactApply", TPropKind::Boolean)
      .Kept("AutoIncAsInteger", TPropKind::Boolean)
      .Kept("OneValueInArray", TPropKind::Boolean)
      .Kept("TrimEmptyString", TPropKind::Boolean)
      .Kept("DataSet", TPropKind::Component)
      .Register();

  // AutoEdit and Enabled have defaults of true. DataSet refers to a data set elsewhere in the form
  // rather than nesting one.
  TClassBuilder<TDataSource> source("TDataSource", "TComponent");
  source.Creatable()
      .Bool("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit, true)
      .Reference<TDataSet>("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet)
      .Bool("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled, true);
  source.KeptEvents({"OnStateChange", "OnDataChange", "OnUpdateData"}).Register();
}
