/*
 * Declares a band of child type whose parent band is a plain pointer, never set to the band itself
 * and cleared when that band is removed.
 */
#pragma once
// A band printed right after its parent band.

#include "platform/report/TQRCustomBand.h"

class TQRChildBand : public TQRCustomBand {
 public:
  explicit TQRChildBand(TComponent* owner);
  const char* ClassName() const override { return "TQRChildBand"; }

  TQRCustomBand* ParentBand() const { return parentBand_; }
  void SetParentBand(TQRCustomBand* band);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TQRCustomBand* parentBand_ = nullptr;
};
