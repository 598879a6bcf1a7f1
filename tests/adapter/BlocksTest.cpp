// The QR block and the corrective-invoice block in sections of several
// widths, against the in-memory report server (whose object sizes are known:
// a text object 100 twips per character, a field 20 per point plus 25 high).

#include <gtest/gtest.h>

#include "support/FakeReportServer.h"
#include "support/RecordingView.h"
#include "adapter/uAdaptadorVerifactu.h"
#include "platform/automation/AutomationStatus.h"

namespace {

// Report font sizes count in ten-thousandths of a point, so Pt(10) is 100000, the unit
// SetReportObjectFont is checked against below.
constexpr std::int64_t Pt(int points) { return points * 10000LL; }

// One report holding a single report-header area with one section of the given width; the adapter
// gets no parameters and no view and is used only for its block methods.
struct Block {
  std::shared_ptr<fake::Report> report = std::make_shared<fake::Report>();
  std::shared_ptr<fake::Section> section;
  TAdaptadorVerifactu work{{}, nullptr};

  explicit Block(std::int32_t width) {
    auto area = report->AddArea(u"EncabezadoInforme", crReportHeader, 0);
    section = area->AddSection(width);
  }
};

// The legal-text formula the QR block registers, compared character for character.
const String kLegal =
    u"stringvar VFtexto;\nVFtexto := 'Factura verificable en la sede electrónica de la AEAT';\n"
    u"if {VERIFACTU.PROD}>0 then VFtexto else VFtexto+ChrW(10)+'(Entorno de pruebas)'";

}  // namespace

TEST(QrBlock, PositionsSizesAndFontsFollowTheSectionWidth) {
  struct Case {
    std::int32_t width;
    std::int32_t qrLeft;
    bool narrow;
  };
  // The QR is 1800 wide and centred: left = (width - 1800) / 2 with integer division, so 10001
  // gives 4100 and 1701 gives -49. Widths under 5500 count as narrow.
  const Case cases[] = {
      {10000, 4100, false}, {10001, 4100, false}, {5500, 1850, false},
      {5499, 1849, true},   {1701, -49, true},    {1800, 0, true},
  };
  // 14 characters at 100 twips each give 1400, so a 10000-wide section puts the caption at (10000
  // - 1400) / 2 = 4300.
  const std::int32_t captionWidth = 14 * fake::kCharWidth;  // "QR tributario:"
  for (const Case& c : cases) {
    Block b(c.width);
    b.work.AddQrBlock(b.section);
    const auto& objects = b.section->Objects;
    ASSERT_EQ(objects.size(), 3u) << c.width;

    const fake::ObjectData& qr = *objects[0];
    EXPECT_EQ(qr.Kind, crBlobFieldObject);
    EXPECT_EQ(qr.Content, u"{VERIFACTU.QR}");
    EXPECT_EQ(qr.Left, c.qrLeft) << c.width;
    EXPECT_EQ(qr.Top, 350);
    EXPECT_EQ(qr.Width, 1800);
    EXPECT_EQ(qr.Height, 1800);

    const fake::ObjectData& caption = *objects[1];
    EXPECT_EQ(caption.Kind, crTextObject);
    EXPECT_EQ(caption.Content, u"QR tributario:");
    EXPECT_EQ(caption.Top, 100);
    const fake::ObjectData& legal = *objects[2];
    EXPECT_EQ(legal.Kind, crFieldObject);
    EXPECT_EQ(legal.Content, u"{@fVF_TextoAEAT}");
    EXPECT_EQ(legal.Left, 0);
    EXPECT_EQ(legal.Top, 2200);
    EXPECT_EQ(legal.Width, c.width);
    EXPECT_EQ(legal.Alignment, crHorCenterAlign);
    // With fields at 20 per point plus 25, a 10-point field is 225 high, so the legal text gets
    // 450.
    EXPECT_EQ(legal.Height, 2 * fake::FieldHeight(Pt(10))) << "twice the height it had";

    // A narrow section gets a caption spanning its full width, centred, and both texts drop to
    // Arial 8; wider sections keep the report's own fonts.
    if (c.narrow) {
      EXPECT_EQ(caption.Left, 0) << c.width;
      EXPECT_EQ(caption.Width, c.width) << c.width;
      EXPECT_EQ(caption.Alignment, crHorCenterAlign) << c.width;
      for (const auto* o : {&caption, &legal}) {
        EXPECT_EQ(o->TheFont->Name, u"Arial") << c.width;
        EXPECT_EQ(o->TheFont->Size.int64, Pt(8)) << c.width;
      }
    } else {
      EXPECT_EQ(caption.Left, (c.width - captionWidth) / 2) << c.width;
      EXPECT_EQ(caption.Width, captionWidth) << c.width;
      EXPECT_EQ(caption.Alignment, crDefaultAlign) << c.width;
      for (const auto* o : {&caption, &legal}) {
        EXPECT_EQ(o->TheFont->Name, u"Times New Roman") << c.width << ": fonts stay as the report gives them";
        EXPECT_EQ(o->TheFont->Size.int64, Pt(10)) << c.width;
      }
    }
    // Adding the block registers exactly one report formula, the legal text that the third object
    // shows.
    ASSERT_EQ(b.report->Formulas.size(), 1u);
    EXPECT_EQ(b.report->Formulas[0].Name, u"fVF_TextoAEAT");
    EXPECT_EQ(b.report->Formulas[0].Text, kLegal);
  }
}

