/*
 * Keeps a band's size in report units and its pixel bounds in step, converting through the
 * report's zoom. The TQRSize reads the report's units (MM without a report) and calls SizeChanged;
 * syncing_ stops each conversion from triggering the other, and during loading flags note which
 * one the file gave.
 */
#include "platform/report/TQRCustomBand.h"

#include "platform/report/TQRChildBand.h"
#include "platform/report/TQuickRep.h"

TQRCustomBand::TQRCustomBand(TComponent* owner) : TQRBasePanel(owner) {
  size_ = std::make_unique<TQRSize>(
      false,
      [this] {
        const TQuickRep* r = ParentReport();
        return r ? r->Units() : MM;
      },
      [this] { SizeChanged(); });
}

TQRCustomBand::~TQRCustomBand() = default;

void TQRCustomBand::SetLinkBand(TQRCustomBand* band) {
  if (band == this) band = nullptr;
  linkBand_ = band;
  if (band) band->FreeNotification(this);
}

TQRCustomBand* TQRCustomBand::ChildBand() const {
  const TQuickRep* r = ParentReport();
  if (!r) return nullptr;
  // The first child band on the report whose parent is this band; null off a report.
  for (TQRCustomBand* b : r->BandList())
    if (auto* c = dynamic_cast<TQRChildBand*>(b); c && c->ParentBand() == this) return c;
  return nullptr;
}

void TQRCustomBand::Notification(TComponent* component, TOperation operation) {
  TQRBasePanel::Notification(component, operation);
  if (operation == TOperation::opRemove && component == linkBand_) linkBand_ = nullptr;
}

void TQRCustomBand::SetBounds(int left, int top, int width, int height) {
  // Bounds set by BoundsFromSize during loading run with syncing_ and are not taken as read from
  // the file.
  if (Loading() && !syncing_) boundsRead_ = true;
  TQRBasePanel::SetBounds(left, top, width, height);
}

void TQRCustomBand::Loaded() {
  TQRBasePanel::Loaded();
  // Only one came from the file: derive the other; with both or neither, keep what was read.
  if (boundsRead_ && !sizeRead_) SizeFromBounds();
  if (sizeRead_ && !boundsRead_) BoundsFromSize();
  boundsRead_ = sizeRead_ = false;
}

// A file gives both, each rounded its own way: while it is read neither is
// made again from the other.
void TQRCustomBand::BoundsChanged() {
  if (!syncing_ && !Loading()) SizeFromBounds();
}

void TQRCustomBand::SizeChanged() {
  if (syncing_) return;
  if (Loading())
    sizeRead_ = true;
  else
    BoundsFromSize();
}

void TQRCustomBand::SizeFromBounds() {
  syncing_ = true;
  const double zoom = QRZoomOf(ParentReport());
  // Pixels are divided by the zoom: at zoom 2, 200 pixels give the native size of 100.
  size_->SetNativeHeight(QRPixelsToNative(Height()) / zoom);
  size_->SetNativeWidth(QRPixelsToNative(Width()) / zoom);
  syncing_ = false;
}

void TQRCustomBand::BoundsFromSize() {
  syncing_ = true;
  const double zoom = QRZoomOf(ParentReport());
  SetBounds(Left(), Top(), QRNativeToPixels(size_->NativeWidth() * zoom),
            QRNativeToPixels(size_->NativeHeight() * zoom));
  syncing_ = false;
}
