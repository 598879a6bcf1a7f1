#pragma once
// A batch over a few list lines, run without a window against the in-memory
// report server: report files exist on disk (so the file test passes), the
// server builds what each path holds.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FakeReportServer.h"
#include "RecordingView.h"
#include "adapter/uAdaptadorVerifactu.h"
#include "tests/support/TempDir.h"

class AdapterFixture {
 public:
  AdapterFixture();

  // A report file at dir/name holding "original", built by `builder` when opened.
  std::string Report(const std::string& name, fake::Server::Builder builder);

  // Runs the batch over `lines` (written to the list file as UTF-8 with its
  // byte-order mark) and gives the lines logged for the formats: the log
  // without its opening two and closing three lines. Count gets the number
  // the batch reported.
  std::vector<String> RunLines(const std::vector<std::string>& lines);

  TempDir dir;
  fake::Server server;
  RecordingView view;
  std::unique_ptr<TAdaptadorVerifactu> work;
  int Count = -1;
  std::vector<String> WholeLog;
};

// The usual invoice report of a kind: its invoice table with VERIFACTU_GUID,
// a report header, a page header, details and group footers on an invoice
// number and on something else. Page headers hold one section `width` wide.
void BuildInvoice(fake::Report& r, const String& table, std::int32_t width = 10000);

// The section that the adaptation added to an area (the first new one), or null.
fake::Section* NewSection(const fake::Area& area, int nth = 0);
