/*
 * Declares a label that adds nothing to TQRCustomLabel but its class name.
 */
#pragma once
// A fixed text.

#include "platform/report/TQRCustomLabel.h"

class TQRLabel : public TQRCustomLabel {
 public:
  explicit TQRLabel(TComponent* owner) : TQRCustomLabel(owner) {}
  const char* ClassName() const override { return "TQRLabel"; }
};
