/*
 * Holds the process-wide report engine pointer and the report model's own behaviour. The report's
 * pixel size follows its page size at the current zoom. BandList gathers the band children in
 * control order. Print, Preview and PrinterSetup hand the report to the engine, or throw when none
 * is installed. The data set is watched through FreeNotification, so Notification can drop the
 * pointer when the data set goes.
 */
#include "platform/report/TQuickRep.h"

#include "platform/data/TDataSet.h"
#include "platform/rtl/Exception.h"

namespace {
TQRReportEngine* gEngine = nullptr;
}

TQRReportEngine* QRReportEngine() {
  return gEngine;
}
void SetQRReportEngine(TQRReportEngine* engine) {
  gEngine = engine;
}

TQuickRep::TQuickRep(TComponent* owner)
    : TQRBasePanel(owner),
      page_(std::make_unique<TQRPage>([this] { return units_; }, [this] { PageChanged(); })),
      printerSettings_(std::make_unique<TQRPrinterSettings>()),
      functions_(std::make_unique<TQRFunctionList>()),
      bands_(std::make_unique<TQuickRepBands>(this)) {
  SetParentFont(false);
  Font().SetName(u"Arial");
  Font().SetHeight(-13);
  // Called once here so that the pixel size matches the page from the start.
  PageChanged();
}

double QRZoomOf(const TQuickRep* report) {
  return report && report->Zoom() > 0 ? report->Zoom() / 100.0 : 1.0;
}

void TQuickRep::PageChanged() {
  if (Loading()) return;
  const double scale = QRZoomOf(this);
  // Example: a page 210 mm wide is 2100 native, which is 2100 × 96 / 254 ≈ 794 pixels at zoom 100
  // and 397 at zoom 50.
  SetBounds(Left(), Top(), QRNativeToPixels(page_->WidthMm() * 10.0 * scale),
            QRNativeToPixels(page_->LengthMm() * 10.0 * scale));
}

TQuickRep::~TQuickRep() {
  // The bands go while the report is still whole: their destructors ask for it.
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
}

void TQuickRep::SetDataSet(TDataSet* dataSet) {
  dataSet_ = dataSet;
  // Registering lets Notification clear dataSet_ once the data set is freed.
  if (dataSet) dataSet->FreeNotification(this);
}

std::vector<TQRCustomBand*> TQuickRep::BandList() const {
  std::vector<TQRCustomBand*> list;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* b = dynamic_cast<TQRCustomBand*>(Controls(i))) list.push_back(b);
  return list;
}

void TQuickRep::Print() {
  if (!gEngine) throw Exception("No report engine is installed");
  gEngine->Print(*this);
}

void TQuickRep::Preview() {
  if (!gEngine) throw Exception("No report engine is installed");
  gEngine->Preview(*this);
}

void TQuickRep::PrinterSetup() {
  if (!gEngine) throw Exception("No report engine is installed");
  gEngine->PrinterSetup(*this);
}

void TQuickRep::Notification(TComponent* component, TOperation operation) {
  TQRBasePanel::Notification(component, operation);
  if (operation == TOperation::opRemove && component == dataSet_) dataSet_ = nullptr;
}
