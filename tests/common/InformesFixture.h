#pragma once
// A report on its form, as a label format file holds it, for the tests of the
// report runner and the preview window: the form owns a memory data set, the
// report (placed on the form), a detail band with a text of field NOMBRE,
// and whatever controls a test adds. Prints go to the PDF printer, whose
// folder is a temporary one.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/classes/TControl.h"
#include "platform/data/TField.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/report/QRLayoutEngine.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRExpr.h"
#include "platform/report/TQuickRep.h"
#include "platform/ui/TQRPreview.h"
#include "platform/ui/TScriptedServices.h"
#include "tests/support/TempDir.h"
#include "tests/ui/support/QtTestApp.h"

class ReportOnForm {
 public:
  ReportOnForm() {
    QtTestApp();
    QRLayoutEngine::Install();
    InstallReportPrinterDialog();
    form = std::make_unique<TControl>(nullptr);
    form->SetName(u"FImpresionEtiquetas");
    data = new TJvMemoryData(form.get());
    data->SetName(u"Memdata");
    data->FieldDefs().Add(u"NOMBRE", TFieldType::ftString, 40);
    data->FieldDefs().Add(u"PRECIO", TFieldType::ftFloat);
    data->Open();
    report = new TQuickRep(form.get());
    report->SetName(u"QuickRep1");
    report->SetParent(form.get());
    report->SetUnits(MM);
    report->Page().SetPaperSize(A4);
    report->SetDataSet(data);
    // Every print goes to the PDF printer, whatever the machine has.
    report->PrinterSettings().SetPrinterIndex(PdfPrinter());
    detail = new TQRBand(form.get());
    detail->SetBandType(rbDetail);
    detail->SetParent(report);
    detail->Size().SetHeight(20);
    detail->Size().SetWidth(190);
    name = &Add<TQRDBText>(u"QRDBText1", 0);
    name->SetDataSet(data);
    name->SetDataField(u"NOMBRE");
  }

  // `count` records "Artículo 1", "Artículo 2", ...; 20 mm a record, so 14 fill an A4 page.
  void AddRecords(int count) {
    for (int i = 1; i <= count; ++i) {
      data->Append();
      data->FieldByName(u"NOMBRE")->SetAsString(u"Artículo " + QString::number(i).toStdU16String());
      data->FieldByName(u"PRECIO")->SetAsFloat(i * 1.5);
      data->Post();
    }
  }

  // A control of the form on the detail band.
  template <typename T>
  T& Add(const std::u16string& controlName, int tag) {
    auto* control = new T(form.get());
    control->SetName(controlName);
    control->SetParent(detail);
    control->SetTag(tag);
    control->Size().SetWidth(60);
    control->Size().SetHeight(5);
    return *control;
  }

  static int PdfPrinter() { return QRPrinters::IndexOf(QRPrinters::kPdfPrinterName); }

  // A confirmed printer dialog that keeps the PDF printer.
  static TPrinterDialogRequest PdfChoice() {
    TPrinterDialogRequest choice;
    choice.Printers = QRPrinters::Names();
    choice.PrinterIndex = PdfPrinter();
    return choice;
  }

  // PDF files the prints have written.
  int PdfCount() const {
    if (!std::filesystem::exists(pdfDir)) return 0;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pdfDir))
      count += entry.path().extension() == ".pdf";
    return count;
  }

  TempDir dir;
  std::filesystem::path pdfDir = dir / "pdf";
  ScopedEnv pdfEnv{"PELLUCOR_PDF_DIR", pdfDir.string()};
  TScriptedServices services;
  std::unique_ptr<TControl> form;
  TJvMemoryData* data = nullptr;
  TQuickRep* report = nullptr;
  TQRBand* detail = nullptr;
  TQRDBText* name = nullptr;
};
