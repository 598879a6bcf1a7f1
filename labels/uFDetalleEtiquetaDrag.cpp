// Drag and drop of the layout designer: fields and texts onto the label
// picture, moved on it, and taken off it again. Only the designer labels are
// ever dragged; the report is not touched here.

#include <QCursor>
#include <QGroupBox>

#include "labels/uFDetalleEtiqueta.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TDragManager.h"

namespace {

// The dragged object when it is a label of the designer; anything else is
// refused everywhere.
TDesignerLabel* AsLabel(QObject* object) {
  return qobject_cast<TDesignerLabel*>(object);
}

bool NameStartsWith(const TDesignerLabel* label, const char* prefix) {
  return label->objectName().startsWith(QLatin1String(prefix));
}

bool ParentIs(const QWidget* control, const QWidget* parent) {
  // Compared by name, as the parent's identity is what the rules speak of.
  return control->parentWidget() != nullptr && parent != nullptr &&
         control->parentWidget()->objectName() == parent->objectName();
}

// The cursor leaving an area moves nothing: the class library repeats the
// area's latest move there, and the next area places the label itself. (Here
// the leave comes with the cursor's new position, which would pull the label
// to where the cursor went while it still belongs to the area left.)
bool Leaving(TDragState state, bool& accept) {
  if (state != TDragState::dsDragLeave) return false;
  accept = false;
  return true;
}

}  // namespace

void TFDetalleEtiqueta::TakeDragOffset(TDesignerLabel* label) {
  TDragManager& drag = TDragManager::Instance();
  const QPoint cursor = drag.Dragging() ? drag.StartPoint() : QCursor::pos();
  const QPoint corner = label->mapToGlobal(QPoint(0, 0));
  FDragOffsetX = corner.x() - cursor.x();
  FDragOffsetY = corner.y() - cursor.y();
}

void TFDetalleEtiqueta::MoveInto(TDesignerLabel* label, QWidget* area, int x, int y) {
  if (label->parentWidget() != area) {
    label->setParent(area);
    label->show();
  }
  label->move(x, y);
}

void TFDetalleEtiqueta::ReturnToFieldList(TDesignerLabel* label) {
  if (label->parentWidget() != pListaCampos) {
    label->setParent(pListaCampos);
    label->show();
  }
  label->SetFont(*FListFont);
  label->move(20, (label->height() + 2) * label->Tag() + 10);
  label->update();
}

void TFDetalleEtiqueta::PlaceFieldCopy(TDesignerLabel* dragged) {
  TDesignerLabel* copy = NewLabel(pEtiqueta);
  copy->SetFont(dragged->Font());
  copy->SetName(dragged->Name() + u"_x_" + IntToStr(FCounter++));
  copy->SetTag(dragged->Tag());
  copy->move(dragged->Left(), dragged->Top());
  copy->SetCaption(dragged->Caption());
  ReturnToFieldList(dragged);
}

void TFDetalleEtiqueta::DropOnPicture(TDesignerLabel* label) {
  if (NameStartsWith(label, "LField_")) {
    PlaceFieldCopy(label);
  } else if (NameStartsWith(label, "LTexto_")) {
    if (label->Left() < 0) label->SetLeft(0);
    label->update();
  }
}

void TFDetalleEtiqueta::PlacedLabelStartDrag(QObject* sender) {
  TDesignerLabel* label = AsLabel(sender);
  if (label == nullptr) return;
  if (label->parentWidget() == pListaCampos)
    label->SetFont(LFuente->Font());  // a field from the list takes the font of the font box
  else
    LFuente->SetFont(label->Font());  // the font box shows the font of what is moved
  TakeDragOffset(label);
}

void TFDetalleEtiqueta::pEtiquetaDragOver(QObject*, QObject* source, int x, int y, TDragState state,
                                          bool& accept) {
  if (Leaving(state, accept)) return;
  TDesignerLabel* label = AsLabel(source);
  accept = label != nullptr;
  if (!accept) return;
  int left = x + FDragOffsetX;
  int top = y + FDragOffsetY;
  top = top / 5 * 5;
  left = left / 5 * 5;
  MoveInto(label, pEtiqueta, left, top);
}

