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
  for (TQRCustomBand* b : r->BandList())
    if (auto* c = dynamic_cast<TQRChildBand*>(b); c && c->ParentBand() == this) return c;
  return nullptr;
}

void TQRCustomBand::Notification(TComponent* component, TOperation operation) {
  TQRBasePanel::Notification(component, operation);
  if (operation == TOperation::opRemove && component == linkBand_) linkBand_ = nullptr;
}

void TQRCustomBand::BoundsChanged() {
  if (syncing_) return;
  syncing_ = true;
  size_->SetNativeHeight(QRPixelsToNative(Height()));
  size_->SetNativeWidth(QRPixelsToNative(Width()));
  syncing_ = false;
}

void TQRCustomBand::SizeChanged() {
  if (syncing_) return;
  syncing_ = true;
  SetBounds(Left(), Top(), QRNativeToPixels(size_->NativeWidth()), QRNativeToPixels(size_->NativeHeight()));
  syncing_ = false;
}
