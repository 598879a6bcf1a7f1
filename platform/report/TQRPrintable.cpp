#include "platform/report/TQRPrintable.h"

#include "platform/report/TQRCustomBand.h"
#include "platform/report/TQuickRep.h"

TQRPrintable::TQRPrintable(TComponent* owner)
    : TControl(owner),
      size_(
          true,
          [this] {
            const TQuickRep* r = ParentReport();
            return r ? r->Units() : MM;
          },
          [this] { SizeChanged(); }) {}

TQRPrintable::~TQRPrintable() = default;

TQRCustomBand* TQRPrintable::ParentBand() const {
  for (TControl* p = Parent(); p; p = p->Parent())
    if (auto* b = dynamic_cast<TQRCustomBand*>(p)) return b;
  return nullptr;
}

TQuickRep* TQRPrintable::ParentReport() const {
  for (TControl* p = Parent(); p; p = p->Parent())
    if (auto* r = dynamic_cast<TQuickRep*>(p)) return r;
  return nullptr;
}

void TQRPrintable::BoundsChanged() {
  if (syncing_) return;
  syncing_ = true;
  size_.SetNativeLeft(QRPixelsToNative(Left()));
  size_.SetNativeTop(QRPixelsToNative(Top()));
  size_.SetNativeWidth(QRPixelsToNative(Width()));
  size_.SetNativeHeight(QRPixelsToNative(Height()));
  syncing_ = false;
}

void TQRPrintable::SizeChanged() {
  if (syncing_) return;
  syncing_ = true;
  SetBounds(QRNativeToPixels(size_.NativeLeft()), QRNativeToPixels(size_.NativeTop()),
            QRNativeToPixels(size_.NativeWidth()), QRNativeToPixels(size_.NativeHeight()));
  syncing_ = false;
}
