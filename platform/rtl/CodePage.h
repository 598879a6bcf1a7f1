#pragma once
// Conversions between the ANSI code page (Windows-1252), UTF-16 and UTF-8.
// A character the target lacks becomes '?' (ANSI) or U+FFFD (UTF-16), as the
// platform's own conversions do; nothing here throws.

#include <string>
#include <string_view>

#include "platform/rtl/UnicodeString.h"

UnicodeString AnsiToUnicode(std::string_view ansiBytes);
std::string UnicodeToAnsi(std::u16string_view text);
UnicodeString Utf8ToUnicode(std::string_view utf8);
std::string UnicodeToUtf8(std::u16string_view text);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);
