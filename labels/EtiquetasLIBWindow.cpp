#include <QCloseEvent>
#include <QKeyEvent>

#include "common/Informes.h"
#include "labels/EtiquetasLIB.h"
#include "labels/PaginaEtiqueta.h"
#include "labels/TIniEtiquetas.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/classes/TStringList.h"

TFEtiquetasLIB* FEtiquetasLIB = nullptr;

TFEtiquetasLIB::TFEtiquetasLIB(QWidget* owner, const UnicodeString&, const UnicodeString&, int)
    : TDialogForm(owner), FComponentRoot(std::make_unique<TStreamedForm>(nullptr)) {
  FComponentRoot->SetName(u"FEtiquetasLIB");
  FEtiquetasLIB = this;
}

TFEtiquetasLIB::~TFEtiquetasLIB() {
  if (FEtiquetasLIB == this) FEtiquetasLIB = nullptr;
}

void TFEtiquetasLIB::FormShow() {}
void TFEtiquetasLIB::FormClose(TCloseAction& action) { action = TCloseAction::caFree; }
void TFEtiquetasLIB::acCerrarExecute(TAction*) {}
void TFEtiquetasLIB::acEtiquetaNuevoExecute(TAction*) {}
void TFEtiquetasLIB::acEtiquetaModificarExecute(TAction*) {}
void TFEtiquetasLIB::acEtiquetaImportarExecute(TAction*) {}
void TFEtiquetasLIB::acEtiquetaEliminarExecute(TAction*) {}
void TFEtiquetasLIB::acEtiquetaPrevisualizarExecute(TAction*) {}
void TFEtiquetasLIB::acEtiquetaImprimirExecute(TAction*) {}
void TFEtiquetasLIB::acEtiquetaEliminarUpdate(TAction*) {}
void TFEtiquetasLIB::cbPredeterminadoClick() {}
void TFEtiquetasLIB::LVEtiquetasSelectItem(QTreeWidgetItem*, bool) {}
void TFEtiquetasLIB::OpenLabelDatabase(const UnicodeString&) {}
void TFEtiquetasLIB::RefreshFormatList() {}
void TFEtiquetasLIB::ApplyPageToFormat(TPaginaEtiqueta&) {}
bool TFEtiquetasLIB::LoadFormatForPrint(const AnsiString&, int, int) { return false; }
bool TFEtiquetasLIB::SaveFormatFile(const AnsiString&) { return false; }
void TFEtiquetasLIB::PrintSelectedFormat() {}
int TFEtiquetasLIB::SelectedRow() const { return -1; }
AnsiString TFEtiquetasLIB::SelectedCaption() const { return AnsiString(); }
void TFEtiquetasLIB::SelectRow(int) {}
int TFEtiquetasLIB::RowCount() const { return 0; }
UnicodeString TFEtiquetasLIB::RowText(int, int) const { return UnicodeString(); }
TComponent* TFEtiquetasLIB::ComponentRoot() const { return FComponentRoot.get(); }
void TFEtiquetasLIB::UpdateActions() {}
void TFEtiquetasLIB::closeEvent(QCloseEvent* event) { TDialogForm::closeEvent(event); }
void TFEtiquetasLIB::keyPressEvent(QKeyEvent* event) { TDialogForm::keyPressEvent(event); }
bool TFEtiquetasLIB::eventFilter(QObject* watched, QEvent* event) { return TDialogForm::eventFilter(watched, event); }
void TFEtiquetasLIB::BuildForm() {}
void TFEtiquetasLIB::BuildActions() {}
void TFEtiquetasLIB::SelectPrinter() {}
