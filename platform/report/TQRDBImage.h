/*
 * Declares a printable picture control bound to a data set and a field name. The data set is a
 * plain pointer, tracked in SetDataSet and cleared in Notification when it is removed; by default
 * the picture is centred but not stretched.
 */
#pragma once
// A picture from a blob field of a data set.

#include "platform/report/TQRPrintable.h"

class TDataSet;

class TQRDBImage : public TQRPrintable {
 public:
  explicit TQRDBImage(TComponent* owner) : TQRPrintable(owner) {}
  const char* ClassName() const override { return "TQRDBImage"; }

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  const UnicodeString& DataField() const { return dataField_; }
  void SetDataField(const UnicodeString& v) { dataField_ = v; }
  bool Center() const { return center_; }
  void SetCenter(bool v) { center_ = v; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v) { stretch_ = v; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDataSet* dataSet_ = nullptr;
  UnicodeString dataField_;
  bool center_ = true;
  bool stretch_ = false;
};
