#pragma once
// A table held in memory: the label data set. Its structure comes from fields
// created for it (owned by it) or from another data set (CopyStructure); its
// records are appended, inserted, edited and deleted in memory.

#include "platform/data/TDataSet.h"

class TJvMemoryData : public TDataSet {
 public:
  explicit TJvMemoryData(TComponent* owner);
  ~TJvMemoryData() override;

  const char* ClassName() const override { return "TJvMemoryData"; }

  // Closes the data set, frees its fields and takes over the field
  // definitions of `source` (names, types, sizes), creating one field per
  // definition, owned by this data set. A null source leaves no fields.
  void CopyStructure(TDataSet* source);
  // Removes every record; the structure stays.
  void EmptyTable();

 protected:
  void InternalOpen() override;
  void InternalClose() override;
};
