#pragma once
// The mask edit that forms place (published form of TCustomMaskEdit).

#include "platform/ui/TCustomMaskEdit.h"

class TMaskEdit : public TCustomMaskEdit {
  Q_OBJECT
 public:
  explicit TMaskEdit(QWidget* parent = nullptr) : TCustomMaskEdit(parent) {}
};
