#pragma once
// The class library's UTF-16 string. `String` is its usual name.

#include <string>

using UnicodeString = std::u16string;
using String = UnicodeString;