// When the fake's objects offer no font interface, the narrow layout is still applied but the
// fonts are left as they were.
TEST(QrBlock, ANarrowSectionWhoseFontsLackTheOleInterfaceKeepsThem) {
  Block b(4000);
  b.report->ObjectsOfferFont = false;
  b.work.AddQrBlock(b.section);
  const fake::ObjectData& caption = *b.section->Objects[1];
  EXPECT_EQ(caption.Width, 4000) << "the layout still changes";
  EXPECT_EQ(caption.Left, 0);
  for (const auto* o : {b.section->Objects[1], b.section->Objects[2]}) {
    EXPECT_EQ(o->TheFont->Name, u"Times New Roman");
    EXPECT_EQ(o->TheFont->Size.int64, Pt(10));
  }
}

// The field for the legal text is added last, after its formula: failing that one call leaves the
// QR, the caption and the formula in place, and the error carries E_FAIL and the failing method's
// name.
TEST(QrBlock, AFailedAddLeavesTheBlockHalfBuiltWithTheError) {
  Block b(10000);
  b.report->Failing.insert("AddFieldObject");
  try {
    b.work.AddQrBlock(b.section);
    FAIL() << "no error";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode, E_FAIL);
    EXPECT_NE(e.Message.find(u"AddFieldObject"), String::npos);
  }
  EXPECT_EQ(b.section->Objects.size(), 2u) << "the QR and its caption stay";
  EXPECT_EQ(b.report->Formulas.size(), 1u);
}

