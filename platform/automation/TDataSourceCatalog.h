#pragma once
// Data-source descriptions: what the server knows about the tables behind
// an ODBC-style data source name, so that a table added through a DSN gets
// its fields. One JSON file per data source, <DSN>.json, looked for in:
//   1. the folder named by REPORT_DATASOURCE_DIR, when set (and only there);
//   2. otherwise $XDG_CONFIG_HOME/reportserver/datasources (default
//      ~/.config/reportserver/datasources), then each folder of
//      $XDG_CONFIG_DIRS (default /etc/xdg) + /reportserver/datasources.
// The format is in docs/report-document.md.

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/automation/TReportDocument.h"

namespace DataSourceCatalog {

// The value of DSN=... in a connection buffer ("DSN=X;;User ID=Y;;..."), the
// key in any letter case; empty when there is none.
UnicodeString DsnOf(std::u16string_view connectBuffer);

// The folders searched, in order.
std::vector<std::filesystem::path> SearchFolders();

// The fields of table `location` of data source `dsn`; nothing when the data
// source is unknown, its name could reach outside the folders (anything but
// letters, digits, "_", "-", "." and blanks, or starting with "."), its file
// is no valid description (*problem then says why), or it has no such table.
// Table names compare in any letter case, as ODBC drivers do.
std::optional<std::vector<TReportField>> TableFields(std::u16string_view dsn, std::u16string_view location,
                                                     UnicodeString* problem = nullptr);

}  // namespace DataSourceCatalog
