/*
 * Builds read errors whose full message gets a "Line N: " prefix when the line is positive, while
 * Reason keeps the bare text; the char constructor converts from UTF-8 and delegates.
 */
#include "platform/classes/EReadError.h"

#include <string>

#include "platform/rtl/CodePage.h"

namespace {
UnicodeString WithLine(const UnicodeString& message, int line) {
  if (line <= 0) return message;
  const std::string prefix = "Line " + std::to_string(line) + ": ";
  return UnicodeString(prefix.begin(), prefix.end()) + message;
}
}  // namespace

EReadError::EReadError(const UnicodeString& message, int line)
    : EStreamError(WithLine(message, line)), Line(line), Reason(message) {}

EReadError::EReadError(const char* utf8Message, int line) : EReadError(Utf8ToUnicode(utf8Message), line) {}