// Two widths per kind on either side of the 5500 threshold: 8000 and 5500 get 12-point text, 5000
// and 5499 get 8-point.
TEST(CorrectiveBlock, KindsGiveTheirFormulaConditionReasonAndFontSize) {
  struct Case {
    const char16_t* kind;
    std::int32_t width;
    const char16_t* formula;
    const char16_t* condition;
    const char16_t* reason;
    int points;
  };
  const String tpv =
      u"\tif {SERIE.RECTIFICATIVA}='S'\nthen \"Rectifica fra: \"+ CStr ({FACTURA.SERIEFRA_RECTIFICADA_},'0000')"
      u"+'/'+CStr ({FACTURA.NUMFRA_RECTIFICADA_}, '0000000')\nelse \"\"";
  const String simpli =
      u"\tif {SERIE.RECTIFICATIVA}='S'\nthen \"Rectifica fra simp: \"+ CStr ({TICKET.SERIE_TICKET_RECT},'0000')"
      u"+'/'+CStr ({TICKET.NUMERO_TICKET_RECT}, '0000000')\nelse \"\"";
  const Case cases[] = {
      {u"FACTURATPV", 8000, tpv.c_str(), u"IsNull({FACTURA.SERIEFRA_RECTIFICADA_})", u"{FACTURA.MOTIVORECT}", 12},
      {u"FACTURATPV", 5000, tpv.c_str(), u"IsNull({FACTURA.SERIEFRA_RECTIFICADA_})", u"{FACTURA.MOTIVORECT}", 8},
      {u"FACTURASIMPLI", 5500, simpli.c_str(), u"IsNull({TICKET.SERIE_TICKET_RECT})", u"{TICKET.MOTIVORECT}", 12},
      {u"FACTURASIMPLI", 5499, simpli.c_str(), u"IsNull({TICKET.SERIE_TICKET_RECT})", u"{TICKET.MOTIVORECT}", 8},
  };
  for (const Case& c : cases) {
    const std::string name = U8(c.kind) + " " + std::to_string(c.width);
    Block b(c.width);
    b.work.AddCorrectiveInvoiceBlock(b.section, c.kind);
    EXPECT_TRUE(b.section->Suppress) << name;
    // The section is suppressed by a condition that holds when the kind's corrected-series field
    // is null.
    EXPECT_EQ(b.section->Formulas[0], c.condition) << name;
    ASSERT_EQ(b.report->Formulas.size(), 1u) << name;
    EXPECT_EQ(b.report->Formulas[0].Name, u"fRectificativa") << name;
    EXPECT_EQ(b.report->Formulas[0].Text, c.formula) << name;

    ASSERT_EQ(b.section->Objects.size(), 2u) << name;
    const fake::ObjectData& line = *b.section->Objects[0];
    EXPECT_EQ(line.Content, u"{@fRectificativa}") << name;
    EXPECT_EQ(line.Left, 0);
    EXPECT_EQ(line.Top, 0);
    EXPECT_EQ(line.Width, c.width) << name;
    EXPECT_EQ(line.Alignment, crHorCenterAlign) << name;
    EXPECT_EQ(line.Color, 255u) << name;

    const fake::ObjectData& reason = *b.section->Objects[1];
    EXPECT_EQ(reason.Content, c.reason) << name;
    EXPECT_EQ(reason.Left, 0);
    // The reason sits below the line as laid out with 10-point text: 20 × 10 + 25 = 225, plus a
    // 10-twip gap, gives 235 whatever font the line gets afterwards.
    EXPECT_EQ(reason.Top, fake::FieldHeight(Pt(10)) + 10) << name << ": under the line as it was before the font";
    EXPECT_TRUE(reason.CanGrow) << name;
    EXPECT_EQ(reason.Width, c.width) << name;
    EXPECT_EQ(reason.Color, 255u) << name;
    EXPECT_EQ(reason.Alignment, crDefaultAlign) << name;

    for (const auto* o : {&line, &reason}) {
      EXPECT_EQ(o->TheFont->Name, u"Arial") << name;
      EXPECT_EQ(o->TheFont->Size.int64, Pt(c.points)) << name;
    }
    // The section takes the line's height in its final font: 12 points give 20 × 12 + 25 = 265, 8
    // points give 185.
    EXPECT_EQ(b.section->Height, fake::FieldHeight(Pt(c.points))) << name << ": the line's height after the font";
  }
}

// Sizes are stored as points times 10000, and a second call replaces both the name and the size.
TEST(SetReportObjectFont, SetsNameAndSizeInTenThousandthsOfAPoint) {
  auto font = std::make_shared<fake::Font>();
  TAdaptadorVerifactu::SetReportObjectFont(font, u"Arial", 8);
  EXPECT_EQ(font->Name, u"Arial");
  EXPECT_EQ(font->Size.int64, 80000);
  TAdaptadorVerifactu::SetReportObjectFont(font, u"Tahoma", 12);
  EXPECT_EQ(font->Name, u"Tahoma");
  EXPECT_EQ(font->Size.int64, 120000);
}
