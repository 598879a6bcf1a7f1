/*
 * Builds the host's sample invoice reports in memory and writes them out. It also writes the list
 * file that names the reports and the JSON description of the TORVANE_CR_DSN data source.
 * MakeInvoiceReport takes the kind's settings from LayoutOf and adds the invoice, line, party,
 * series and company tables on the host's ODBC connection. It then joins those tables, adds
 * formulas and parameters, and adds the areas in print order, filling each section through a
 * TLayout that fixes every object's size. WriteInvoiceReport saves one document, WriteSampleSet
 * saves every kind and the list, and WriteDataSource writes the data source description.
 */
#include "tools/makereports/SampleReports.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/automation/TReportDocumentFile.h"
#include "platform/automation/TextMetrics.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

namespace SampleReports {

namespace {

// What changes from one invoice kind to the next: the table the report reads, whether the head
// prints in a page header (false means a ticket layout in the report header), the page width in
// twips and the document title.
struct TKindLayout {
  UnicodeString Table;       // the invoice table
  bool PageHeader = true;    // where the host prints the invoice head
  // 11520 twips is 8 inches; the ticket kinds use 4320, which is 3 inches.
  std::int32_t Width = 11520;
  UnicodeString Title;
};

// Both ticket kinds use width 4320 and no page header, but FACTURATPV reads table FACTURA while
// FACTURASIMPLI reads TICKET. An unknown kind uses its own name as table and title, with the
// FACTURA layout.
TKindLayout LayoutOf(const UnicodeString& kind) {
  if (kind == u"FACTURA") return {u"FACTURA", true, 11520, u"Factura"};
  if (kind == u"FACTURATPV") return {u"FACTURA", false, 4320, u"Factura TPV"};
  if (kind == u"FACTURASIMPLI") return {u"TICKET", false, 4320, u"Factura simplificada"};
  if (kind == u"FACTURACOMPRA") return {u"FACTURACOMPRA", true, 11520, u"Factura de compra"};
  return {kind, true, 11520, kind};
}

// Length is 0 for field types that have no text length.
TReportField F(const char16_t* name, CRFieldValueType type = crStringField, std::int32_t length = 0) {
  return TReportField{name, type, length};
}

// The invoice table of each kind, with the fields the reports print.
std::vector<TReportField> InvoiceFields(const UnicodeString& table, bool withGuid) {
  // TICKET and FACTURACOMPRA each get their own fields; any other table name, including one named
  // after an unknown kind, gets the FACTURA fields.
  std::vector<TReportField> fields;
  if (table == u"TICKET") {
    fields = {F(u"ID_TICKET", crInt32sField),     F(u"SERIE_TICKET", crStringField, 4),
              F(u"NUMERO_TICKET", crInt32sField), F(u"NUMEROFAC_TICKET", crStringField, 20),
              F(u"FECHA", crDateField),           F(u"HORA", crTimeField),
              F(u"CODCLIENTE", crInt32sField),    F(u"BASEIMPONIBLE", crCurrencyField),
              F(u"CUOTAIVA", crCurrencyField),    F(u"TOTAL", crCurrencyField),
              F(u"SERIE_TICKET_RECT", crStringField, 4), F(u"NUMERO_TICKET_RECT", crInt32sField),
              F(u"MOTIVORECT", crStringField, 200)};
  } else if (table == u"FACTURACOMPRA") {
    fields = {F(u"ID_FACTURACOMPRA", crInt32sField), F(u"SERIE", crStringField, 4),
              F(u"NUMERO", crInt32sField),           F(u"NUMEROFAC_PROVEEDOR", crStringField, 30),
              F(u"FECHA", crDateField),              F(u"CODPROVEEDOR", crInt32sField),
              F(u"BASEIMPONIBLE", crCurrencyField),  F(u"CUOTAIVA", crCurrencyField),
              F(u"RETENCION", crCurrencyField),      F(u"TOTAL", crCurrencyField),
              F(u"OBSERVACIONES", crPersistentMemoField)};
  } else {
    fields = {F(u"ID_FACTURA", crInt32sField),      F(u"SERIE", crStringField, 4),
              F(u"NUMERO", crInt32sField),          F(u"NUMEROFAC_SERIE", crStringField, 20),
              F(u"FECHA", crDateField),             F(u"CODCLIENTE", crInt32sField),
              F(u"FORMAPAGO", crStringField, 40),   F(u"BASEIMPONIBLE", crCurrencyField),
              F(u"CUOTAIVA", crCurrencyField),      F(u"TOTAL", crCurrencyField),
              F(u"SERIEFRA_RECTIFICADA_", crStringField, 4), F(u"NUMFRA_RECTIFICADA_", crInt32sField),
              F(u"MOTIVORECT", crStringField, 200), F(u"OBSERVACIONES", crPersistentMemoField)};
  }
  // The GUID goes in at index 1, right after the id; FACTURA then reads ID_FACTURA,
  // VERIFACTU_GUID, SERIE and so on.
  if (withGuid) fields.insert(fields.begin() + 1, F(u"VERIFACTU_GUID", crStringField, 38));
  return fields;
}

// Same names and types as the VERIFACTU table in DataSourceDescription, and the GUID has the
// length 38 the invoice tables use, so the two tables can be joined on it.
std::vector<TReportField> VerifactuFields() {
  return {F(u"VERIFACTU_GUID", crStringField, 38), F(u"QR", crBlobField), F(u"PROD", crInt16sField)};
}

// The DSN name is the one WriteDataSource describes.
const char16_t* const kConnection = u"DSN=TORVANE_CR_DSN;;User ID=SYSDBA;;UseDSNProperties=0";

// Each table the report adds goes through this, VERIFACTU included when it is added.
void UseHostConnection(TReportTable& table) {
  table.ConnectBuffer = kConnection;
  table.ServerType = u"ODBC";
}

// Builders over one section, so that the layout below reads as a layout.
class TLayout {
 public:
  // Holds references only, so the document and the section must outlive the builder.
  TLayout(TReportDocument& doc, TReportSection& section) : doc_(doc), section_(section) {}

