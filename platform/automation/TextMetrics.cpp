/*
 * Derives object sizes in twips only from the font's point size and the text's character and line
 * counts; ApplyAutoSize writes TextWidth, TextHeight or LineHeight into Width and Height only
 * where the object's auto flags are set.
 */
#include "platform/automation/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace TextMetrics {

namespace {

std::int32_t RoundUp(double twips) {
  // Zero, negative and NaN inputs all fail this test and give 0.
  if (!(twips > 0)) return 0;
  if (twips > 2e9) return 2000000000;
  // The small subtraction stops values a hair above a whole number from gaining an extra twip.
  return static_cast<std::int32_t>(std::ceil(twips - 1e-9));
}

double SafeSize(const TReportFont& font) { return font.Size > 0 && font.Size < 10000 ? font.Size : 10; }

}  // namespace

std::int32_t LineHeight(const TReportFont& font) { return RoundUp(SafeSize(font) * 24); }

std::int32_t TextWidth(std::u16string_view text, const TReportFont& font) {
  size_t longest = 0, current = 0;
  for (char16_t c : text) {
    if (c == u'\n') {
      longest = std::max(longest, current);
      current = 0;
    } else if (c != u'\r' && !(c >= 0xDC00 && c <= 0xDFFF)) {  // a surrogate pair counts once
      ++current;
    }
  }
  longest = std::max(longest, current);
  const double perChar = SafeSize(font) * 11 * (font.Bold ? 1.1 : 1.0);
  // Example: "Hello" at 10 points, not bold: 5 x 110 + 40 = 590 twips.
  return RoundUp(static_cast<double>(longest) * perChar + 40);
}

std::int32_t TextHeight(std::u16string_view text, const TReportFont& font) {
  const auto lines = 1 + std::count(text.begin(), text.end(), u'\n');
  return RoundUp(static_cast<double>(lines) * SafeSize(font) * 24);
}

void ApplyAutoSize(TReportObject& object) {
  switch (object.Kind) {
    case crTextObject:
      if (object.AutoWidth) object.Width = TextWidth(object.Text, object.Font);
      if (object.AutoHeight) object.Height = TextHeight(object.Text, object.Font);
      break;
    case crFieldObject:
      if (object.AutoHeight) object.Height = LineHeight(object.Font);
      break;
    default:
      break;
  }
}

}  // namespace TextMetrics
