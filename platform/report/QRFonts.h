#pragma once
// The fonts that ship with the engine (the EAN bar-code fonts), registered
// with the application's font database so that formats naming them print
// bars everywhere. Needs a QGuiApplication; safe to call more than once.

#include <vector>

#include "platform/rtl/UnicodeString.h"

class QRFonts {
 public:
  // Registers the shipped fonts once; returns the family names they provide.
  static const std::vector<UnicodeString>& RegisterShippedFonts();
};