  TReportObject& Text(const UnicodeString& text, std::int32_t left, std::int32_t top, bool bold = false,
                      double size = 0) {
    TReportObject& o = doc_.AddText(section_, text, left, top);
    o.Font.Bold = bold;
    if (size > 0) o.Font.Size = size;
    // Auto sizing runs only after bold and size are set, so its result reflects them; Fix then
    // clears the auto flags, so the saved object keeps the size it was given.
    TextMetrics::ApplyAutoSize(o);
    Fix(o);
    return o;
  }
  TReportObject& Field(const UnicodeString& field, std::int32_t left, std::int32_t top, std::int32_t width,
                       CRAlignment alignment = crDefaultAlign) {
    TReportObject& o = doc_.AddField(section_, field, left, top);
    // Fields are not auto sized; they take the caller's width.
    o.Width = width;
    o.Alignment = alignment;
    Fix(o);
    return o;
  }
  TReportObject& Picture(const UnicodeString& field, std::int32_t left, std::int32_t top, std::int32_t side) {
    TReportObject& o = doc_.AddBlobField(section_, field, left, top);
    // Pictures are square, side by side twips.
    o.Width = o.Height = side;
    Fix(o);
    return o;
  }

 private:
  // Saved reports keep fixed sizes.
  void Fix(TReportObject& o) {
    // The flags are cleared before the section fits the object.
    o.AutoWidth = o.AutoHeight = false;
    section_.Fit(o);
  }
  TReportDocument& doc_;
  TReportSection& section_;
};

}  // namespace

const std::vector<UnicodeString>& Kinds() {
  // Built once. This order decides the order of reports in WriteSampleSet and in its list.
  static const std::vector<UnicodeString> kinds = {u"FACTURA", u"FACTURATPV", u"FACTURASIMPLI", u"FACTURACOMPRA"};
  return kinds;
}

std::unique_ptr<TReportDocument> MakeInvoiceReport(const UnicodeString& kind, const TOptions& options) {
  const TKindLayout layout = LayoutOf(kind);
  // Ticket depends only on PageHeader, so FACTURATPV and FACTURASIMPLI are tickets, and FACTURA,
  // FACTURACOMPRA and any unknown kind are not.
  const bool ticket = !layout.PageHeader;
  const UnicodeString& T = layout.Table;
  auto doc = std::make_unique<TReportDocument>();
  doc->Title = layout.Title;
  // A positive options.Width overrides the kind's width. Positions are measured back from W, so
  // with W = 4320 the Importe column starts at 4320 − 1300 = 3020.
  doc->Width = options.Width > 0 ? options.Width : layout.Width;
  const std::int32_t W = doc->Width;
  doc->DefaultFont = TReportFont{u"Arial", ticket ? 8.0 : 10.0, false, false};

  // Tables: the invoice, its lines, the customer (or supplier), the series
  // and the company, all through the host's data source.
  const bool purchase = T == u"FACTURACOMPRA";
  // FACTURASIMPLI reads TICKET and so gets LINEATICKET, NUMEROFAC_TICKET and SERIE_TICKET.
  // FACTURATPV reads FACTURA and gets LINEAFACTURA, NUMEROFAC_SERIE and SERIE.
  const UnicodeString lines = T == u"TICKET" ? u"LINEATICKET" : purchase ? u"LINEAFACTURACOMPRA" : u"LINEAFACTURA";
  const UnicodeString party = purchase ? u"PROVEEDOR" : u"CLIENTE";
  const UnicodeString partyCode = purchase ? u"CODPROVEEDOR" : u"CODCLIENTE";
  const UnicodeString number = T == u"TICKET" ? u"NUMEROFAC_TICKET" : purchase ? u"NUMEROFAC_PROVEEDOR" : u"NUMEROFAC_SERIE";
  const UnicodeString seriesField = T == u"TICKET" ? u"SERIE_TICKET" : u"SERIE";
  TReportTable& invoice = doc->AddTable(T, InvoiceFields(T, options.VerifactuGuid));
  TReportTable& lineTable = doc->AddTable(
      lines, {F(u"ID_LINEA", crInt32sField), F(u"ID_DOCUMENTO", crInt32sField), F(u"CODARTICULO", crStringField, 20),
              F(u"DESCRIPCION", crStringField, 80), F(u"CANTIDAD", crNumberField), F(u"PRECIO", crCurrencyField),
              F(u"DESCUENTO", crNumberField), F(u"IMPORTE", crCurrencyField)});
  // The party's key carries the same name as the invoice field it joins, CODCLIENTE or
  // CODPROVEEDOR.
  TReportTable& partyTable = doc->AddTable(
      party, {F(partyCode.c_str(), crInt32sField), F(u"NOMBRE", crStringField, 80), F(u"NIF", crStringField, 15),
              F(u"DIRECCION", crStringField, 80), F(u"POBLACION", crStringField, 40), F(u"CODPOSTAL", crStringField, 10)});
  TReportTable& series = doc->AddTable(u"SERIE", {F(u"SERIE", crStringField, 4), F(u"DESCRIPCION", crStringField, 40),
                                                  F(u"RECTIFICATIVA", crStringField, 1)});
  TReportTable& company = doc->AddTable(u"EMPRESA", {F(u"NOMBRE", crStringField, 80), F(u"NIF", crStringField, 15),
                                                     F(u"DIRECCION", crStringField, 80), F(u"TELEFONO", crStringField, 20),
                                                     F(u"LOGO", crBlobField)});
  for (TReportTable* table : {&invoice, &lineTable, &partyTable, &series, &company}) UseHostConnection(*table);
  // Makes an equal join on one pair of fields. FindField looks fields up by name, so each name
  // passed must be in that table's field list.
  auto link = [&](TReportTable& from, const char16_t* fromField, TReportTable& to, const char16_t* toField) {
    auto l = std::make_unique<TReportLink>();
    l->Source = &from;
    l->Destination = &to;
    l->SourceFields = {from.FindField(fromField)};
    l->DestinationFields = {to.FindField(toField)};
    l->JoinType = crJTEqual;
    l->IndexInUse = true;
    doc->Links.push_back(std::move(l));
  };
  // Every kind's lines join on ID_DOCUMENTO; only the invoice's id field differs.
  link(invoice, T == u"TICKET" ? u"ID_TICKET" : purchase ? u"ID_FACTURACOMPRA" : u"ID_FACTURA", lineTable,
       u"ID_DOCUMENTO");
  link(invoice, partyCode.c_str(), partyTable, partyCode.c_str());
  link(invoice, seriesField.c_str(), series, u"SERIE");
  // VERIFACTU is joined only when the invoice table has the GUID field; without it the table is
  // added but stays unjoined.
  if (options.AlreadyLinked) {
    TReportTable& verifactu = doc->AddTable(u"VERIFACTU", VerifactuFields());
    UseHostConnection(verifactu);
    if (options.VerifactuGuid) {
      auto l = std::make_unique<TReportLink>();
      l->Source = &invoice;
      l->Destination = &verifactu;
      l->SourceFields = {invoice.FindField(u"VERIFACTU_GUID")};
      l->DestinationFields = {verifactu.FindField(u"VERIFACTU_GUID")};
      // A left outer join keeps invoices that have no VERIFACTU row.
      l->JoinType = crJTLeftOuter;
      l->IndexInUse = true;
      doc->Links.push_back(std::move(l));
    }
  }

  // Builds the reference text: field(u"FACTURA", u"TOTAL") gives {FACTURA.TOTAL}.
  auto field = [&](const UnicodeString& table, const char16_t* name) { return u"{" + table + u"." + name + u"}"; };
  // For FACTURA this reads {FACTURA.SERIE} + '/' + {FACTURA.NUMEROFAC_SERIE}.
  doc->AddFormula(u"fNumeroDocumento", field(T, seriesField.c_str()) + u" + '/' + " + field(T, number.c_str()));
  doc->AddFormula(u"fPagina", u"'Página ' + ToText(PageNumber, 0) + ' de ' + ToText(TotalPageCount, 0)");
  // The line amount after the discount percent: 2 × 10.00 × (1 − 15 / 100) = 17.00.
  doc->AddFormula(u"fImporteLinea", field(lines, u"CANTIDAD") + u" * " + field(lines, u"PRECIO") + u" * (1 - " +
                                        field(lines, u"DESCUENTO") + u" / 100)");
  doc->AddParameter(u"Copias", u"Número de copias", crInt16sField);
  doc->AddParameter(u"Empresa", u"Empresa", crStringField);

  // Areas in the order the report prints them.
  const std::int32_t margin = 120;
  if (options.ReportHeader) {
    TReportArea& rh = doc->AddArea(u"RH", crReportHeader);
    // A page invoice always gets a section, suppressed, so RH prints nothing. A ticket's section
    // is left out when HeaderSections is false, leaving RH with no sections.
    if (ticket ? options.HeaderSections : true) {
      // Tickets get 1400 twips for five rows; the suppressed page-invoice section has height 0.
      TReportSection& s = doc->AddSection(rh, u"ReportHeaderSection1", ticket ? 1400 : 0);
      TLayout l(*doc, s);
      if (ticket) {
        l.Text(u"TORVANE COMERCIAL S.L.", margin, 60, true, 9);
        l.Field(field(u"EMPRESA", u"NIF"), margin, 300, W - 2 * margin, crHorCenterAlign);
        l.Field(field(u"EMPRESA", u"DIRECCION"), margin, 520, W - 2 * margin, crHorCenterAlign);
        l.Field(u"{@fNumeroDocumento}", margin, 760, W - 2 * margin, crHorCenterAlign);
        l.Field(field(T, u"FECHA"), margin, 1000, W / 2 - margin);
        // Only TICKET has HORA, so FACTURATPV, which reads FACTURA, prints the payment method on
        // the right instead.
        l.Field(field(T, T == u"TICKET" ? u"HORA" : u"FORMAPAGO"), W / 2, 1000, W / 2 - margin, crRightAlign);
      } else {
        s.Suppress = true;  // the report header of a page invoice prints nothing
      }
    }
  }
  // Added only for the page kinds and only when the option allows. With HeaderSections false, PH
  // has no sections.
  if (layout.PageHeader && options.PageHeader) {
    TReportArea& ph = doc->AddArea(u"PH", crPageHeader);
    ph.Suppress = false;
    if (options.HeaderSections) {
      TReportSection& s = doc->AddSection(ph, u"PageHeaderSection1", 2600);
      TLayout l(*doc, s);
      l.Picture(field(u"EMPRESA", u"LOGO"), margin, 120, 1200);
      l.Text(u"TORVANE COMERCIAL S.L.", 1500, 120, true, 12);
      l.Field(field(u"EMPRESA", u"DIRECCION"), 1500, 460, 4200);
      l.Field(field(u"EMPRESA", u"TELEFONO"), 1500, 720, 2000);
      // The right column starts 3600 twips from the right edge. With W = 11520 the labels are at
      // 7920 and the values at 9120, 2280 wide, ending at 11400 = W − margin.
      l.Text(purchase ? u"FACTURA DE PROVEEDOR" : u"FACTURA", W - 3600, 120, true, 14);
      l.Text(u"Número:", W - 3600, 600);
      l.Field(u"{@fNumeroDocumento}", W - 2400, 600, 2280, crRightAlign);
      l.Text(u"Fecha:", W - 3600, 860);
      l.Field(field(T, u"FECHA"), W - 2400, 860, 2280, crRightAlign);
      l.Text(purchase ? u"Proveedor:" : u"Cliente:", margin, 1500, true);
      l.Field(field(party, u"NOMBRE"), 1500, 1500, 5000);
      l.Field(field(party, u"NIF"), 1500, 1760, 2000);
      l.Field(field(party, u"DIRECCION"), 1500, 2020, 5000);
      l.Field(field(party, u"POBLACION"), 1500, 2280, 3000);
    }
  }
  if (options.InvoiceGroup) {
    // Grouped on the document number, so each invoice starts with the column heads.
    TReportArea& gh = doc->AddArea(u"GH1", crGroupHeader, field(T, number.c_str()));
    TReportSection& s = doc->AddSection(gh, u"GroupHeaderSection1", 300);
    TLayout l(*doc, s);
    l.Text(u"Código", margin, 40, true);
    // Tickets have no price column, so their columns sit closer together; the heads share the left
    // edges of the detail fields below.
    l.Text(u"Descripción", ticket ? 1000 : 1800, 40, true);
    l.Text(u"Cant.", ticket ? W - 1900 : W - 4200, 40, true);
    if (!ticket) l.Text(u"Precio", W - 2900, 40, true);
    l.Text(u"Importe", W - 1300, 40, true);
  }
  {
    TReportArea& d = doc->AddArea(u"D", crDetail);
    TReportSection& s = doc->AddSection(d, u"DetailSection1", 260);
    TLayout l(*doc, s);
    l.Field(field(lines, u"CODARTICULO"), margin, 20, ticket ? 860 : 1600);
    // The description fills the gap up to the quantity column. With W = 11520 it runs 1800..7220,
    // before quantity at 7320. On a ticket it runs 1000..2320, before 2420. CanGrow lets long text
    // take more lines.
    l.Field(field(lines, u"DESCRIPCION"), ticket ? 1000 : 1800, 20, ticket ? W - 3000 : W - 6100).CanGrow = true;
    l.Field(field(lines, u"CANTIDAD"), ticket ? W - 1900 : W - 4200, 20, 560, crRightAlign);
    if (!ticket) l.Field(field(lines, u"PRECIO"), W - 2900, 20, 1000, crRightAlign);
    l.Field(u"{@fImporteLinea}", W - 1300, 20, 1180, crRightAlign);
  }
  if (options.InvoiceGroup) {
    // The totals close each invoice; a second footer closes each article
    // code and is no invoice group.
    TReportArea& gfLine = doc->AddArea(u"GF2", crGroupFooter, field(lines, u"CODARTICULO"));
    // The article-code footer comes before GF1, and its one section has height 0 and is
    // suppressed, so it prints nothing.
    doc->AddSection(gfLine, u"GroupFooterSection2", 0).Suppress = true;
    // Grouped on the same field as GH1, so the totals close each invoice.
    TReportArea& gf = doc->AddArea(u"GF1", crGroupFooter, field(T, number.c_str()));
    TReportSection& s = doc->AddSection(gf, u"GroupFooterSection1", 1000);
    TLayout l(*doc, s);
    // Ticket labels start at the margin; page invoices put them under the quantity column at W −
    // 4200.
    const std::int32_t labelLeft = ticket ? margin : W - 4200;
    l.Text(u"Base imponible:", labelLeft, 40);
    l.Field(field(T, u"BASEIMPONIBLE"), W - 1500, 40, 1380, crRightAlign);
    l.Text(u"Cuota IVA:", labelLeft, 300);
    l.Field(field(T, u"CUOTAIVA"), W - 1500, 300, 1380, crRightAlign);
    l.Text(u"TOTAL:", labelLeft, 600, true, ticket ? 10 : 12);
    l.Field(field(T, u"TOTAL"), W - 1500, 600, 1380, crRightAlign).Font.Bold = true;
  }
  {
    TReportArea& pf = doc->AddArea(u"PF", crPageFooter);
    TReportSection& s = doc->AddSection(pf, u"PageFooterSection1", 400);
    TLayout l(*doc, s);
    l.Field(u"{@fPagina}", margin, 80, W - 2 * margin, crHorCenterAlign);
    // Tickets keep the page footer area but suppress its section.
    if (ticket) s.Suppress = true;
  }
  {
    TReportArea& rf = doc->AddArea(u"RF", crReportFooter);
    TReportSection& s = doc->AddSection(rf, u"ReportFooterSection1", 500);
    TLayout l(*doc, s);
    l.Text(ticket ? u"Gracias por su visita" : u"Inscrita en el Registro Mercantil", margin, 100, false, 7);
  }
  return doc;
}

void WriteInvoiceReport(const std::filesystem::path& path, const UnicodeString& kind, const TOptions& options) {
  const auto doc = MakeInvoiceReport(kind, options);
  UnicodeString error;
  // A failed save throws EFCreateError with the error text Save gave.
  if (FAILED(ReportDocumentFile::Save(*doc, path, &error))) throw EFCreateError(error);
}

std::filesystem::path WriteSampleSet(const std::filesystem::path& folder, int copies, const std::string& listName) {
  std::filesystem::create_directories(folder);
  std::string list;
  // Copies below 1 still write one set. Each copy writes every kind, and copy 1 comes first.
  for (int n = 1; n <= std::max(copies, 1); ++n) {
    for (const UnicodeString& kind : Kinds()) {
      std::string name = UnicodeToUtf8(kind);
      // The suffix is added only for copies > 1: copies 3 gives FACTURA_0001.rpt to
      // FACTURA_0003.rpt.
      if (copies > 1) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%04d", n);
        name += suffix;
      }
      // Made absolute so each list line holds a full path.
      const std::filesystem::path path = std::filesystem::absolute(folder / (name + ".rpt"));
      WriteInvoiceReport(path, kind);
      // A list line is "KIND;path" plus CR LF, for example FACTURA;<full path>.rpt; the kind is
      // written without the copy suffix.
      list += UnicodeToUtf8(kind) + ";" + path.string() + "\r\n";
    }
  }
  const std::filesystem::path listPath = folder / listName;
  // Binary mode keeps the CR LF exactly as built.
  std::ofstream out(listPath, std::ios::binary | std::ios::trunc);
  // The host writes the list in its ANSI code page. A path the code page
  // cannot hold goes as UTF-8 behind a byte-order mark, which the list's
  // reader takes as such, rather than with "?" in its place.
  const UnicodeString text = Utf8ToUnicode(list);
  const std::string ansi = UnicodeToAnsi(text);
  // The ANSI text is used only if it converts back to the same text, which means no character was
  // lost. Otherwise the BOM goes before the original UTF-8 bytes.
  out << (AnsiToUnicode(ansi) == text ? ansi : "\xEF\xBB\xBF" + list);
  // Flushing surfaces a failed open or write as an exception that names the list path.
  if (!out.flush()) throw EFCreateError(Utf8ToUnicode("Cannot create file \"" + listPath.string() + "\""));
  return listPath;
}

