#pragma once
// The one exception class of the system and the kinds the class library raises.

#include <exception>
#include <string>

#include "platform/rtl/UnicodeString.h"

class Exception : public std::exception {
 public:
  explicit Exception(UnicodeString message) : Message(std::move(message)) {}
  explicit Exception(const char* utf8Message);
  ~Exception() override = default;

  // UTF-8 form of Message, for logs of tests and tools.
  const char* what() const noexcept override;

  UnicodeString Message;

 private:
  mutable std::string what_;
};

// A text that is no number or date, or a value that cannot convert.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be opened ("Cannot open file ...").
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// A file that cannot be created ("Cannot create file ...").
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

// An ini file write that cannot be made.
class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};

// Errors of data sets and of the database, with the server's message.
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
};
