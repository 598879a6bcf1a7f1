/*
 * Builds a size holding four values when it keeps a position and two otherwise, keeping the change
 * callback.
 */
#include "platform/report/TQRSize.h"

TQRSize::TQRSize(bool withPosition, std::function<TQRUnit()> unitsOf, std::function<void()> changed)
    : TQRUnitBase(withPosition ? 4 : 2, std::move(unitsOf)),
      withPosition_(withPosition),
      changed_(std::move(changed)) {}
