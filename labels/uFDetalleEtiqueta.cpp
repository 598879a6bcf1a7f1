#include "labels/uFDetalleEtiqueta.h"

#include <QGroupBox>
#include <QScrollBar>

#include "labels/PaginaEtiqueta.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TApplicationServices.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TCustomEdit.h"

TFDetalleEtiqueta* FDetalleEtiqueta = nullptr;

TDesignerLabel::TDesignerLabel(QWidget* parent) : QLabel(parent) {}
UnicodeString TDesignerLabel::Name() const { return FromQString(objectName()); }
void TDesignerLabel::SetName(const UnicodeString& name) { setObjectName(ToQString(name)); }
UnicodeString TDesignerLabel::Caption() const { return FromQString(text()); }
void TDesignerLabel::SetCaption(const UnicodeString& caption) { setText(ToQString(caption)); }
void TDesignerLabel::SetFont(const TFont& font) { font_.Assign(font); }
void TDesignerLabel::Fit() {}

TDesignerPanel::TDesignerPanel(QWidget* parent) : QFrame(parent) {}
void TDesignerPanel::SetColor(unsigned) {}

TFDetalleEtiqueta::TFDetalleEtiqueta(QWidget* owner, TPaginaEtiqueta* record)
    : TDialogForm(owner), FListFont(std::make_unique<TFont>()), FCallerPage(record) {
  SetCaption(u"Detalle Etiqueta");
}
TFDetalleEtiqueta::~TFDetalleEtiqueta() = default;
void TFDetalleEtiqueta::FormShow() {}
void TFDetalleEtiqueta::acAceptarExecute(QObject*) { SetModalResult(mrOk); }
void TFDetalleEtiqueta::acCancelarExecute(QObject*) { SetModalResult(mrCancel); }
void TFDetalleEtiqueta::FormCloseQuery(QObject*, bool&) {}
void TFDetalleEtiqueta::FormClose(QObject*, TCloseAction& action) { action = TCloseAction::caFree; }
void TFDetalleEtiqueta::bFuenteClick(QObject*) {}
void TFDetalleEtiqueta::ScrollBar1Scroll(QObject*, TScrollCode, int&) {}
void TFDetalleEtiqueta::ScrollBar2Scroll(QObject*, TScrollCode, int&) {}
void TFDetalleEtiqueta::PlacedLabelStartDrag(QObject*) {}
void TFDetalleEtiqueta::PlacedLabelDragOver(QObject*, QObject*, int, int, TDragState, bool&) {}
void TFDetalleEtiqueta::PlacedLabelDragDrop(QObject*, QObject*, int, int) {}
void TFDetalleEtiqueta::PlacedLabelEndDrag(QObject*, QObject*, int, int) {}
void TFDetalleEtiqueta::pEtiquetaDragOver(QObject*, QObject*, int, int, TDragState, bool&) {}
void TFDetalleEtiqueta::pEtiquetaDragDrop(QObject*, QObject*, int, int) {}
void TFDetalleEtiqueta::pListaCamposDragOver(QObject*, QObject*, int, int, TDragState, bool&) {}
void TFDetalleEtiqueta::pListaCamposDragDrop(QObject*, QObject*, int, int) {}
void TFDetalleEtiqueta::pCuerpoLeftDragOver(QObject*, QObject*, int, int, TDragState, bool&) {}
void TFDetalleEtiqueta::ETextoMouseDown(QObject*, TMouseButton, TShiftState, int, int) {}
int TFDetalleEtiqueta::PicturePixels(double) { return 0; }
void TFDetalleEtiqueta::done(int result) { TDialogForm::done(result); }
