#include "labels/uFImportarEtiqueta.h"

#include "labels/PaginaEtiqueta.h"

TFImportarEtiqueta* FImportarEtiqueta = nullptr;

TImportFileNameEdit::TImportFileNameEdit(QWidget* parent) : QWidget(parent) {}
TImportFileNameEdit::~TImportFileNameEdit() = default;
UnicodeString TImportFileNameEdit::FileName() const { return {}; }
void TImportFileNameEdit::SetFileName(const UnicodeString&) {}
void TImportFileNameEdit::SetDirectInput(bool direct) { directInput_ = direct; }
void TImportFileNameEdit::DoClick() {}
void TImportFileNameEdit::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

TFImportarEtiqueta::TFImportarEtiqueta(QWidget* owner, TPaginaEtiqueta* page)
    : TDialogForm(owner), FPageCopy(std::make_unique<TPaginaEtiqueta>()), FCallerPage(page) {}
TFImportarEtiqueta::~TFImportarEtiqueta() = default;
void TFImportarEtiqueta::FormShow() {}
void TFImportarEtiqueta::fe_NombreFicheroAfterDialog(QObject*, UnicodeString&, bool& accept) { accept = false; }
void TFImportarEtiqueta::acAceptarExecute(TAction*) {}
void TFImportarEtiqueta::acCancelarExecute(TAction*) {}
void TFImportarEtiqueta::FormCloseQuery(QObject*, bool&) {}
void TFImportarEtiqueta::FormClose(QObject*, TCloseAction& action) { action = TCloseAction::caFree; }
void TFImportarEtiqueta::done(int result) { TDialogForm::done(result); }
void TFImportarEtiqueta::BuildForm() {}
void TFImportarEtiqueta::CloseWith(int) {}

void ImportLabelFormat(TFEtiquetasLIB&) {}
