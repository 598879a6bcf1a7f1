#include "platform/report/QRLabelSheet.h"

#include <cmath>
#include <limits>

int QRLabelSheet::RowsThatFit(Mm length, Mm labelHeight) {
  if (!(labelHeight.Value > 0) || !std::isfinite(length.Value)) return 0;
  const double rows = std::floor((length + kTolerance) / labelHeight);
  if (!(rows >= 1)) return 0;
  if (rows >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(rows);
}
