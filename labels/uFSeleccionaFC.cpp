#include "labels/uFSeleccionaFC.h"

#include "labels/PaginaEtiqueta.h"

TFSeleccionaFC* FSeleccionaFC = nullptr;

TStartCellPanel::TStartCellPanel(TStartCellPanel* owner, QWidget* parent) : QFrame(parent), owner_(owner) {}
TStartCellPanel::~TStartCellPanel() = default;
void TStartCellPanel::SetCaption(const UnicodeString& caption) { caption_ = caption; }
void TStartCellPanel::SetHint(const UnicodeString& hint) { hint_ = hint; }
void TStartCellPanel::SetColor(TColor color) { color_ = color; }
void TStartCellPanel::SetBevelWidth(int width) { bevelWidth_ = width; }
void TStartCellPanel::Click() {}
void TStartCellPanel::paintEvent(QPaintEvent* event) { QFrame::paintEvent(event); }
void TStartCellPanel::mousePressEvent(QMouseEvent* event) { QFrame::mousePressEvent(event); }
void TStartCellPanel::mouseReleaseEvent(QMouseEvent* event) { QFrame::mouseReleaseEvent(event); }
void TStartCellPanel::mouseDoubleClickEvent(QMouseEvent* event) { QFrame::mouseDoubleClickEvent(event); }
void TStartCellPanel::Forget(TStartCellPanel*) {}

TFSeleccionaFC::TFSeleccionaFC(QWidget* owner, TPaginaEtiqueta* page)
    : TDialogForm(owner), FPageCopy(std::make_unique<TPaginaEtiqueta>()), FCallerPage(page) {}
TFSeleccionaFC::~TFSeleccionaFC() = default;
void TFSeleccionaFC::acCancelarExecute(TAction*) {}
void TFSeleccionaFC::acAceptarExecute(TAction*) {}
void TFSeleccionaFC::FormClose(TCloseAction& action) { action = TCloseAction::caFree; }
void TFSeleccionaFC::FormShow() {}
void TFSeleccionaFC::EFilaChange(QObject*) {}
void TFSeleccionaFC::CellPanelClick(QObject*) {}
void TFSeleccionaFC::CellPanelDblClick(QObject*) {}
void TFSeleccionaFC::BuildSheetGrid() {}
void TFSeleccionaFC::HighlightStartCell() {}
TStartCellPanel* TFSeleccionaFC::CellPanel(int, int) const { return nullptr; }
void TFSeleccionaFC::done(int result) { TDialogForm::done(result); }
void TFSeleccionaFC::BuildForm() {}
void TFSeleccionaFC::CloseWith(int) {}
