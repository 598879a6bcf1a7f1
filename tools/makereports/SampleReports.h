#pragma once
// Realistic invoice reports of the host, of each invoice kind, as report
// documents of the report-document server; and the sample data source
// TORVANE_CR_DSN, which describes the host's VERIFACTU table.
//
//   FACTURA        table FACTURA, page header, invoice group footer
//   FACTURATPV     table FACTURA, report header, narrow (ticket) page
//   FACTURASIMPLI  table TICKET, report header, narrow (ticket) page
//   FACTURACOMPRA  table FACTURACOMPRA, page header, invoice group footer
//
// Each report has a report header, a page header (FACTURA, FACTURACOMPRA),
// group header and footer on the invoice number, details, page and report
// footers, formula and parameter fields, and a few dozen objects.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/automation/TReportDocument.h"

namespace SampleReports {

// The four invoice kinds, in the order above.
const std::vector<UnicodeString>& Kinds();

struct TOptions {
  // Width of every section in twips; 0 takes the kind's own (11520 for
  // FACTURA and FACTURACOMPRA, 4320 for the ticket kinds).
  std::int32_t Width = 0;
  bool PageHeader = true;    // FACTURA, FACTURACOMPRA: leave out the page header area when false
  bool ReportHeader = true;  // leave out the report header area when false (area 1 is then another kind)
  bool HeaderSections = true;  // false: the header area that gets the QR section has no sections
  bool VerifactuGuid = true;   // the invoice table has the field VERIFACTU_GUID
  bool AlreadyLinked = false;  // the report already has the VERIFACTU table, linked
  // Group footers on the invoice number (they count as invoice groups) and
  // on a line field (which does not).
  bool InvoiceGroup = true;
};

// A report of that kind; an unknown kind gives the FACTURA layout with its
// invoice table named after the kind.
std::unique_ptr<TReportDocument> MakeInvoiceReport(const UnicodeString& kind, const TOptions& options = {});

// Writes MakeInvoiceReport(kind, options) to path; throws Exception when the
// file cannot be written.
void WriteInvoiceReport(const std::filesystem::path& path, const UnicodeString& kind, const TOptions& options = {});

// Writes copies reports of each kind into folder (KIND.rpt when copies is 1,
// KIND_0001.rpt ... otherwise) and the list file listName beside them: one
// line "KIND;<full path>" per report, CR LF, as the host writes it: in the
// ANSI code page, or in UTF-8 with a byte-order mark when a path holds a
// character that the code page lacks. Gives the list file's path.
std::filesystem::path WriteSampleSet(const std::filesystem::path& folder, int copies = 1,
                                     const std::string& listName = "formatos.txt");

// The sample data source: its description as the server reads it, written
// as <folder>/TORVANE_CR_DSN.json; and the folder of the project that holds
// the committed copy (point REPORT_DATASOURCE_DIR at it).
std::string DataSourceDescription();
void WriteDataSource(const std::filesystem::path& folder);
std::filesystem::path ProjectDataSourceFolder();

}  // namespace SampleReports
