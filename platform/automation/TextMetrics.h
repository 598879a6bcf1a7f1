#pragma once
// The sizes the server gives the objects it adds. No font files are read:
// the sizes follow from the point size alone, so they are the same on every
// machine and need no display.
//   line height   = point size x 24 twips (1.2 lines of 20 twips a point)
//   text width    = characters of the longest line x point size x 11 twips
//                   (0.55 em a character; bold x 1.1) + 40 twips of margin
//   text height   = lines x line height
//   field object  = 1440 twips wide (one inch), one line high
//   blob object   = 1440 x 1440 twips
// Results are rounded up to whole twips.

#include <cstdint>

#include "platform/automation/TReportDocument.h"

namespace TextMetrics {

constexpr std::int32_t kFieldWidth = 1440;
constexpr std::int32_t kBlobSide = 1440;

std::int32_t LineHeight(const TReportFont& font);
std::int32_t TextWidth(std::u16string_view text, const TReportFont& font);
std::int32_t TextHeight(std::u16string_view text, const TReportFont& font);

// Recomputes the sizes of an object that still follow its font and text.
void ApplyAutoSize(TReportObject& object);

}  // namespace TextMetrics
