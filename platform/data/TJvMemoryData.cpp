#include "platform/data/TJvMemoryData.h"

#include "platform/data/TField.h"

TJvMemoryData::TJvMemoryData(TComponent* owner) : TDataSet(owner) {}

TJvMemoryData::~TJvMemoryData() { Close(); }

void TJvMemoryData::CopyStructure(TDataSet* source) {
  Close();
  ClearFields();
  FieldDefs().Clear();
  if (!source) return;
  if (source->FieldDefs().Count() > 0 || source->FieldCount() == 0) {
    FieldDefs().Assign(source->FieldDefs());
  } else {
    // A source with fields but no definitions: describe its fields.
    for (int i = 0; i < source->FieldCount(); ++i) {
      const TField* f = source->Fields(i);
      FieldDefs().Add(f->FieldName(), f->DataType(), f->DataType() == TFieldType::ftString ? f->Size() : 0,
                      f->Required());
    }
  }
  // Fields made here belong to the data set and outlive a close, so that
  // callers can adjust them (Required, display labels) before opening.
  CreateFieldsFromDefs();
}

void TJvMemoryData::EmptyTable() {
  if (!Active()) return;
  Close();
  Open();
}

void TJvMemoryData::InternalOpen() {}

void TJvMemoryData::InternalClose() {}
