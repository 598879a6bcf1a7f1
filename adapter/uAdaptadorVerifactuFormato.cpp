// The adaptation of one invoice format: open it, find its invoice table, link
// the VERIFACTU table, add the QR section (and the corrective-invoice one),
// back it up and save it.

#include <filesystem>

#include "adapter/uAdaptadorVerifactu.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FileUtils.h"

namespace {

// Name of the table that gets linked; its presence in a report means the format was adapted
// already.
const String kVerifactuTable = u"VERIFACTU";
// Field that joins the invoice table to the VERIFACTU table; in the invoice table it is looked up
// by its bare name.
const String kLinkField = u"VERIFACTU_GUID";
const String kConnection = u"DSN=TORVANE_CR_DSN;;User ID=SYSDBA;;UseDSNProperties=0";
const String kServerType = u"ODBC";

// The invoice table that each kind of invoice reads; empty for any other kind.
String InvoiceTableOf(const String& kind) {
  // FACTURA and FACTURATPV both read the FACTURA table. An unknown kind yields an empty name,
  // which FindTable turns into null.
  if (kind == u"FACTURA") return u"FACTURA";
  if (kind == u"FACTURASIMPLI") return u"TICKET";
  if (kind == u"FACTURATPV") return u"FACTURA";
  if (kind == u"FACTURACOMPRA") return u"FACTURACOMPRA";
  return String();
}

// Takes the message of the class library's Exception, else the standard text, or an empty text
// when there is none.
String MessageOf(const std::exception& error) {
  if (auto* known = dynamic_cast<const Exception*>(&error)) return known->Message;
  return Utf8ToUnicode(error.what() ? error.what() : "");
}

}  // namespace

// Cuts at the first closing brace and keeps what follows the first dot: {FACTURA.VERIFACTU_GUID}
// gives VERIFACTU_GUID, and a name with no dot gives an empty string.
String TAdaptadorVerifactu::BareFieldName(const String& definitionName) {
  String head = definitionName.substr(0, definitionName.find(u'}'));
  size_t dot = head.find(u'.');
  return dot == String::npos ? String() : head.substr(dot + 1);
}

// Needs an open report in FCrx. It walks the tables from 1 to the count and returns the first
// whose name matches exactly, case included.
IDatabaseTablePtr TAdaptadorVerifactu::FindTable(const String& name) {
  if (name.empty()) return nullptr;
  IDatabasePtr database;
  OLECHECK(FCrx->FReport->get_Database(&database));
  IDatabaseTablesPtr tables;
  OLECHECK(database->get_Tables(&tables));
  std::int32_t count = 0;
  OLECHECK(tables->get_Count(&count));
  for (std::int32_t i = 1; i <= count; ++i) {
    IDatabaseTablePtr table;
    OLECHECK(tables->Item(i, &table));
    String tableName;
    OLECHECK(table->get_Name(&tableName));
    if (tableName == name) return table;
  }
  return nullptr;
}

IDatabaseTablePtr TAdaptadorVerifactu::FindInvoiceTable(const String& kind) {
  return FindTable(InvoiceTableOf(kind));
}

// Matches on the bare field name only, so the table part of the definition name is not compared.
IDatabaseFieldDefinitionPtr TAdaptadorVerifactu::FindTableField(const IDatabaseTablePtr& table,
                                                                 const String& fieldName) {
  IDatabaseFieldDefinitionsPtr fields;
  OLECHECK(table->get_Fields(&fields));
  std::int32_t count = 0;
  OLECHECK(fields->get_Count(&count));
  for (std::int32_t i = 1; i <= count; ++i) {
    IDatabaseFieldDefinitionPtr field;
    OLECHECK(fields->Item(i, &field));
    String name;
    OLECHECK(field->get_Name(&name));
    if (BareFieldName(name) == fieldName) return field;
  }
  return nullptr;
}

