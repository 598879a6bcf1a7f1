/*
 * Declares a printable control bound to a data set and a field by name; the data set pointer is
 * tracked in SetDataSet and cleared in Notification when that data set is removed.
 */
#pragma once
// Formatted text from a field of a data set.

#include "platform/report/TQRPrintable.h"

class TDataSet;

class TQRDBRichText : public TQRPrintable {
 public:
  explicit TQRDBRichText(TComponent* owner) : TQRPrintable(owner) {}
  const char* ClassName() const override { return "TQRDBRichText"; }

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  const UnicodeString& DataField() const { return dataField_; }
  void SetDataField(const UnicodeString& v) { dataField_ = v; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDataSet* dataSet_ = nullptr;
  UnicodeString dataField_;
};
