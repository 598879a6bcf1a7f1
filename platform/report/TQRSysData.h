#pragma once
// A value the report supplies: page number, date, time, record number ...,
// after the fixed Text.

#include "platform/report/TQRCustomLabel.h"

enum TQRSysDataType {
  qrsTime,
  qrsDate,
  qrsDateTime,
  qrsPageNumber,
  qrsReportTitle,
  qrsDetailCount,
  qrsDetailNo
};

class TQRSysData : public TQRCustomLabel {
 public:
  explicit TQRSysData(TComponent* owner) : TQRCustomLabel(owner) {}
  const char* ClassName() const override { return "TQRSysData"; }

  TQRSysDataType Data() const { return data_; }
  void SetData(TQRSysDataType v) { data_ = v; }
  const UnicodeString& Text() const { return text_; }
  void SetText(const UnicodeString& v) { text_ = v; }

 private:
  TQRSysDataType data_ = qrsTime;
  UnicodeString text_;
};
