#include "common/Informes.h"

#include <QApplication>

#include "common/Dbfiltro.h"
#include "common/uVistaPrevia.h"
#include "platform/classes/TStringList.h"
#include "platform/data/TQuery.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRExpr.h"
#include "platform/report/TQRPrinter.h"
#include "platform/report/TQuickRep.h"
#include "platform/ui/TBusyCursor.h"
#include "platform/ui/TQRPreview.h"

TInforme::TInforme(TQuickRep* report, TDBFiltro* filter) : FReport(report), FFilter(filter) {}

// The report and the filter belong to their form.
TInforme::~TInforme() = default;

TInformes::TInformes() : FCategories(std::make_unique<TStringList>()) {
  FCategories->SetSorted(true);
}

TInformes::~TInformes() {
  for (int i = 0; i < FCategories->Count(); ++i) {
    auto* list = dynamic_cast<TStringList*>(FCategories->Objects(i));
    if (list == nullptr) continue;
    for (int j = 0; j < list->Count(); ++j) {
      if (auto* run = dynamic_cast<TInforme*>(list->Objects(j))) {
        list->SetObjects(j, nullptr);
        delete run;
      }
    }
  }
}

void TInformes::Execute(TInforme* run) {
  if (run == nullptr) return;
  RunReport(run);
}

void TInformes::RunReport(TInforme* run) {
  // A run without a filter has nothing to ask, like a filter without definitions.
  if (run->FFilter != nullptr && run->FFilter->Execute() != 1) return;
  run->FContinue = true;
  if (run->FOnBeforeRun) run->FOnBeforeRun(run);
  if (!run->FContinue) return;
  if (run->FReport == nullptr) return;
  TQuickRep& report = *run->FReport;
  AdjustReportForm(report);
  if (run->FOnAfterRun) run->FOnAfterRun(run);
  if (FPreview) {
    PreviewRun(report);
  } else {
    PrintRun(report);
  }
}

void TInformes::AdjustReportForm(TQuickRep& report) {
  // The components of the form the report sits on; a report placed on no
  // control is taken with the components of its owner.
  TComponent* form = report.Parent();
  if (form == nullptr) form = report.Owner();
  if (form == nullptr) return;
  // The count is read again at each step: opening a query may create components.
  for (int i = 0; i < form->ComponentCount(); ++i) {
    TComponent* component = form->Components(i);
    if (auto* expr = dynamic_cast<TQRExpr*>(component)) {
      if (expr->Tag() == 1 && expr->Mask().empty()) expr->SetMask(kExprAmountMask);
    }
    if (auto* text = dynamic_cast<TQRDBText*>(component)) {
      if (text->DataSet() == nullptr) {
        const UnicodeString field = text->DataField();
        text->SetDataField(UnicodeString());
        text->SetDataSet(report.DataSet());
        text->SetDataField(field);
      }
      if (text->Tag() == 1 && text->Mask().empty()) text->SetMask(kDBTextAmountMask);
    }
    if (auto* query = dynamic_cast<TQuery*>(component)) {
      if (!query->Active()) query->Open();
    }
  }
}

void TInformes::PreviewRun(TQuickRep& report) {
  report.OnPreview = [this](TComponent* sender) { ShowPreviewForm(sender); };
  // The window belongs to no one, but a preview opened from a modal window
  // (the label window as the host shows it) must be a window of that one:
  // the modal window blocks the input of every other.
  FVistaPrevia = new TFVistaPrevia(QApplication::activeModalWidget());
  try {
    FVistaPrevia->SetCaption(kPreviewCaption + report.ReportTitle());
    FVistaPrevia->FPreviewReport = &report;
    report.PrinterSettings().SetPaperSize(report.Page().PaperSize());
    report.Preview();
  } catch (...) {
    // The window may already have gone (closed by the user while the error
    // was on its way); the destructor clears the variable then.
    if (FVistaPrevia != nullptr) FVistaPrevia->close();
  }
}

void TInformes::PrintRun(TQuickRep& report) {
  if (FPrinterSetup) {
    // A cancel of an earlier dialog on this report must not count as this one's.
    report.SetTag(0);
    report.PrinterSetup();
  }
  if (report.Tag() == 1) return;
  report.PrinterSettings().SetPaperSize(report.Page().PaperSize());
  // The pages are made and written with nothing else on screen.
  const TBusyCursor busy;
  report.Print();
}

void TInformes::ShowPreviewForm(TComponent* sender) {
  if (FVistaPrevia == nullptr) return;
  FVistaPrevia->QRPreview1->SetQRPrinter(dynamic_cast<TQRPrinter*>(sender));
  FVistaPrevia->show();
}
