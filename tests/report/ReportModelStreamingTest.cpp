// Label report forms to and from text form files: a form file shaped like the
// label formats reads into the report model, keeps its meaning, and writes
// back equal; a file written by us reads back and writes byte for byte the same.
#include <gtest/gtest.h>

#include <string>

#include "labels/PellucorInit.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/classes/EReadError.h"
#include "platform/classes/TClassInfo.h"
#include "platform/classes/TFormStreamer.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/classes/TStrings.h"
#include "platform/classes/TTextFormParser.h"
#include "platform/data/DataStreaming.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"
#include "platform/data/TIBQuery.h"
#include "platform/report/ReportStreaming.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQRChildBand.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRGroup.h"
#include "platform/report/TQRImage.h"
#include "platform/report/TQRLabel.h"
#include "platform/report/TQRShape.h"
#include "platform/report/TQRSysData.h"
#include "platform/report/TQuickRep.h"
#include "tests/support/FileBytes.h"

namespace {

// A label report form: the report, its band and the handlers a format file
// may name.
class TFEtiquetasPrueba : public TStreamedForm {
 public:
  explicit TFEtiquetasPrueba(TComponent* owner) : TStreamedForm(owner) {}
  const char* ClassName() const override { return "TFEtiquetasPrueba"; }
  void FormCreate(TComponent*) { ++created; }
  void FormDestroy(TComponent*) {}
  void QuickRepBeforePrint(TQuickRep*, bool&) { ++reportPasses; }
  void DetailBandBeforePrint(TQRCustomBand*, bool&) { ++bands; }
  int created = 0;
  int reportPasses = 0;
  int bands = 0;
};

// A form of another program: its handlers are not at hand, so any name is taken.
class TfrmListado : public TStreamedForm {
 public:
  using TStreamedForm::TStreamedForm;
  const char* ClassName() const override { return "TfrmListado"; }
};

// A report of another program that is the root of its own file.
class TqrClientes : public TQuickRep {
 public:
  using TQuickRep::TQuickRep;
  const char* ClassName() const override { return "TqrClientes"; }
};

// The stand-in takes the place of the label report form: its handler table
// and the classes that a label format may hold are the label module's own.
void RegisterForm() {
  TClassBuilder<TfrmListado>("TfrmListado", "TStreamedForm").Creatable().AcceptAnyHandler().Register();
  TClassBuilder<TqrClientes>("TqrClientes", "TQuickRep").Creatable().AcceptAnyHandler().Register();
  RegisterDataStreaming();
  RegisterReportStreaming();
  TClassBuilder<TFEtiquetasPrueba> form("TFEtiquetasPrueba", "TStreamedForm");
  LabelReportFormHandlers(form.Creatable()).Register();
  for (const std::string name : kLabelFormatClasses)
    RegisterClass(name == "TFImpresionEtiquetas" ? "TFEtiquetasPrueba" : name);
}

std::string Fixture(const char* name) {
  return ReadBytes(std::filesystem::path(TEST_SOURCE_DIR) / "fixtures" / name);
}

class ReportModelStreaming : public ::testing::Test {
 protected:
  void SetUp() override { RegisterForm(); }
};

TEST_F(ReportModelStreaming, LabelFormatLoadsWithItsMeaning) {
  TFEtiquetasPrueba form(nullptr);
  TFormStreamer::ReadComponentFromText(Fixture("etiqueta_a4.dfm"), form);

  EXPECT_EQ(form.Tag(), 1);
  EXPECT_EQ(form.ClientWidth(), 788);
  ASSERT_TRUE(form.OnCreate);
  form.DoCreate();
  EXPECT_EQ(form.created, 1);

  auto* rep = dynamic_cast<TQuickRep*>(form.FindComponent(u"QuickRep"));
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(rep->Parent(), &form);
  EXPECT_EQ(rep->ReportTitle(), u"Etiquetas Ma\u00f1ana \u2013 70x37");
  EXPECT_EQ(rep->Hint(), u"37");
  EXPECT_EQ(rep->Units(), MM);
  EXPECT_EQ(rep->Page().PaperSize(), A4);
  EXPECT_EQ(rep->Page().Columns(), 3);
  EXPECT_DOUBLE_EQ(rep->Page().TopMargin(), 10.5);
  EXPECT_DOUBLE_EQ(rep->Page().LeftMargin(), 5.0);
  EXPECT_DOUBLE_EQ(rep->Page().ColumnSpace(), 2.5);
  EXPECT_DOUBLE_EQ(rep->Page().Width(), 210.0);
  EXPECT_DOUBLE_EQ(rep->Page().Length(), 297.0);
  EXPECT_EQ(rep->PrinterSettings().Copies(), 2);
  EXPECT_EQ(rep->Functions().Expression(u"REPORTTITLE"), u"''");
  EXPECT_EQ(rep->DataSet(), form.FindComponent(u"IBQuery1"));

  bool print = true;
  ASSERT_TRUE(rep->BeforePrint);
  rep->BeforePrint(rep, print);
  EXPECT_EQ(form.reportPasses, 1);

  auto* band = dynamic_cast<TQRBand*>(rep->BandOfType(rbDetail));
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->Name(), u"DetailBand");
  EXPECT_EQ(band->Owner(), &form);
  EXPECT_NEAR(band->Size().Height(), 37.0416666, 1e-6);
  EXPECT_NEAR(band->Size().Width(), 65.0875, 1e-9);
  ASSERT_EQ(band->ControlCount(), 6);

