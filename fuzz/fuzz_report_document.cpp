// libFuzzer target: any bytes given to the report document reader are either
// read, and then written and read back the same, or rejected with its error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/automation/TReportDocumentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto doc = ReportDocumentFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string again = ReportDocumentFile::Serialize(*doc);
    Check(ReportDocumentFile::Serialize(*ReportDocumentFile::Parse(again)) == again,
          "a written report document reads back the same");
  } catch (const EReportDocumentError&) {
  }
  return 0;
}