void TFDetalleEtiqueta::PlacedLabelDragOver(QObject* sender, QObject* source, int x, int y, TDragState state,
                                            bool& accept) {
  if (Leaving(state, accept)) return;
  TDesignerLabel* under = AsLabel(sender);
  TDesignerLabel* label = AsLabel(source);
  if (under == nullptr || label == nullptr) {
    accept = false;
    return;
  }
  if (under->objectName() == label->objectName()) {
    int left = label->Left() + x + FDragOffsetX;
    int top = label->Top() + y + FDragOffsetY;
    top = top / 2 * 2;
    left = left / 2 * 2;
    label->move(left, top);
  }
  accept = ParentIs(label, pEtiqueta);
}

void TFDetalleEtiqueta::pListaCamposDragOver(QObject* sender, QObject* source, int x, int y, TDragState state,
                                             bool& accept) {
  if (Leaving(state, accept)) return;
  TDesignerLabel* label = AsLabel(source);
  accept = label != nullptr;
  if (!accept) return;
  if (label->Tag() < 0) accept = false;
  auto* area = qobject_cast<QWidget*>(sender);
  if (area == nullptr) return;
  MoveInto(label, area, x + FDragOffsetX, y + FDragOffsetY);
}

void TFDetalleEtiqueta::pCuerpoLeftDragOver(QObject*, QObject* source, int x, int y, TDragState state,
                                            bool& accept) {
  accept = false;
  if (state == TDragState::dsDragLeave) return;
  if (TDesignerLabel* label = AsLabel(source))
    MoveInto(label, pCuerpoLeft, x + FDragOffsetX, y + FDragOffsetY);
}

void TFDetalleEtiqueta::pEtiquetaDragDrop(QObject* sender, QObject* source, int, int) {
  auto* area = qobject_cast<QWidget*>(sender);
  TDesignerLabel* label = AsLabel(source);
  if (area == nullptr || label == nullptr || area->objectName() != pEtiqueta->objectName()) return;
  DropOnPicture(label);
}

void TFDetalleEtiqueta::PlacedLabelDragDrop(QObject* sender, QObject* source, int, int) {
  TDesignerLabel* under = AsLabel(sender);
  TDesignerLabel* label = AsLabel(source);
  if (under == nullptr || under->parentWidget() == nullptr || label == nullptr) return;
  if (ParentIs(under, pListaCampos)) {
    if (label->Tag() >= 0) ReturnToFieldList(label);
  } else if (ParentIs(under, pEtiqueta)) {
    DropOnPicture(label);
  }
}

void TFDetalleEtiqueta::pListaCamposDragDrop(QObject*, QObject* source, int, int) {
  TDesignerLabel* label = AsLabel(source);
  if (label != nullptr && label->Tag() >= 0) ReturnToFieldList(label);
}

void TFDetalleEtiqueta::PlacedLabelEndDrag(QObject* sender, QObject* target, int, int) {
  TDesignerLabel* label = AsLabel(sender);
  if (label == nullptr || target != nullptr) return;
  if (label->Tag() < 0) {
    // A free text dragged off the label is gone; freed once the drag is done with it.
    label->hide();
    label->setParent(this);
    label->deleteLater();
  } else {
    ReturnToFieldList(label);
  }
}

void TFDetalleEtiqueta::ETextoMouseDown(QObject*, TMouseButton, TShiftState, int, int) {
  ETexto->SelectAll();
  TDesignerLabel* label = NewLabel(gbTexto);
  label->SetName(u"LTexto_" + IntToStr(FCounter++));
  label->move(ETexto->x() + 5, ETexto->y() + 5);
  label->SetFont(LFuente->Font());
  label->SetCaption(ETexto->Text());
  label->SetTag(-1);
  label->raise();
  TDragManager::Instance().BeginDrag(label, false, 5, FPressPoint);
  TakeDragOffset(label);
}
