// Printable controls with data set or master references, and those that own
// lists or pictures.
#include "platform/classes/TStringList.h"
#include "platform/data/TDataSet.h"
#include "platform/report/TQRDBImage.h"
#include "platform/report/TQRDBRichText.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRExpr.h"
#include "platform/report/TQRExprMemo.h"
#include "platform/report/TQRImage.h"
#include "platform/report/TQRMemo.h"
#include "platform/report/TQRRichText.h"
#include "platform/report/TQRShape.h"

namespace {
// Same helper as for bands: store the pointer and, when it isn't null, register this control with
// FreeNotification so its removal reaches Notification.
template <typename T>
void Track(TComponent* self, T*& field, T* value) {
  field = value;
  if (value) value->FreeNotification(self);
}
// Clears field only when the notice is a removal of exactly the component it holds; other notices
// leave it.
template <typename T>
void Forget(TComponent* component, TOperation operation, T*& field) {
  if (operation == TOperation::opRemove && component == field) field = nullptr;
}
}  // namespace

void TQRDBText::SetDataSet(TDataSet* dataSet) {
  Track<TDataSet>(this, dataSet_, dataSet);
}
void TQRDBText::Notification(TComponent* component, TOperation operation) {
  // Base first: label kinds call TQRCustomLabel, the rich text and image kinds TQRPrintable; then
  // the held data set or master is forgotten.
  TQRCustomLabel::Notification(component, operation);
  Forget(component, operation, dataSet_);
}

// Master accepts any component, the report or a sub-detail, and is tracked like the data sets.
void TQRExpr::SetMaster(TComponent* master) {
  Track<TComponent>(this, master_, master);
}
void TQRExpr::Notification(TComponent* component, TOperation operation) {
  TQRCustomLabel::Notification(component, operation);
  Forget(component, operation, master_);
}

void TQRDBRichText::SetDataSet(TDataSet* dataSet) {
  Track<TDataSet>(this, dataSet_, dataSet);
}
void TQRDBRichText::Notification(TComponent* component, TOperation operation) {
  TQRPrintable::Notification(component, operation);
  Forget(component, operation, dataSet_);
}

void TQRDBImage::SetDataSet(TDataSet* dataSet) {
  Track<TDataSet>(this, dataSet_, dataSet);
}
void TQRDBImage::Notification(TComponent* component, TOperation operation) {
  TQRPrintable::Notification(component, operation);
  Forget(component, operation, dataSet_);
}

// The memo, expression memo and rich text each own a new empty line list; their defaulted
// destructors free it.
TQRMemo::TQRMemo(TComponent* owner) : TQRCustomLabel(owner), lines_(std::make_unique<TStringList>()) {}
TQRMemo::~TQRMemo() = default;

TQRExprMemo::TQRExprMemo(TComponent* owner)
    : TQRCustomLabel(owner), lines_(std::make_unique<TStringList>()) {}
TQRExprMemo::~TQRExprMemo() = default;

TQRRichText::TQRRichText(TComponent* owner) : TQRPrintable(owner), lines_(std::make_unique<TStringList>()) {}
TQRRichText::~TQRRichText() = default;

// A shape owns its own brush and pen, freed with it.
TQRShape::TQRShape(TComponent* owner)
    : TQRPrintable(owner), brush_(std::make_unique<TBrush>()), pen_(std::make_unique<TPen>()) {}
TQRShape::~TQRShape() = default;

TQRImage::TQRImage(TComponent* owner) : TQRPrintable(owner), picture_(std::make_unique<TPicture>()) {
  // An image starts with auto-size switched off.
  SetAutoSize(false);
}
TQRImage::~TQRImage() = default;
