#pragma once
// Checked calls into the report automation server.
//
//   OLECHECK(report->get_Database(&db));
//
// raises EOleSysError when the status is negative. Its message is
//   "'<call>': <system message> @ <file>/<line>"
// or, for a status the system has no message for,
//   "(<call>) Error: <status in hex> (<status in decimal>) @ <file>/<line>"
// with <call> the text of the call as written in the source.

#include <cstdint>
#include <string>

#include "platform/automation/AutomationTypes.h"
#include "platform/rtl/Exception.h"

// A failed checked call.
class EOleSysError : public Exception {
 public:
  EOleSysError(UnicodeString message, HRESULT errorCode, UnicodeString description)
      : Exception(std::move(message)), ErrorCode(errorCode), Description(std::move(description)) {}

  HRESULT ErrorCode;
  // What the server said about the failure (its error information), which
  // can be more precise than the system's text; may be empty.
  UnicodeString Description;
};

// The system's message for a status, as the system formats it but without
// the line break it ends with; empty when the system has none (any status
// outside its small table, the server's own facility included).
std::string SystemErrorMessage(HRESULT hr);

// The message of a failed checked call (see the top of this file).
UnicodeString CheckedCallMessage(HRESULT hr, std::u16string_view callText, std::string_view sourceFile, int line);

// Raises EOleSysError when hr is negative; otherwise gives hr back.
HRESULT CheckCall(HRESULT hr, std::u16string_view callText, const char* sourceFile, int line);

#define OLECHECK(call) ::CheckCall((call), u"" #call, __FILE__, __LINE__)

// The server's description of the last failure on this thread (the error
// information of COM). The report-document server sets it on every failure
// it can explain (and on the S_FALSE of IDatabaseTables::Add); it is not
// cleared by success, so read it right after the status it explains.
UnicodeString GetLastErrorDescription();
void SetLastErrorDescription(UnicodeString description);
