// Bands with references to other bands or reports.
#include "platform/classes/TStringList.h"
#include "platform/data/TDataSet.h"
#include "platform/report/TQRChildBand.h"
#include "platform/report/TQRGroup.h"
#include "platform/report/TQRStringsBand.h"
#include "platform/report/TQRSubDetail.h"

namespace {
// Stores the new reference and, when it isn't null, registers self with FreeNotification on it;
// the Notification overrides below clear the field on opRemove of that component.
template <typename T>
void Track(TComponent* self, T*& field, T* value) {
  field = value;
  if (value) value->FreeNotification(self);
}
}  // namespace

TQRChildBand::TQRChildBand(TComponent* owner) : TQRCustomBand(owner) {
  SetBandType(rbChild);
}

void TQRChildBand::SetParentBand(TQRCustomBand* band) {
  // A band offered as its own parent is stored as null, so parentBand_ never points at this band.
  Track<TQRCustomBand>(this, parentBand_, band == this ? nullptr : band);
}

void TQRChildBand::Notification(TComponent* component, TOperation operation) {
  TQRCustomBand::Notification(component, operation);
  // The base class handles the notice first; only the removal of the current parent band clears
  // the field.
  if (operation == TOperation::opRemove && component == parentBand_) parentBand_ = nullptr;
}

TQRGroup::TQRGroup(TComponent* owner) : TQRCustomBand(owner) {
  SetBandType(rbGroupHeader);
}

void TQRGroup::SetFooterBand(TQRCustomBand* band) {
  // As for the parent band, this band given as its own footer becomes null.
  Track<TQRCustomBand>(this, footerBand_, band == this ? nullptr : band);
}
void TQRGroup::SetMaster(TComponent* master) {
  Track<TComponent>(this, master_, master);
}

void TQRGroup::Notification(TComponent* component, TOperation operation) {
  TQRCustomBand::Notification(component, operation);
  // Fields are checked one by one, not with else, so a component held in two fields is cleared
  // from both.
  if (operation != TOperation::opRemove) return;
  if (component == footerBand_) footerBand_ = nullptr;
  if (component == master_) master_ = nullptr;
}

TQRSubDetail::TQRSubDetail(TComponent* owner) : TQRCustomBand(owner) {
  SetBandType(rbSubDetail);
}

void TQRSubDetail::SetDataSet(TDataSet* dataSet) {
  Track<TDataSet>(this, dataSet_, dataSet);
}
void TQRSubDetail::SetMaster(TComponent* master) {
  Track<TComponent>(this, master_, master);
}
void TQRSubDetail::SetHeaderBand(TQRCustomBand* band) {
  Track<TQRCustomBand>(this, headerBand_, band == this ? nullptr : band);
}
void TQRSubDetail::SetFooterBand(TQRCustomBand* band) {
  Track<TQRCustomBand>(this, footerBand_, band == this ? nullptr : band);
}

void TQRSubDetail::Notification(TComponent* component, TOperation operation) {
  TQRCustomBand::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == dataSet_) dataSet_ = nullptr;
  if (component == master_) master_ = nullptr;
  // Header and footer may be the same band; both fields are then cleared.
  if (component == headerBand_) headerBand_ = nullptr;
  if (component == footerBand_) footerBand_ = nullptr;
}

TQRStringsBand::TQRStringsBand(TComponent* owner)
    : TQRCustomBand(owner), items_(std::make_unique<TStringList>()) {
  // A strings band prints as a detail band: its type is rbDetail.
  SetBandType(rbDetail);
}

// Defaulted out of line; items_, made in the constructor, is freed with the band.
TQRStringsBand::~TQRStringsBand() = default;

void TQRStringsBand::SetMaster(TComponent* master) {
  Track<TComponent>(this, master_, master);
}

void TQRStringsBand::Notification(TComponent* component, TOperation operation) {
  TQRCustomBand::Notification(component, operation);
  if (operation == TOperation::opRemove && component == master_) master_ = nullptr;
}
