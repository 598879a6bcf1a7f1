/*
 * Resolves a colour with ColorToRGB and unpacks its 0x00BBGGRR bytes.
 */
#include "platform/ui/QtColor.h"

QColor ToQColor(TColor color) {
  const std::uint32_t rgb = ColorToRGB(color);
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}
