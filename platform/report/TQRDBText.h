#pragma once
// The value of a field of a data set, formatted with Mask when the field is
// numeric or a date.

#include "platform/report/TQRCustomLabel.h"

class TDataSet;

class TQRDBText : public TQRCustomLabel {
 public:
  explicit TQRDBText(TComponent* owner) : TQRCustomLabel(owner) {}
  const char* ClassName() const override { return "TQRDBText"; }

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  const UnicodeString& DataField() const { return dataField_; }
  void SetDataField(const UnicodeString& v) { dataField_ = v; }
  const UnicodeString& Mask() const { return mask_; }
  void SetMask(const UnicodeString& v) { mask_ = v; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDataSet* dataSet_ = nullptr;
  UnicodeString dataField_;
  UnicodeString mask_;
};