  auto* code = dynamic_cast<TQRDBText*>(band->Controls(1));
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->Tag(), 2);
  EXPECT_EQ(code->DataField(), u"CODIGO_");
  EXPECT_EQ(code->Font().Name(), u"EAN-13 Half Height");
  EXPECT_FALSE(code->ParentFont());
  EXPECT_EQ(code->Left(), 8);
  EXPECT_EQ(code->Top(), 40);
  EXPECT_EQ(code->ParentReport(), rep);

  auto* amount = dynamic_cast<TQRDBText*>(band->Controls(2));
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->Alignment(), TAlignment::taRightJustify);
  EXPECT_EQ(amount->Mask(), u"#,##0.00 \u20ac");
  EXPECT_TRUE(amount->Font().HasStyle(fsBold));
  EXPECT_TRUE(amount->Font().HasStyle(fsItalic));

  auto* text = dynamic_cast<TQRLabel*>(band->Controls(3));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Tag(), -1);
  EXPECT_EQ(text->Caption().substr(0, 8), u"Art\u00edculo");
  EXPECT_NE(text->Caption().find(u"sigue aqu\u00ed y termina"), UnicodeString::npos);

  auto* image = dynamic_cast<TQRImage*>(band->Controls(4));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Picture().GraphicClass(), "TBitmap");
  EXPECT_EQ(image->Picture().ImageBytes().substr(0, 2), "BM");

  auto* query = dynamic_cast<TIBQuery*>(form.FindComponent(u"IBQuery1"));
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query->SQL()->Count(), 3);
  EXPECT_EQ(query->SQL()->Strings(2), u"WHERE NOMBRE <> ''");
  EXPECT_EQ(query->DesignLeft(), 24);
  ASSERT_EQ(query->FieldCount(), 2);
  EXPECT_EQ(query->Fields(1)->FieldName(), u"TARIFA1");
  auto* source = dynamic_cast<TDataSource*>(form.FindComponent(u"DataSource1"));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->DataSet(), query);
}

TEST_F(ReportModelStreaming, WritesBackTheSameFile) {
  const std::string original = Fixture("etiqueta_a4.dfm");
  TFEtiquetasPrueba form(nullptr);
  TFormStreamer::ReadComponentFromText(original, form);
  const std::string written = TFormStreamer::WriteComponentToText(form);
  EXPECT_EQ(written, original);

  TFEtiquetasPrueba again(nullptr);
  TFormStreamer::ReadComponentFromText(written, again);
  EXPECT_EQ(TFormStreamer::WriteComponentToText(again), written);
}

