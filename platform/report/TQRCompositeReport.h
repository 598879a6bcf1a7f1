/*
 * Declares a component that holds the reports of one job as plain pointers, with printer settings
 * it owns, a title and options. Its Notification takes a report out of the list when that report
 * is removed.
 */
#pragma once
// Several reports run one after the other as one job. OnAddReports fills
// Reports before each run.

#include <vector>

#include "platform/classes/TComponent.h"
#include "platform/classes/TEvent.h"
#include "platform/report/TQRPrinterSettings.h"
#include "platform/report/TQuickRep.h"

class TQRCompositeReport : public TComponent {
 public:
  explicit TQRCompositeReport(TComponent* owner);
  ~TQRCompositeReport() override;
  const char* ClassName() const override { return "TQRCompositeReport"; }

  // Writable so handlers such as OnAddReports can fill the list; the order is kept as filled.
  std::vector<TQuickRep*>& Reports() { return reports_; }
  const std::vector<TQuickRep*>& Reports() const { return reports_; }
  TQRPrinterSettings& PrinterSettings() { return *printerSettings_; }
  const TQRPrinterSettings& PrinterSettings() const { return *printerSettings_; }
  const UnicodeString& ReportTitle() const { return reportTitle_; }
  void SetReportTitle(const UnicodeString& v) { reportTitle_ = v; }
  TQuickRepOptions Options() const { return options_; }
  void SetOptions(TQuickRepOptions v) { options_ = v; }

  TQRNotifyEvent OnAddReports;
  TQRNotifyEvent OnFinished;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::vector<TQuickRep*> reports_;
  // Owned and created in the constructor, so PrinterSettings() dereferences a valid object.
  std::unique_ptr<TQRPrinterSettings> printerSettings_;
  UnicodeString reportTitle_;
  TQuickRepOptions options_ = 0;
};
