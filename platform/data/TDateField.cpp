/*
 * Keeps whole days only, through trunc, and writes the value as a date.
 */
#include "platform/data/TDateField.h"

#include <cmath>

TDateTime TDateField::Normalize(TDateTime value) const { return std::trunc(value); }
UnicodeString TDateField::DefaultText(TDateTime value) const { return DateToStr(value); }
