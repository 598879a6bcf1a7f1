#include "platform/data/TTimeField.h"

#include <cmath>

// Drops the date part: 45000.75 becomes 0.75, and -1.25 becomes 0.25.
TDateTime TTimeField::Normalize(TDateTime value) const { return std::fabs(value - std::trunc(value)); }
UnicodeString TTimeField::DefaultText(TDateTime value) const { return TimeToStr(value); }
