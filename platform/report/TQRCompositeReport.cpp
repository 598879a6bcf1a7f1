/*
 * Creates the owned printer settings and takes removed components out of the report list.
 */
#include "platform/report/TQRCompositeReport.h"

#include <algorithm>

TQRCompositeReport::TQRCompositeReport(TComponent* owner)
    : TComponent(owner), printerSettings_(std::make_unique<TQRPrinterSettings>()) {}

TQRCompositeReport::~TQRCompositeReport() = default;

void TQRCompositeReport::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Drops every entry equal to component; nothing changes when it isn't listed.
  if (operation == TOperation::opRemove)
    reports_.erase(std::remove(reports_.begin(), reports_.end(), component), reports_.end());
}
