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

const TIdentMap& AlignmentIdents() {
  static const TIdentMap m = TIdentMap::Enumeration({"taLeftJustify", "taRightJustify", "taCenter"});
  return m;
}

}  // namespace

void RegisterDataStreaming() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterClassesStreaming();

  TClassBuilder<TField>("TField", "TComponent")
      .Enum(
          "Alignment", AlignmentIdents(), &TField::Alignment,
          [](TField& f, int v) { f.SetAlignment(static_cast<TAlignment>(v)); }, 0)
      .Str("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel)
      .StoredIf([](const TField& f) { return f.HasDisplayLabel(); })
      .Int("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth, std::nullopt)
      .StoredIf([](const TField& f) { return f.HasDisplayWidth(); })
      .Str("FieldName", &TField::FieldName, &TField::SetFieldName)
      .Bool("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly, false)
      .Bool("Required", &TField::Required, &TField::SetRequired, false)
      .Int("Size", &TField::Size, &TField::SetSize, 0)
      .Bool("Visible", &TField::Visible, &TField::SetVisible, true)
      // A field sits in its data set's object.
      .ParentGetter([](const TField& f) -> TComponent* { return f.DataSet(); })
      .ParentSetter([](TField& f, TComponent& parent) {
        if (auto* ds = dynamic_cast<TDataSet*>(&parent)) f.SetDataSet(ds);
      })
      .Register();

  TClassBuilder<TNumericField>("TNumericField", "TField")
      // Numbers align right unless said otherwise.
      .Enum(
          "Alignment", AlignmentIdents(), &TField::Alignment,
          [](TField& f, int v) { f.SetAlignment(static_cast<TAlignment>(v)); }, 1)
      .Str("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat)
      .Str("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat)
      .Register();
  TClassBuilder<TIntegerField>("TIntegerField", "TNumericField").Creatable().Register();
  TClassBuilder<TFloatField>("TFloatField", "TNumericField")
      .Creatable()
      .Bool("Currency", &TFloatField::Currency, &TFloatField::SetCurrency, false)
      .Int("Precision", &TFloatField::Precision, &TFloatField::SetPrecision, 15)
      .Register();
  TClassBuilder<TDateTimeField>("TDateTimeField", "TField")
      .Creatable()
      .Str("DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat)
      .Register();
  TClassBuilder<TStringField>("TStringField", "TField")
      .Creatable()
      .Bool("FixedChar", &TStringField::FixedChar, &TStringField::SetFixedChar, false)
      // A string field always says its size.
      .Int("Size", &TStringField::Size, &TStringField::SetSize, std::nullopt)
      .Register();
  TClassBuilder<TIBStringField>("TIBStringField", "TStringField").Creatable().Register();

  TClassBuilder<TDataSet>("TDataSet", "TComponent")
      .Str("Filter", &TDataSet::Filter, &TDataSet::SetFilter)
      .Bool("Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered, false)
      // The data set's persistent fields are written inside its object.
      .Children([](const TDataSet& ds, const TComponent* root, std::vector<TComponent*>& out) {
        for (int i = 0; i < ds.FieldCount(); ++i) {
          TField* f = ds.Fields(i);
          if (f->Owner() == root) out.push_back(f);
        }
      })
      .Register();
  TClassBuilder<TIBCustomDataSet>("TIBCustomDataSet", "TDataSet")
      .Reference<TIBDatabase>("Database", &TIBCustomDataSet::Database, &TIBCustomDataSet::SetDatabase)
      .Reference<TIBTransaction>("Transaction", &TIBCustomDataSet::Transaction,
                                 &TIBCustomDataSet::SetTransaction)
      .Object("SQL", [](TIBCustomDataSet& q) -> TStrings* { return q.SQL(); })
      .Register();
  TClassBuilder<TIBQuery>("TIBQuery", "TIBCustomDataSet").Creatable().Register();
  TClassBuilder<TJvMemoryData>("TJvMemoryData", "TDataSet").Creatable().Register();

  TClassBuilder<TDataSource>("TDataSource", "TComponent")
      .Creatable()
      .Bool("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit, true)
      .Reference<TDataSet>("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet)
      .Bool("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled, true)
      .Register();
}
