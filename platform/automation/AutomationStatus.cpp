/*
 * Turns failed statuses of checked calls into EOleSysError exceptions. SystemErrorMessage looks a
 * status up in a fixed table of texts. CheckedCallMessage builds the message from that text or,
 * when there is none, from the status as numbers, then adds the source file and line. CheckCall
 * raises with that message and the thread's last error description, which changes only through
 * SetLastErrorDescription.
 */
#include "platform/automation/AutomationStatus.h"

#include <cstdio>
#include <utility>

#include "platform/rtl/CodePage.h"

namespace {

struct StatusText {
  HRESULT hr;
  const char* text;
};

// The texts the system gives for the statuses this layer produces.
constexpr StatusText kSystemMessages[] = {
    {E_NOTIMPL, "Not implemented"},
    {E_NOINTERFACE, "No such interface supported"},
    {E_POINTER, "Invalid pointer"},
    {E_ABORT, "Operation aborted"},
    {E_FAIL, "Unspecified error"},
    {E_UNEXPECTED, "Catastrophic failure"},
    {E_ACCESSDENIED, "Access is denied."},
    {E_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {E_INVALIDARG, "The parameter is incorrect."},
    {DISP_E_UNKNOWNINTERFACE, "Unknown interface."},
    {DISP_E_MEMBERNOTFOUND, "Member not found."},
    {DISP_E_PARAMNOTFOUND, "Parameter not found."},
    {DISP_E_TYPEMISMATCH, "Type mismatch."},
    {DISP_E_UNKNOWNNAME, "Unknown name."},
    {DISP_E_EXCEPTION, "Exception occurred."},
    {DISP_E_OVERFLOW, "Out of present range."},
    {DISP_E_BADINDEX, "Invalid index."},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {HRESULT_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {HRESULT_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {HRESULT_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process."},
    {HRESULT_DISK_FULL, "There is not enough space on the disk."},
    {HRESULT_FILE_CORRUPT, "The file or directory is corrupted and unreadable."},
    {HRESULT_UNSUPPORTED_TYPE, "Data of this type is not supported."},
};

// One per thread, so a failure explained on one thread never replaces the text another thread is
// about to read; each thread starts with an empty one.
thread_local UnicodeString lastErrorDescription;

}  // namespace

// A linear scan of the table; a status not in it, such as CRERR_UNKNOWN_FIELD, gives an empty
// string.
std::string SystemErrorMessage(HRESULT hr) {
  for (const StatusText& entry : kSystemMessages)
    if (entry.hr == hr) return entry.text;
  return {};
}

UnicodeString CheckedCallMessage(HRESULT hr, std::u16string_view callText, std::string_view sourceFile, int line) {
  const std::string message = SystemErrorMessage(hr);
  // Appended piece by piece: a text literal put in front of a temporary
  // makes GCC 12 warn of an overlap that cannot happen (-Wrestrict).
  UnicodeString text;
  if (!message.empty()) {
    text.append(u"'").append(callText).append(u"': ").append(Utf8ToUnicode(message));
  } else {
    char numbers[48];
    // For CRERR_UNKNOWN_FIELD this gives "80047001 (-2147221503)", well inside the buffer.
    std::snprintf(numbers, sizeof numbers, "%X (%d)", static_cast<unsigned>(hr), static_cast<int>(hr));
    text.append(u"(").append(callText).append(u") Error: ").append(Utf8ToUnicode(numbers));
  }
  return text.append(u" @ ")
      .append(Utf8ToUnicode(sourceFile))
      .append(u"/")
      .append(Utf8ToUnicode(std::to_string(line)));
}

HRESULT CheckCall(HRESULT hr, std::u16string_view callText, const char* sourceFile, int line) {
  // A null sourceFile becomes an empty name, so the message still ends in " @ /<line>"; the
  // description is whatever this thread last set.
  if (FAILED(hr))
    throw EOleSysError(CheckedCallMessage(hr, callText, sourceFile ? sourceFile : "", line), hr,
                       GetLastErrorDescription());
  return hr;
}

UnicodeString GetLastErrorDescription() { return lastErrorDescription; }

void SetLastErrorDescription(UnicodeString description) { lastErrorDescription = std::move(description); }
