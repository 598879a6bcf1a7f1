/*
 * Measures label sheets for a report. Band heights come from each band's native size, and chains
 * add each band's child bands. FirstColumnLength subtracts the top margin and the bands printed
 * above the labels from ColumnBottom, and RowsThatFit divides the length left by a label height,
 * allowing for the shared tolerance.
 */
#include "platform/report/QRLabelSheet.h"

#include <cmath>
#include <limits>

#include "platform/report/TQRCustomBand.h"
#include "platform/report/TQuickRep.h"

namespace {

Mm BandHeight(const TQRCustomBand& band) {
  // Divides the native height by ten, taking tenths of a millimetre to millimetres.
  return Mm(band.Size().NativeHeight() / 10.0);
}

// A band and the child bands that print after it; a chain that comes back on
// itself counts each band once.
Mm ChainHeight(const TQuickRep& report, TQRBandType type) {
  const TQRCustomBand* band = report.BandOfType(type);
  Mm height;
  // The loop runs at most once per band in the report, so a child chain that loops back stops
  // after that many steps.
  for (size_t left = report.BandList().size(); band != nullptr && left > 0; --left) {
    height += BandHeight(*band);
    const TQRCustomBand* child = band->ChildBand();
    band = child != band ? child : nullptr;
  }
  return height;
}

}  // namespace

int QRLabelSheet::RowsThatFit(Mm length, Mm labelHeight) {
  // A height that is zero, negative or NaN, or a length that is infinite or NaN, gives 0 rows.
  if (!(labelHeight.Value > 0) || !std::isfinite(length.Value)) return 0;
  // kTolerance absorbs rounding: a length of 99.9999999 mm with 25 mm labels gives
  // floor(4.00000004), which is 4 rows.
  const double rows = std::floor((length + kTolerance) / labelHeight);
  if (!(rows >= 1)) return 0;
  if (rows >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(rows);
}

Mm QRLabelSheet::ColumnBottom(const TQuickRep& report) {
  const TQRPage& page = report.Page();
  Mm bottom(page.LengthMm() - page.BottomMarginMm());
  if (const TQRCustomBand* footer = report.BandOfType(rbPageFooter)) bottom -= BandHeight(*footer);
  return bottom;
}

Mm QRLabelSheet::FirstColumnLength(const TQuickRep& report) {
  Mm above(report.Page().TopMarginMm());
  if ((report.Options() & (1u << FirstPageHeader)) != 0) above += ChainHeight(report, rbPageHeader);
  above += ChainHeight(report, rbTitle);
  above += ChainHeight(report, rbColumnHeader);
  return ColumnBottom(report) - above;
}

int QRLabelSheet::RowsPerColumn(const TQuickRep& report, Mm labelHeight) {
  return RowsThatFit(FirstColumnLength(report), labelHeight);
}

int QRLabelSheet::DetailRowsPerColumn(const TQuickRep& report) {
  const TQRCustomBand* detail = report.BandOfType(rbDetail);
  return detail != nullptr ? RowsPerColumn(report, BandHeight(*detail)) : 0;
}
