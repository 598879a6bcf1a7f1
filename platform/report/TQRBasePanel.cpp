/*
 * Gives each panel its own frame and font, and finds the report by walking up the parents to the
 * nearest TQuickRep.
 */
#include "platform/report/TQRBasePanel.h"

#include "platform/report/TQuickRep.h"

TQRBasePanel::TQRBasePanel(TComponent* owner)
    : TControl(owner), frame_(std::make_unique<TQRFrame>()), font_(std::make_unique<TFont>()) {}

TQRBasePanel::~TQRBasePanel() = default;

TQuickRep* TQRBasePanel::ParentReport() const {
  for (TControl* p = Parent(); p; p = p->Parent())
    if (auto* r = dynamic_cast<TQuickRep*>(p)) return r;
  return nullptr;
}
