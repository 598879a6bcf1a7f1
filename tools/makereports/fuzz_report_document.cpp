// libFuzzer entry: any bytes given to the report document reader are either
// read (and then written again) or rejected with its error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/automation/TReportDocumentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto doc = ReportDocumentFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string again = ReportDocumentFile::Serialize(*doc);
    // What was written must read back the same.
    if (ReportDocumentFile::Serialize(*ReportDocumentFile::Parse(again)) != again) __builtin_trap();
  } catch (const EReportDocumentError&) {
  }
  return 0;
}
