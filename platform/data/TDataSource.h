/*
 * Keeps a non-owning pointer to one data set and the Enabled and AutoEdit flags, which this class
 * only stores; the pointer is cleared when the data set is freed.
 */
#pragma once
// Links data-aware controls to a data set.

#include "platform/classes/TComponent.h"

class TDataSet;

class TDataSource : public TComponent {
 public:
  explicit TDataSource(TComponent* owner);
  ~TDataSource() override;

  const char* ClassName() const override { return "TDataSource"; }

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool AutoEdit() const { return autoEdit_; }
  void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Set through SetDataSet so that the free notification gets registered.
  TDataSet* dataSet_ = nullptr;
  bool enabled_ = true;
  bool autoEdit_ = true;
};
