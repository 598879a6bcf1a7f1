#pragma once
// Errors of text form files. Line is the 1-based line of the file where the
// fault lies (0 when no line applies); the message names it.

#include "platform/rtl/Exception.h"

class EReadError : public EStreamError {
 public:
  explicit EReadError(const UnicodeString& message, int line = 0);
  explicit EReadError(const char* utf8Message, int line = 0);
  int Line = 0;
  // The message without the line prefix.
  UnicodeString Reason;
};

// Text form files that are not well-formed (syntax errors).
class EParserError : public EReadError {
 public:
  using EReadError::EReadError;
};

// Classes a file names that are not registered.
class EClassNotFound : public EReadError {
 public:
  using EReadError::EReadError;
};
