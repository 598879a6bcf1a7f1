#pragma once
// The application object that fonts, painting and the preview control need;
// made once per test program, on Qt's offscreen platform.

#include <QString>
#include <string>
#include <vector>

#include "tests/support/ExternalPrograms.h"

void EnsureReportTestApp();

// The EAN bar-code font text of 8, 12 or 13 digits, by the fonts' glyph table
// (what the label printing's encoder produces).
std::u16string EanFontText(std::string digits);
