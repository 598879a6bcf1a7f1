#pragma once
// Plain-text export: the texts of each page put on a character grid (10
// characters per inch across, 6 lines per inch down), pages separated by a
// form feed. The file is in the ANSI code page with CR LF line ends.

#include <string>
#include <vector>

#include "platform/report/TQRExportFilter.h"

class TQRAsciiExportFilter : public TQRExportFilter {
 public:
  using TQRExportFilter::TQRExportFilter;

  static constexpr double kCharWidthMm = 2.54;
  static constexpr double kLineHeightMm = 25.4 / 6.0;

  // Raises EFCreateError when the file cannot be written or is read-only; an
  // existing file is replaced only once the whole export is written.
  void ExportPages(const std::vector<QRPage>& pages) override;

  // The lines of one page on the grid, right-trimmed, as UTF-16.
  static std::vector<UnicodeString> PageLines(const QRPage& page);
  // The whole export, in the bytes the file gets.
  static std::string ExportText(const std::vector<QRPage>& pages);
};
