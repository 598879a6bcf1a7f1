/*
 * Keeps a printable control's pixel bounds and its report-unit Size in step. Outside loading, a
 * change to the bounds is turned into native units through the parent report's zoom, and a change
 * to the Size is turned back into pixels. syncing_ is set around each conversion so that the write
 * it makes does not start the opposite conversion. While loading, each side only records that the
 * file gave it, and Loaded fills in the side the file left out.
 */
#include "platform/report/TQRPrintable.h"

#include "platform/report/TQRCustomBand.h"
#include "platform/report/TQuickRep.h"

TQRPrintable::TQRPrintable(TComponent* owner)
    : TControl(owner),
      size_(
          true,
          [this] {
            // Units come from the nearest report up the parent chain, and are MM when the control
            // is on none.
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

void TQRPrintable::SetBounds(int left, int top, int width, int height) {
  // Bounds written by BoundsFromSize during a load are not counted as read from the file.
  if (Loading() && !syncing_) boundsRead_ = true;
  TControl::SetBounds(left, top, width, height);
}

void TQRPrintable::Loaded() {
  TControl::Loaded();
  if (boundsRead_ && !sizeRead_) SizeFromBounds();
  if (sizeRead_ && !boundsRead_) BoundsFromSize();
  // Cleared so that a later load starts with neither side marked.
  boundsRead_ = sizeRead_ = false;
}

// A file gives both, each rounded its own way: while it is read neither is
// made again from the other.
void TQRPrintable::BoundsChanged() {
  if (!syncing_ && !Loading()) SizeFromBounds();
}

void TQRPrintable::SizeChanged() {
  if (syncing_) return;
  if (Loading())
    sizeRead_ = true;
  else
    BoundsFromSize();
}

void TQRPrintable::SizeFromBounds() {
  syncing_ = true;
  // Example: at zoom 150, a Left of 96 pixels is 254 native, stored as 254 / 1.5 ≈ 169.3.
  const double zoom = QRZoomOf(ParentReport());
  size_.SetNativeLeft(QRPixelsToNative(Left()) / zoom);
  size_.SetNativeTop(QRPixelsToNative(Top()) / zoom);
  size_.SetNativeWidth(QRPixelsToNative(Width()) / zoom);
  size_.SetNativeHeight(QRPixelsToNative(Height()) / zoom);
  syncing_ = false;
}

void TQRPrintable::BoundsFromSize() {
  syncing_ = true;
  const double zoom = QRZoomOf(ParentReport());
  SetBounds(QRNativeToPixels(size_.NativeLeft() * zoom), QRNativeToPixels(size_.NativeTop() * zoom),
            QRNativeToPixels(size_.NativeWidth() * zoom), QRNativeToPixels(size_.NativeHeight() * zoom));
  syncing_ = false;
}
