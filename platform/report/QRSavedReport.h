#pragma once
// Saved reports (.qrp): the generated pages written to a file and read back
// into the same pages. The format is described in docs/saved-report.md.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/report/QRPage.h"

struct QRSavedReport {
  UnicodeString Title;
  std::vector<QRPage> Pages;

  // Writes the file beside its place and then replaces it, so an existing
  // file is never left half written. Raises EFCreateError, also for a
  // read-only file.
  void Save(const std::filesystem::path& path) const;
  // Raises EFOpenError when the file cannot be read and EConvertError (with
  // what is wrong and where) when it is not a saved report.
  static QRSavedReport Load(const std::filesystem::path& path);

  // The file's content, without the file (also what the fuzzer feeds).
  std::string ToText() const;
  static QRSavedReport FromText(const std::string& text);
};