// Runs one list line inside the caller's batch, with FCrx already created. Any failure is logged
// and the report closed, and the result is whatever modified held at that point.
bool TAdaptadorVerifactu::AdaptFormat(const String& line) {
  bool modified = false;
  // Gives the view a chance to handle pending events before each format.
  if (view_) view_->ProcessMessages();
  const String kind = LineKind(line);
  const String path = LinePath(line);
  try {
    WriteLog(u"Procesando informe " + path + u" ...");
    FCrx->SetReportFile(path);
    // A zero character would cut the name short on its way to the system
    // and let it name another file: such a name names none.
    if (FCrx->FReportFile.find(u'\0') != String::npos || !FileExists(FCrx->FReportFile)) {
      throw Exception(u"No se encuentra el fichero de formato " + FCrx->FReportFile);
    }
    FCrx->Open();
    // Parameter prompting is turned off, so working on the report does not wait on a dialog.
    FCrx->FReport->put_EnableParameterPrompting(0);

    // Both searches run before any change. A kind outside the four known ones ends here with the
    // missing-table error.
    IDatabaseTablePtr invoiceTable = FindInvoiceTable(kind);
    IDatabaseTablePtr linked = FindTable(kVerifactuTable);
    if (!invoiceTable) {
      WriteLog(u"Error: No se encuentra tabla factura en el formato");
    } else if (linked) {
      // Adapted already: left as it is.
      WriteLog(u"Advertencia: El formato ya está vinculado con datos Verifactu");
    } else {
      LinkAndPlace(kind, invoiceTable, modified);
    }

    // The backup keeps the format as it was before this run touched it; a
    // report whose backup could not be made is not saved, so that the
    // original is never lost. It then counts as not modified.
    const String backup = FCrx->FReportFile + u".bak";
    if (modified && !CopyFile(FCrx->FReportFile, backup, false)) {
      WriteLog(u"Error: No se ha podido crear la copia de seguridad " + backup +
               u". El informe no se ha modificado");
      modified = false;
    } else if (modified) {
      WriteLog(u"Salvando informe modificado ...");
      if (FCrx->FReport->Save(FCrx->FReportFile) != S_OK) {
        WriteLog(
            u"Error: No se ha podido guardar el informe. Revise que el fichero no esté en uso y vuelva a intentar "
            u"ejecutar el proceso");
      }
    }
  } catch (const std::exception& error) {
    // Closing on every path drops the report, so a change that was not saved is lost and the next
    // line opens its own file.
    FCrx->CloseReport();
    WriteLog(u"Excepción tratando informe " + path + u":" + MessageOf(error));
    return modified;
  } catch (...) {
    FCrx->CloseReport();
    WriteLog(u"Excepción tratando informe " + path + u":");
    return modified;
  }
  FCrx->CloseReport();
  return modified;
}

// Verifies the database, adds VERIFACTU as an ODBC table, links it and places the QR by kind. When
// there are no areas, the link is made but no section is added.
void TAdaptadorVerifactu::LinkAndPlace(const String& kind, const IDatabaseTablePtr& invoiceTable, bool& modified) {
  const IReportPtr& report = FCrx->FReport;
  IDatabasePtr database;
  OLECHECK(report->get_Database(&database));
  database->Verify();
  IDatabaseTablesPtr tables;
  OLECHECK(database->get_Tables(&tables));
  // No password: the reports read through the data source's own settings.
  tables->Add(kVerifactuTable, String(), kConnection, std::int32_t{0}, String(), String(), kServerType);
  std::int32_t tableCount = 0;
  OLECHECK(tables->get_Count(&tableCount));
  IDatabaseTablePtr verifactu;
  // The table just added is taken as the last one in the collection, which is numbered from 1.
  OLECHECK(tables->Item(tableCount, &verifactu));
  IDatabaseFieldDefinitionsPtr verifactuFields;
  OLECHECK(verifactu->get_Fields(&verifactuFields));
  IDatabaseFieldDefinitionPtr destinationField;
  OLECHECK(verifactuFields->GetItemByName(kLinkField, &destinationField));

  IDatabaseFieldDefinitionPtr sourceField = FindTableField(invoiceTable, kLinkField);
  String invoiceName;
  OLECHECK(invoiceTable->get_Name(&invoiceName));
  if (!sourceField) {
    // The table added above goes with the unsaved report.
    WriteLog(u"Error: No se encuentra el campo " + kLinkField + u" en la tabla " + invoiceName + u" en el formato");
    return;
  }
  ITableLinksPtr links;
  OLECHECK(database->get_Links(&links));
  ITableLinkPtr link;
  // A left outer join, so invoices with no VERIFACTU row still print; the suppression formulas
  // hide the QR where the link field is null.
  OLECHECK(links->Add(invoiceTable, verifactu, Variant(sourceField), Variant(destinationField), crJTLeftOuter,
                      crLTLookupParallel, 0, 1, &link));

  IAreasPtr areas;
  OLECHECK(report->get_Areas(&areas));
  std::int32_t areaCount = 0;
  OLECHECK(areas->get_Count(&areaCount));
  if (areaCount <= 0) return;

  // FACTURA and FACTURACOMPRA put the QR in the first page header and reset page numbers per
  // invoice group; the other kinds use the report header.
  if (kind == u"FACTURA" || kind == u"FACTURACOMPRA") {
    PageHeaderRule(areas, areaCount, invoiceName, modified);
    GroupFooterRule(areas);
  } else {
    ReportHeaderRule(areas, kind, invoiceName, modified);
  }
}

