// The VeriFactu content of an adapted invoice: the QR block with its legal
// text, and the corrective-invoice line of point-of-sale and simplified
// invoices.

#include "adapter/uAdaptadorVerifactu.h"

namespace {

// Below this width a section counts as narrow, and its texts get smaller.
constexpr std::int32_t kNarrowWidth = 5500;
// Side of the square QR object: in a section 8000 wide it goes at left (8000 - 1800) / 2 = 3100,
// top 350.
constexpr std::int32_t kQrSide = 1800;
constexpr OLE_COLOR kRed = 255;

// Formula shown under the QR: the legal text alone when {VERIFACTU.PROD} is above zero, otherwise
// followed by a line break and the test environment note.
const String kLegalFormula =
    u"stringvar VFtexto;\n"
    u"VFtexto := 'Factura verificable en la sede electrónica de la AEAT';\n"
    u"if {VERIFACTU.PROD}>0 then VFtexto else VFtexto+ChrW(10)+'(Entorno de pruebas)'";

// When the series is marked 'S', these formulas give a text with the corrected series and number,
// each formatted with its digit mask; otherwise they give an empty text.
const String kCorrectiveTpvFormula =
    u"\tif {SERIE.RECTIFICATIVA}='S'\n"
    u"then \"Rectifica fra: \"+ CStr ({FACTURA.SERIEFRA_RECTIFICADA_},'0000')+'/'+CStr "
    u"({FACTURA.NUMFRA_RECTIFICADA_}, '0000000')\n"
    u"else \"\"";

const String kCorrectiveSimpliFormula =
    u"\tif {SERIE.RECTIFICATIVA}='S'\n"
    u"then \"Rectifica fra simp: \"+ CStr ({TICKET.SERIE_TICKET_RECT},'0000')+'/'+CStr "
    u"({TICKET.NUMERO_TICKET_RECT}, '0000000')\n"
    u"else \"\"";

// Callers read the width again after adding objects instead of keeping the first value.
std::int32_t SectionWidth(const ISectionPtr& section) {
  std::int32_t width = 0;
  OLECHECK(section->get_Width(&width));
  return width;
}

// The formula collection is reached by walking up from the section to its area, and from the area
// to the report.
IFormulaFieldDefinitionsPtr ReportFormulas(const ISectionPtr& section) {
  IAreaPtr area;
  OLECHECK(section->get_Parent(&area));
  IReportPtr report;
  OLECHECK(area->get_Parent(&report));
  IFormulaFieldDefinitionsPtr formulas;
  OLECHECK(report->get_FormulaFields(&formulas));
  return formulas;
}

// The object's font through the OLE font interface; an object whose font
// does not offer it keeps its font.
void SetFontOf(const IFormattedObjectPtr& object, const String& name, int size) {
  IFontDispPtr fontDisp;
  OLECHECK(object->get_Font(&fontDisp));
  IFontPtr font;
  if (SUCCEEDED(QueryInterface(fontDisp, &font)) && font) TAdaptadorVerifactu::SetReportObjectFont(font, name, size);
}

}  // namespace

// The OLE CY type holds a value scaled by 10000, so a size of 8 is passed as 80000.
void TAdaptadorVerifactu::SetReportObjectFont(const IFontPtr& font, const String& name, int size) {
  font->put_Name(name);
  font->put_Size(CY{static_cast<std::int64_t>(size) * 10000});
}

void TAdaptadorVerifactu::AddQrBlock(const ISectionPtr& section) {
  std::int32_t width = SectionWidth(section);
  IBlobFieldObjectPtr qr;
  OLECHECK(section->AddBlobFieldObject(u"{VERIFACTU.QR}", (width - kQrSide) / 2, 350, &qr));
  qr->put_Height(kQrSide);
  qr->put_Width(kQrSide);

  ITextObjectPtr caption;
  // The caption is added at a fixed place and centred once its own width is known.
  OLECHECK(section->AddTextObject(u"QR tributario:", 100, 100, Variant(), &caption));
  width = SectionWidth(section);
  std::int32_t captionWidth = 0;
  OLECHECK(caption->get_Width(&captionWidth));
  caption->put_Left((width - captionWidth) / 2);

  IFormulaFieldDefinitionPtr formula;
  // Adds the formula fVF_TextoAEAT to the report, then places a field showing it across the full
  // width at top 2200, below the QR.
  OLECHECK(ReportFormulas(section)->Add(u"fVF_TextoAEAT", kLegalFormula, &formula));
  IFieldObjectPtr legal;
  OLECHECK(section->AddFieldObject(u"{@fVF_TextoAEAT}", 0, 2200, &legal));
  legal->put_Width(SectionWidth(section));
  legal->put_HorAlignment(crHorCenterAlign);
  std::int32_t legalHeight = 0;
  OLECHECK(legal->get_Height(&legalHeight));
  // Room for the second line of the test environment's note.
  legal->put_Height(legalHeight * 2);

  // Sections at least 5500 wide keep this layout. In a narrower one, say 5000, the caption spans
  // the whole width, centred, and both texts drop to Arial 8.
  if (SectionWidth(section) >= kNarrowWidth) return;
  caption->put_Width(SectionWidth(section));
  caption->put_HorAlignment(crHorCenterAlign);
  caption->put_Left(0);
  SetFontOf(caption, u"Arial", 8);
  SetFontOf(legal, u"Arial", 8);
}

void TAdaptadorVerifactu::AddCorrectiveInvoiceBlock(const ISectionPtr& section, const String& kind) {
  // The section is hidden by default, and by the condition below whenever the corrected invoice or
  // ticket series is null, so only corrective invoices show it.
  section->put_Suppress(1);
  String formulaText;
  String reasonField;
  if (kind == u"FACTURATPV") {
    formulaText = kCorrectiveTpvFormula;
    reasonField = u"{FACTURA.MOTIVORECT}";
    section->put_ConditionFormula(crSectionAreaSuppressConditionFormulaType,
                                  u"IsNull({FACTURA.SERIEFRA_RECTIFICADA_})");
  } else if (kind == u"FACTURASIMPLI") {
    formulaText = kCorrectiveSimpliFormula;
    reasonField = u"{TICKET.MOTIVORECT}";
    section->put_ConditionFormula(crSectionAreaSuppressConditionFormulaType, u"IsNull({TICKET.SERIE_TICKET_RECT})");
  }

  IFormulaFieldDefinitionPtr formula;
  OLECHECK(ReportFormulas(section)->Add(u"fRectificativa", formulaText, &formula));
  IFieldObjectPtr corrective;
  OLECHECK(section->AddFieldObject(u"{@fRectificativa}", 0, 0, &corrective));
  corrective->put_Width(SectionWidth(section));
  corrective->put_HorAlignment(crHorCenterAlign);
  corrective->put_TextColor(kRed);

  std::int32_t height = 0;
  OLECHECK(corrective->get_Height(&height));
  IFieldObjectPtr reason;
  // The reason field goes 10 below the corrective line and can grow to fit a long text.
  OLECHECK(section->AddFieldObject(reasonField, 0, height + 10, &reason));
  reason->put_CanGrow(1);
  reason->put_Width(SectionWidth(section));
  reason->put_TextColor(kRed);

  // Arial 8 in a section narrower than 5500, Arial 12 otherwise.
  const int size = SectionWidth(section) < kNarrowWidth ? 8 : 12;
  SetFontOf(corrective, u"Arial", size);
  SetFontOf(reason, u"Arial", size);

  // The height is read again after the font change, and the section is sized to the corrective
  // line.
  OLECHECK(corrective->get_Height(&height));
  section->put_Height(height);
}
