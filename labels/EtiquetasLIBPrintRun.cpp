// The label print run: "&Vista Previa" and "&Imprimir" of the label window.

#include "common/Informes.h"
#include "labels/EtiquetasLIB.h"
#include "labels/EtiquetasLIBRun.h"
#include "labels/PaginaEtiqueta.h"
#include "labels/TIniEtiquetas.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/classes/TStringList.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/report/QRLabelSheet.h"
#include "platform/report/TPrinter.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQuickRep.h"

namespace {

// Marks the window busy with a run for as long as the run lasts, however it ends.
class RunScope {
 public:
  RunScope(bool& flag, TFEtiquetasLIB& window) : flag_(flag), window_(window) {
    flag_ = true;
    window_.UpdateActions();
  }
  ~RunScope() {
    flag_ = false;
    window_.UpdateActions();
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  bool& flag_;
  TFEtiquetasLIB& window_;
};

// Labels of one column of a page, as the engine prints them. A column of a
// million labels or more is no sheet: its blank records would never end, so
// it counts none.
int RowsPerPage(const TQuickRep& report) {
  const int rows = QRLabelSheet::DetailRowsPerColumn(report);
  return rows < 1000000 ? rows : 0;
}

}  // namespace

void RunLabelReport(TFImpresionEtiquetas& form, TInformes& informes) {
  if (form.FReportJob == nullptr) return;
  TQuickRep* report = form.FReportJob->FReport;
  if (report == nullptr) report = form.QuickRep;
  if (auto* labels = report != nullptr ? dynamic_cast<TJvMemoryData*>(report->DataSet()) : nullptr) {
    labels->First();
    for (int i = 0; i < form.FBlankCount && !labels->IsEmpty(); ++i) labels->Delete();
    form.FBlankCount = 0;
    const long long n = static_cast<long long>(form.FStartColumn - 1) * RowsPerPage(*report) + form.FStartRow;
    labels->First();
    for (long long i = 1; i < n; ++i) {
      labels->Insert();
      labels->Post();
      ++form.FBlankCount;
    }
  }
  if (form.FBoundDataSet != nullptr && !form.FBoundDataSet->Active()) form.FBoundDataSet->Open();
  informes.Execute(form.FReportJob.get());
  form.ReleaseReportJob();
}

void TFEtiquetasLIB::acEtiquetaPrevisualizarExecute(TAction*) {
  if (FRunInProgress || SelectedRow() < 0) return;
  FInformes->FPreview = true;
  FInformes->FPrinterSetup = true;
  PrintSelectedFormat();
  FIniEtiquetas->SetPrinter(AnsiString::FromUnicode(FPrinter->PrinterName()));
}

void TFEtiquetasLIB::acEtiquetaImprimirExecute(TAction*) {
  if (FRunInProgress || SelectedRow() < 0) return;
  FInformes->FPreview = false;
  FInformes->FPrinterSetup = true;
  PrintSelectedFormat();
  FIniEtiquetas->SetPrinter(AnsiString::FromUnicode(FPrinter->PrinterName()));
}

void TFEtiquetasLIB::PrintSelectedFormat() {
  // Another run still holds the label report form (its preview is open).
  if (FRunInProgress || SelectedRow() < 0) return;
  const AnsiString caption = SelectedCaption();
  int row = 1;
  int column = 1;
  std::unique_ptr<TPaginaEtiqueta> page =
      ReadPageRecord(caption, *FIniEtiquetas, FPrinter, FLabelDataSet, *FImpresionEtiquetas);
  if (page->FRows > 1 && page->FColumns > 1 && !AskStartCell(this, page.get(), row, column)) return;
  const AnsiString fileName = AnsiString::FromUnicode(FIniEtiquetas->Formats()->Values(caption));
  if (!LoadFormatForPrint(fileName, row, column)) {
    FImpresionEtiquetas->ReleaseReportJob();
    return;
  }
  if (FImpresionEtiquetas->FBoundDataSet != nullptr && !FImpresionEtiquetas->FBoundDataSet->Active())
    FImpresionEtiquetas->FBoundDataSet->Open();
  {
    RunScope busy(FRunInProgress, *this);
    RunLabelReport(*FImpresionEtiquetas, *FInformes);
  }
  // The printer dialog of the run chose the report's printer; it becomes the
  // session's printer, which the action then stores for the next window.
  if (FImpresionEtiquetas->QuickRep != nullptr)
    FPrinter->SetPrinterIndex(FImpresionEtiquetas->QuickRep->PrinterSettings().PrinterIndex());
}