std::string DataSourceDescription() {
  using Json = nlohmann::ordered_json;
  // ordered_json keeps keys in the order they are set, so format and version lead the file.
  Json root;
  root["format"] = "report-datasource";
  root["version"] = 1;
  root["name"] = "TORVANE_CR_DSN";
  root["description"] = "Base de datos de gestión del host (Firebird), tablas de VeriFactu";
  Json fields = Json::array();
  fields.push_back(Json{{"name", "VERIFACTU_GUID"}, {"type", "string"}, {"length", 38}});
  fields.push_back(Json{{"name", "QR"}, {"type", "blob"}});
  fields.push_back(Json{{"name", "PROD"}, {"type", "int16"}});
  root["tables"] = Json::array({Json{{"name", "VERIFACTU"}, {"fields", fields}}});
  // Two-space indentation and a closing newline.
  return root.dump(2) + "\n";
}

void WriteDataSource(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // The file name matches the DSN in the reports' connection string.
  const std::filesystem::path path = folder / "TORVANE_CR_DSN.json";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << DataSourceDescription();
  if (!out.flush()) throw EFCreateError(Utf8ToUnicode("Cannot create file \"" + path.string() + "\""));
}

// The folder is the SAMPLE_DATASOURCE_DIR definition, turned into a path.
std::filesystem::path ProjectDataSourceFolder() { return SAMPLE_DATASOURCE_DIR; }

}  // namespace SampleReports
