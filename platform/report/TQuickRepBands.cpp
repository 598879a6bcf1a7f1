/*
 * Turns a report's standard bands on and off by type. Band returns the first entry of the report's
 * BandList with that type. Switch either deletes that band or, when the type has none, creates a
 * TQRBand. The new band is owned by the report's owner, or by the report when it has none, named
 * with the first free number after BaseName, and placed on the report at full width and 40 high.
 */
#include "platform/report/TQuickRepBands.h"

#include <string>

#include "platform/report/TQRBand.h"
#include "platform/report/TQuickRep.h"

namespace {
// Name prefix for new bands; a type not listed here gets QRBand.
const char16_t* BaseName(TQRBandType type) {
  switch (type) {
    case rbTitle:
      return u"TitleBand";
    case rbPageHeader:
      return u"PageHeaderBand";
    case rbColumnHeader:
      return u"ColumnHeaderBand";
    case rbDetail:
      return u"DetailBand";
    case rbPageFooter:
      return u"PageFooterBand";
    case rbSummary:
      return u"SummaryBand";
    default:
      return u"QRBand";
  }
}
}  // namespace

TQRCustomBand* TQuickRepBands::Band(TQRBandType type) const {
  for (TQRCustomBand* b : report_->BandList())
    if (b->BandType() == type) return b;
  return nullptr;
}

void TQuickRepBands::Switch(TQRBandType type, bool on) {
  TQRCustomBand* band = Band(type);
  if (!on) {
    // Only the first band of the type is removed; with none, band is nullptr and deleting it does
    // nothing.
    delete band;
    return;
  }
  if (band) return;
  TComponent* owner = report_->Owner() ? report_->Owner() : report_;
  // A name the owner does not use yet: DetailBand1, DetailBand2 ...
  UnicodeString name;
  // If the owner already holds DetailBand1, the second pass yields DetailBand2.
  for (int n = 1;; ++n) {
    const std::string digits = std::to_string(n);
    name = UnicodeString(BaseName(type)) + UnicodeString(digits.begin(), digits.end());
    if (!owner->FindComponent(name)) break;
  }
  auto* b = new TQRBand(owner);
  b->SetName(name);
  b->SetBandType(type);
  b->SetParent(report_);
  b->SetBounds(0, 0, report_->Width(), 40);
}
