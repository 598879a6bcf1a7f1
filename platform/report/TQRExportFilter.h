#pragma once
// Base of the export filters that the printer object hands its pages to.

#include <vector>

#include "platform/report/QRPage.h"
#include "platform/rtl/UnicodeString.h"

class TQRExportFilter {
 public:
  explicit TQRExportFilter(UnicodeString fileName) : fileName_(std::move(fileName)) {}
  virtual ~TQRExportFilter() = default;
  TQRExportFilter(const TQRExportFilter&) = delete;
  TQRExportFilter& operator=(const TQRExportFilter&) = delete;

  const UnicodeString& FileName() const { return fileName_; }
  // Writes every page to the filter's file.
  virtual void ExportPages(const std::vector<QRPage>& pages) = 0;

 private:
  UnicodeString fileName_;
};
