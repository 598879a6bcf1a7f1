// libFuzzer target: the saved-report reader reads a file or refuses it with
// EConvertError, nothing else; what it reads is saved and read back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "platform/report/QRSavedReport.h"
#include "platform/rtl/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QRSavedReport report;
  try {
    report = QRSavedReport::FromText(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const EConvertError&) {
    return 0;
  }
  const std::string text = report.ToText();
  const QRSavedReport again = QRSavedReport::FromText(text);
  Check(again.Title == report.Title && again.Pages == report.Pages,
        "a saved report reads back the same pages");
  Check(again.ToText() == text, "a saved report is written the same twice");
  return 0;
}