TEST_F(ReportModelStreaming, AFormOfALaterClassLibraryKeepsAllItWrote) {
  // The form's scroll bars, icons and events, the report's description,
  // preview and memory settings, the controls' export settings and explicit
  // bounds: read with their meaning where they have one, written back as
  // they were.
  const std::string original = Fixture("listado_qr5.dfm");
  TfrmListado form(nullptr);
  TFormStreamer::ReadComponentFromText(original, form);
  EXPECT_EQ(form.Caption(), u"Listado de art\u00edculos");
  EXPECT_EQ(form.ClientWidth(), 850);
  EXPECT_EQ(form.Font().Name(), u"Tahoma");
  auto* rep = dynamic_cast<TQuickRep*>(form.FindComponent(u"QuickRep1"));
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(rep->ReportTitle(), u"Art\u00edculos");
  EXPECT_DOUBLE_EQ(rep->Page().TopMargin(), 10.0);
  EXPECT_EQ(rep->PreviewInitialState(), wsMaximized);
  EXPECT_EQ(rep->DataSet(), nullptr);  // a form that is not there
  auto* title = dynamic_cast<TQRBand*>(form.FindComponent(u"TitleBand1"));
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->Font().HasStyle(fsBold));
  EXPECT_FALSE(title->ParentFont());
  auto* caption = dynamic_cast<TQRLabel*>(form.FindComponent(u"QRLabel1"));
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->ParentFont());
  EXPECT_EQ(caption->Caption(), u"Art\u00edculos por familia");
  auto* name = dynamic_cast<TQRDBText*>(form.FindComponent(u"QRDBText1"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->DataField(), u"NOMBRE");
  EXPECT_EQ(name->Font().Height(), -11);
  EXPECT_TRUE(name->AutoStretch());
  auto* child = dynamic_cast<TQRChildBand*>(form.FindComponent(u"ChildBand1"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->ParentBand(), form.FindComponent(u"DetailBand1"));

  const std::string written = TFormStreamer::WriteComponentToText(form);
  EXPECT_EQ(written, original);
  TfrmListado again(nullptr);
  TFormStreamer::ReadComponentFromText(written, again);
  EXPECT_EQ(TFormStreamer::WriteComponentToText(again), written);
}

TEST_F(ReportModelStreaming, AnOlderReportIsTheRootOfItsFile) {
  // Whole numbers where the page's values are floats, fifteen digits in the
  // sizes, the group's master written as the root itself.
  TqrClientes report(nullptr);
  TFormStreamer::ReadComponentFromText(Fixture("informe_qr3.dfm"), report);
  EXPECT_EQ(report.ReportTitle(), u"Clientes por provincia");
  EXPECT_DOUBLE_EQ(report.Page().TopMargin(), 12.7);
  EXPECT_DOUBLE_EQ(report.Page().Length(), 297.0);
  auto* group = dynamic_cast<TQRGroup*>(report.FindComponent(u"QRGroup1"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Parent(), &report);
  EXPECT_EQ(group->Master(), &report);
  EXPECT_EQ(group->FooterBand(), report.FindComponent(u"GroupFooterBand1"));
  EXPECT_NEAR(group->Size().Height(), 6.35, 1e-12);
  auto* page = dynamic_cast<TQRSysData*>(report.FindComponent(u"QRSysData1"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Data(), qrsPageNumber);
  EXPECT_EQ(page->Text(), u"P\u00e1gina ");
}

TEST_F(ReportModelStreaming, AFontPropertyGivesAControlItsOwnFont) {
  struct Case {
    const char* what;
    std::vector<std::string> bandLines, fieldLines;
    bool bandParentFont, fieldParentFont;
    std::u16string fieldFont;
  };
  const Case cases[] = {
      {"no font lines", {}, {}, true, true, u"MS Sans Serif"},
      {"a font name without ParentFont",
       {},
       {"Font.Name = 'EAN-13 Half Height'"},
       true,
       false,
       u"EAN-13 Half Height"},
      {"a font height alone", {}, {"Font.Height = -20"}, true, false, u"MS Sans Serif"},
      {"a font, then ParentFont", {}, {"Font.Name = 'Arial'", "ParentFont = True"}, true, true, u"Arial"},
      {"ParentFont alone", {}, {"ParentFont = False"}, true, false, u"MS Sans Serif"},
      {"a band's font style", {"Font.Style = [fsBold]"}, {}, false, true, u"MS Sans Serif"},
      // The point size that every control writes is no font property of its own.
      {"the point size alone", {}, {"FontSize = 12"}, true, true, u"MS Sans Serif"},
  };
  for (const Case& c : cases) {
    std::string text =
        "object F: TFEtiquetasPrueba\n  object QuickRep: TQuickRep\n    object Banda: TQRBand\n";
    for (const std::string& l : c.bandLines) text += "      " + l + "\n";
    text += "      object Campo: TQRDBText\n";
    for (const std::string& l : c.fieldLines) text += "        " + l + "\n";
    text += "      end\n    end\n  end\nend\n";
    TFEtiquetasPrueba form(nullptr);
    TFormStreamer::ReadComponentFromText(text, form);
    auto* band = dynamic_cast<TQRBand*>(form.FindComponent(u"Banda"));
    auto* field = dynamic_cast<TQRDBText*>(form.FindComponent(u"Campo"));
    ASSERT_TRUE(band && field) << c.what;
    EXPECT_EQ(band->ParentFont(), c.bandParentFont) << c.what;
    EXPECT_EQ(field->ParentFont(), c.fieldParentFont) << c.what;
    EXPECT_EQ(field->Font().Name(), c.fieldFont) << c.what;
  }
}

// A report at 120 %: its bands and controls have their pixel bounds at that
// zoom, which the file keeps as it gave them, beside their sizes; what the
// user moves afterwards takes the zoom into account.
const char* const kZoomedReport =
    "object F: TfrmListado\r\n"
    "  Left = 0\r\n"
    "  Top = 0\r\n"
    "  Width = 800\r\n"
    "  Height = 600\r\n"
    "  Caption = 'Zoom'\r\n"
    "  PixelsPerInch = 96\r\n"
    "  TextHeight = 13\r\n"
    "  object QuickRep1: TQuickRep\r\n"
    "    Left = 0\r\n"
    "    Top = 0\r\n"
    "    Width = 953\r\n"
    "    Height = 1347\r\n"
    "    Page.Values = (\r\n"
    "      100.000000000000000000\r\n"
    "      2970.000000000000000000\r\n"
    "      100.000000000000000000\r\n"
    "      2100.000000000000000000\r\n"
    "      100.000000000000000000\r\n"
    "      100.000000000000000000\r\n"
    "      0.000000000000000000)\r\n"
    "    Zoom = 120\r\n"
    "    object Band1: TQRBand\r\n"
    "      Left = 45\r\n"
    "      Top = 45\r\n"
    "      Width = 862\r\n"
    "      Height = 48\r\n"
    "      Size.Values = (\r\n"
    "        105.833333333333300000\r\n"
    "        1899.708333333333000000)\r\n"
    "      BandType = rbTitle\r\n"
    "      object QRLabel1: TQRLabel\r\n"
    "        Left = 10\r\n"
    "        Top = 11\r\n"
    "        Width = 240\r\n"
    "        Height = 29\r\n"
    "        Size.Values = (\r\n"
    "          63.500000000000000000\r\n"
    "          21.166666666666670000\r\n"
    "          21.166666666666670000\r\n"
    "          529.166666666666700000)\r\n"
    "        Caption = 'Zoom'\r\n"
    "        FontSize = 10\r\n"
    "      end\r\n"
    "    end\r\n"
    "  end\r\n"
    "end\r\n";

TEST_F(ReportModelStreaming, AZoomedReportKeepsItsGeometry) {
  TfrmListado form(nullptr);
  TFormStreamer::ReadComponentFromText(kZoomedReport, form);
  auto* band = dynamic_cast<TQRBand*>(form.FindComponent(u"Band1"));
  auto* label = dynamic_cast<TQRLabel*>(form.FindComponent(u"QRLabel1"));
  ASSERT_TRUE(band && label);
  EXPECT_EQ(band->Width(), 862);
  EXPECT_EQ(band->Height(), 48);
  EXPECT_NEAR(band->Size().Height(), 10.583333, 1e-6);
  // Printed from its size: the file's 11 pixels at 120 % are not its 2.1 mm, and stay as read.
  EXPECT_EQ(label->Top(), 11);
  EXPECT_NEAR(label->Size().Top(), 2.116667, 1e-6);
  EXPECT_NEAR(label->Size().Width(), 52.916667, 1e-6);
  // No form size that the file did not give.
  EXPECT_EQ(TFormStreamer::WriteComponentToText(form), kZoomedReport);

  label->SetLeft(60);  // 50 pixels at 100 %
  EXPECT_NEAR(label->Size().Left(), 50 * 25.4 / 96, 1e-9);
  label->Size().SetWidth(25.4);  // one inch: 96 pixels at 100 %
  EXPECT_EQ(label->Width(), 115);
  EXPECT_EQ(label->Left(), 60);
  band->Size().SetHeight(25.4);
  EXPECT_EQ(band->Height(), 115);
  const std::string written = TFormStreamer::WriteComponentToText(form);
  EXPECT_NE(written.find("        Left = 60\r\n        Top = 11\r\n        Width = 115\r\n"),
            std::string::npos)
      << written;
  TfrmListado again(nullptr);
  TFormStreamer::ReadComponentFromText(written, again);
  EXPECT_EQ(TFormStreamer::WriteComponentToText(again), written);
}

// A file may hold any number: sizes beyond any font read without overflow,
// the pixel height held at the ends of an int's range.
TEST_F(ReportModelStreaming, FontSizesBeyondAnyFontReadWithoutOverflow) {
  struct Case {
    const char* line;
    int height, size;
  };
  const Case cases[] = {
      {"FontSize = 87500000", -116666667, 87500000},
      {"FontSize = 2147483647", -2147483647, 1610612735},
      {"FontSize = -2147483648", 2147483647, -1610612735},
      {"Font.Height = -2147483648", -2147483647 - 1, 1610612736},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("object F: TFEtiquetasPrueba\n  object QuickRep: TQuickRep\n") +
                             "    object Campo: TQRDBText\n      " + c.line + "\n    end\n  end\nend\n";
    TFEtiquetasPrueba form(nullptr);
    TFormStreamer::ReadComponentFromText(text, form);
    auto* field = dynamic_cast<TQRDBText*>(form.FindComponent(u"Campo"));
    ASSERT_NE(field, nullptr) << c.line;
    EXPECT_EQ(field->Font().Height(), c.height) << c.line;
    EXPECT_EQ(field->Font().Size(), c.size) << c.line;
  }
}

}  // namespace
