#pragma once
// The plain band of a given type.

#include "platform/report/TQRCustomBand.h"

class TQRBand : public TQRCustomBand {
 public:
  explicit TQRBand(TComponent* owner) : TQRCustomBand(owner) {}
  const char* ClassName() const override { return "TQRBand"; }
};
