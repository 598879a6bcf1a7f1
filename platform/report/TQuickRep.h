#pragma once
// The report: page, printer settings, title, functions, data set, the bands
// on it (its child controls) and the report-wide events. Generating pages is
// the report engine's (see TQRReportEngine); this class is the model that a
// form file holds.

#include <memory>
#include <vector>

#include "platform/classes/TEvent.h"
#include "platform/report/TQRBasePanel.h"
#include "platform/report/TQRCustomBand.h"
#include "platform/report/TQRFunctionList.h"
#include "platform/report/TQRPage.h"
#include "platform/report/TQRPrinterSettings.h"
#include "platform/report/TQuickRepBands.h"

class TDataSet;
class TQuickRep;

enum TQuickRepOption { FirstPageHeader, LastPageFooter, Compression };
using TQuickRepOptions = unsigned;  // bit (1 << TQuickRepOption)
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TQRZoomState { qrZoomToFit, qrZoomToWidth, qrZoomOther };
enum TQRSaveType { stQRP, stPDF, stHTML, stXLS, stRTF, stTXT, stCSV, stWMF, stJPG, stBMP };

// BeforePrint (sender, print report: set false to cancel the run).
using TQRReportBeforePrintEvent = TEvent<void(TQuickRep* sender, bool& printReport)>;
using TQRNotifyEvent = TEvent<void(TComponent* sender)>;
using TQRReportNeedDataEvent = TEvent<void(TComponent* sender, bool& moreData)>;
using TQRPageEvent = TEvent<void(TQuickRep* sender)>;

// What runs a report: the report engine installs one at start.
class TQRReportEngine {
 public:
  virtual ~TQRReportEngine() = default;
  virtual void Print(TQuickRep& report) = 0;
  virtual void Preview(TQuickRep& report) = 0;
  // The printer dialog for the report; a cancel sets the report's Tag to 1.
  virtual void PrinterSetup(TQuickRep& report) { (void)report; }
};
// The engine in use (nullptr until one is installed); not owned.
TQRReportEngine* QRReportEngine();
void SetQRReportEngine(TQRReportEngine* engine);

// The zoom at which a report's bands and controls have their pixel bounds,
// as a factor: 1 without a report, and for a zoom a file gives that is not
// above 0.
double QRZoomOf(const TQuickRep* report);

class TQuickRep : public TQRBasePanel {
 public:
  explicit TQuickRep(TComponent* owner);
  ~TQuickRep() override;
  const char* ClassName() const override { return "TQuickRep"; }

  TQRPage& Page() { return *page_; }
  const TQRPage& Page() const { return *page_; }
  TQRPrinterSettings& PrinterSettings() { return *printerSettings_; }
  const TQRPrinterSettings& PrinterSettings() const { return *printerSettings_; }
  TQRFunctionList& Functions() { return *functions_; }
  const TQRFunctionList& Functions() const { return *functions_; }
  TQuickRepBands& Bands() { return *bands_; }
  const TQuickRepBands& Bands() const { return *bands_; }

  const UnicodeString& ReportTitle() const { return reportTitle_; }
  void SetReportTitle(const UnicodeString& v) { reportTitle_ = v; }
  TQRUnit Units() const { return units_; }
  void SetUnits(TQRUnit u) { units_ = u; }
  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);
  bool PrintIfEmpty() const { return printIfEmpty_; }
  void SetPrintIfEmpty(bool v) { printIfEmpty_ = v; }
  TQuickRepOptions Options() const { return options_; }
  void SetOptions(TQuickRepOptions v) { options_ = v; }
  bool SnapToGrid() const { return snapToGrid_; }
  void SetSnapToGrid(bool v) { snapToGrid_ = v; }
  int Zoom() const { return zoom_; }
  void SetZoom(int v) { zoom_ = v; }

  TFormStyle PrevFormStyle() const { return prevFormStyle_; }
  void SetPrevFormStyle(TFormStyle v) { prevFormStyle_ = v; }
  TWindowState PreviewInitialState() const { return previewInitialState_; }
  void SetPreviewInitialState(TWindowState v) { previewInitialState_ = v; }
  int PreviewWidth() const { return previewWidth_; }
  void SetPreviewWidth(int v) { previewWidth_ = v; }
  int PreviewHeight() const { return previewHeight_; }
  void SetPreviewHeight(int v) { previewHeight_ = v; }
  bool PrevShowThumbs() const { return prevShowThumbs_; }
  void SetPrevShowThumbs(bool v) { prevShowThumbs_ = v; }
  bool PrevShowSearch() const { return prevShowSearch_; }
  void SetPrevShowSearch(bool v) { prevShowSearch_ = v; }
  TQRZoomState PrevInitialZoom() const { return prevInitialZoom_; }
  void SetPrevInitialZoom(TQRZoomState v) { prevInitialZoom_ = v; }
  TQRSaveType PreviewDefaultSaveType() const { return previewDefaultSaveType_; }
  void SetPreviewDefaultSaveType(TQRSaveType v) { previewDefaultSaveType_ = v; }
  int PreviewLeft() const { return previewLeft_; }
  void SetPreviewLeft(int v) { previewLeft_ = v; }
  int PreviewTop() const { return previewTop_; }
  void SetPreviewTop(int v) { previewTop_ = v; }

  // The bands on the report, in order, and the first of a type.
  std::vector<TQRCustomBand*> BandList() const;
  TQRCustomBand* BandOfType(TQRBandType type) const { return bands_->Band(type); }

  // Through the installed report engine; Exception when there is none.
  void Print();
  void Preview();
  // The printer dialog: stores the choice in PrinterSettings; a cancel sets Tag to 1.
  void PrinterSetup();

  TQRReportBeforePrintEvent BeforePrint;
  TQRNotifyEvent AfterPrint;
  TQRNotifyEvent AfterPreview;
  TQRNotifyEvent OnPreview;
  TQRReportNeedDataEvent OnNeedData;
  TQRPageEvent OnStartPage;
  TQRPageEvent OnEndPage;

  TQuickRep* ParentReport() const override { return const_cast<TQuickRep*>(this); }

 protected:
  // The pixel size follows the page at the report's zoom, except while a
  // form file sets both.
  void PageChanged();
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::unique_ptr<TQRPage> page_;
  std::unique_ptr<TQRPrinterSettings> printerSettings_;
  std::unique_ptr<TQRFunctionList> functions_;
  std::unique_ptr<TQuickRepBands> bands_;
  UnicodeString reportTitle_;
  TQRUnit units_ = MM;
  TDataSet* dataSet_ = nullptr;
  bool printIfEmpty_ = true;
  TQuickRepOptions options_ = (1u << FirstPageHeader) | (1u << LastPageFooter);
  bool snapToGrid_ = true;
  int zoom_ = 100;
  TFormStyle prevFormStyle_ = fsNormal;
  TWindowState previewInitialState_ = wsNormal;
  int previewWidth_ = 500;
  int previewHeight_ = 500;
  bool prevShowThumbs_ = true;
  bool prevShowSearch_ = true;
  TQRZoomState prevInitialZoom_ = qrZoomToFit;
  TQRSaveType previewDefaultSaveType_ = stQRP;
  int previewLeft_ = 0;
  int previewTop_ = 0;
};
