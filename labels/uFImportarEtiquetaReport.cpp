// The import dialog's dealings with the label report form, apart from the
// dialog's controls: the report form's unit and the form layer's controls
// each declare an event type of the same name.

#include "labels/PaginaEtiqueta.h"
#include "labels/uFImportarEtiqueta.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/report/TQuickRep.h"
#include "platform/rtl/Exception.h"

bool TFImportarEtiqueta::LoadChosenFile(const UnicodeString& name, UnicodeString& title) {
  if (!FImpresionEtiquetas) return false;
  TPrinter* printer = FEtiquetasLIB ? FEtiquetasLIB->FPrinter : nullptr;
  TDataSet* labelData = FEtiquetasLIB ? FEtiquetasLIB->FLabelDataSet : nullptr;
  bool loaded = false;
  try {
    // The path holds a folder, so the form reads that very file.
    loaded = FImpresionEtiquetas->LoadFormat(AnsiString::FromUnicode(name), printer, labelData);
  } catch (const Exception&) {
    // A file that cannot be opened is refused like one that is no format.
    return false;
  }
  if (!loaded) return false;
  const TQuickRep* report = FImpresionEtiquetas->QuickRep;
  title = report ? report->ReportTitle() : UnicodeString();
  return true;
}

void TFImportarEtiqueta::SetLoadedReportTitle(const UnicodeString& title) {
  if (FImpresionEtiquetas && FImpresionEtiquetas->QuickRep) FImpresionEtiquetas->QuickRep->SetReportTitle(title);
}
