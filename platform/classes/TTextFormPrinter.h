#pragma once
// Prints a TFormObject tree as the class library writes a text form file: two
// blanks per level, CR LF line ends, strings as quoted runs of printable ASCII
// and #n for everything else, strings longer than 64 characters cut into
// 64-character fragments on lines of their own joined by " +", binary data
// as 64 hex digits a line, ")" and "}" right after the last item, floats with
// 18 decimals and 16 significant digits.

#include <string>

#include "platform/classes/TFormTree.h"

std::string PrintTextForm(const TFormObject& root);

// Float text as form files hold it ("44.979166666666670000").
std::string FormatFormFloat(double value);
