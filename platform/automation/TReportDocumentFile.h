#pragma once
// Report files: the JSON document format of docs/report-document.md.
// Reading rejects anything that is not a well-formed report document of a
// known version with EReportDocumentError (never a crash, whatever the
// bytes); saving replaces the file only once the new content is complete.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/AutomationTypes.h"
#include "platform/automation/TReportDocument.h"
#include "platform/rtl/Exception.h"

class EReportDocumentError : public Exception {
 public:
  EReportDocumentError(HRESULT status, UnicodeString message) : Exception(std::move(message)), Status(status) {}
  // HRESULT_FILE_CORRUPT (no report document), HRESULT_UNSUPPORTED_TYPE
  // (a later version), or the status of the file error.
  HRESULT Status;
};

namespace ReportDocumentFile {

constexpr int kVersion = 1;
constexpr std::uintmax_t kMaxFileSize = 32u << 20;
constexpr int kMaxDepth = 32;

std::unique_ptr<TReportDocument> Parse(std::string_view bytes);
std::string Serialize(const TReportDocument& document);

std::unique_ptr<TReportDocument> Load(const std::filesystem::path& path);
// S_OK, or a failure status with *error (when given) saying why; a file
// already at path is then left as it was, and no temporary file stays.
HRESULT Save(const TReportDocument& document, const std::filesystem::path& path, UnicodeString* error = nullptr);

// The status for an errno value of a file operation.
HRESULT StatusFromErrno(int error);

}  // namespace ReportDocumentFile