void TAdaptadorVerifactu::PageHeaderRule(const IAreasPtr& areas, std::int32_t areaCount, const String& invoiceName,
                                         bool& modified) {
  // The QR goes on the first page header, shown on the first page only.
  IAreaPtr header;
  // Stops at the first area of page header kind.
  for (std::int32_t i = 1; i <= areaCount && !header; ++i) {
    IAreaPtr area;
    OLECHECK(areas->Item(i, &area));
    CRAreaKind areaKind{};
    OLECHECK(area->get_Kind(&areaKind));
    if (areaKind == crPageHeader) header = area;
  }
  if (!header) {
    WriteLog(u"Error: No se encuentra cabecera de página");
    return;
  }
  String areaName;
  OLECHECK(header->get_Name(&areaName));
  WriteLog(u"\tEncontrada cabecera página: " + areaName);
  // The header is unsuppressed so the new section can show. Its existing sections are only
  // counted, and a header without any gets nothing.
  header->put_Suppress(0);
  ISectionsPtr sections;
  OLECHECK(header->get_Sections(&sections));
  std::int32_t sectionCount = 0;
  OLECHECK(sections->get_Count(&sectionCount));
  if (sectionCount <= 0) return;
  ISectionPtr section;
  // The new section at index 0 is hidden when the invoice has no link value or is past the first
  // page, e.g. IsNull({FACTURA.VERIFACTU_GUID}) or (PageNumber>1).
  OLECHECK(sections->Add(0, &section));
  section->put_Suppress(1);
  section->put_ConditionFormula(crSectionAreaSuppressConditionFormulaType,
                                u"IsNull({" + invoiceName + u"." + kLinkField + u"}) or (PageNumber>1)");
  AddQrBlock(section);
  // Set only after the QR block is built, so a failure inside AddQrBlock leaves the report counted
  // as unmodified.
  modified = true;
}

void TAdaptadorVerifactu::GroupFooterRule(const IAreasPtr& areas) {
  // Page numbers start again with every invoice of the report.
  for (std::int32_t i = 1;; ++i) {
    std::int32_t areaCount = 0;
    OLECHECK(areas->get_Count(&areaCount));
    if (i > areaCount) break;
    IAreaPtr area;
    OLECHECK(areas->Item(i, &area));
    CRAreaKind areaKind{};
    OLECHECK(area->get_Kind(&areaKind));
    if (areaKind != crGroupFooter) continue;
    ComPtr<IDispatch> condition;
    OLECHECK(area->get_GroupConditionField(&condition));
    IFieldDefinitionPtr conditionField;
    if (!condition || FAILED(QueryInterface(condition, &conditionField))) continue;
    String fieldName;
    OLECHECK(conditionField->get_Name(&fieldName));
    // Only footers grouped on a field whose name contains FACTURA_ or NUMEROFAC_ count as invoice
    // groups, and each of them is set to reset page numbers.
    if (fieldName.find(u"FACTURA_") == String::npos && fieldName.find(u"NUMEROFAC_") == String::npos) continue;
    String areaName;
    OLECHECK(area->get_Name(&areaName));
    WriteLog(u"Localizada sección pie de grupo factura: " + areaName + u": " + fieldName);
    area->put_ResetPageNumberAfter(1);
  }
}

void TAdaptadorVerifactu::ReportHeaderRule(const IAreasPtr& areas, const String& kind, const String& invoiceName,
                                           bool& modified) {
  IAreaPtr header;
  // Only the first area is checked; the report header is expected there.
  OLECHECK(areas->Item(1, &header));
  CRAreaKind areaKind{};
  OLECHECK(header->get_Kind(&areaKind));
  if (areaKind != crReportHeader) {
    WriteLog(u"Error: No se encuentra cabecera del informe");
    return;
  }
  String areaName;
  OLECHECK(header->get_Name(&areaName));
  WriteLog(u"\tEncontrada cabecera informe: " + areaName);
  header->put_Suppress(0);
  ISectionsPtr sections;
  OLECHECK(header->get_Sections(&sections));
  std::int32_t sectionCount = 0;
  OLECHECK(sections->get_Count(&sectionCount));
  if (sectionCount <= 0) return;
  ISectionPtr section;
  OLECHECK(sections->Add(0, &section));
  section->put_Suppress(1);
  section->put_ConditionFormula(crSectionAreaSuppressConditionFormulaType,
                                u"IsNull({" + invoiceName + u"." + kLinkField + u"})");
  AddQrBlock(section);
  if (kind == u"FACTURATPV" || kind == u"FACTURASIMPLI") {
    ISectionPtr corrective;
    // The corrective section is added at index 1, after the QR section added at index 0.
    OLECHECK(sections->Add(1, &corrective));
    AddCorrectiveInvoiceBlock(corrective, kind);
  }
  // Set after both blocks, so for point-of-sale and simplified kinds a failing corrective block
  // leaves the report unmodified.
  modified = true;
}
