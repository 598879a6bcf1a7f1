// The print hooks of the label report form, seen on the pages the report
// engine generates from a loaded format file: bar codes, amounts (with the
// control's own mask, the runner's mask or the default one), and the free
// texts of the blank labels that lead a run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/Informes.h"
#include "common/Uutilidades.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/TPrinter.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRExpr.h"
#include "platform/report/TQuickRep.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/labels/LabelFormFixture.h"

namespace {

const LabelSandbox sandbox;

constexpr const char16_t* kEuro = u"\u20ac";

class LabelPrintHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApp();
    form = std::make_unique<TFImpresionEtiquetas>(nullptr);
  }

  // Writes the format to the labels folder and loads it, bound to the label data.
  void Load(const FormatSpec& spec) {
    WriteTextFile(LabelSandbox::LabelsFolder() / "EtqArt_hooks.dfm", FormatFileText(spec));
    ASSERT_TRUE(form->LoadFormat("EtqArt_hooks.dfm", Printer(), window.data));
    ASSERT_NE(form->QuickRep, nullptr);
  }

  // One pass of the report; the texts of every label, in print order.
  std::vector<std::vector<std::u16string>> Pass(std::size_t perLabel, std::size_t skip = 0) {
    TQRPrinter printer;
    QRLayoutEngine::Generate(*form->QuickRep, printer);
    std::vector<std::vector<std::u16string>> labels;
    for (const QRPage& page : printer.Pages()) {
      auto more = LabelTexts(page, perLabel, labels.empty() ? skip : 0);
      labels.insert(labels.end(), more.begin(), more.end());
    }
    return labels;
  }

  UnicodeString MaskOf(const char16_t* name) {
    TComponent* c = form->FindComponent(name);
    if (auto* db = dynamic_cast<TQRDBText*>(c)) return db->Mask();
    if (auto* ex = dynamic_cast<TQRExpr*>(c)) return ex->Mask();
    return u"(none)";
  }

  LabelWindowStandIn window;
  std::unique_ptr<TFImpresionEtiquetas> form;
  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
};

TEST_F(LabelPrintHooks, ControlsPrintByTheirTag) {
  FormatSpec spec;
  spec.controls = {
      {"TQRDBText", "Importe", 3, u"TARIFA1", u""},  {"TQRDBText", "Codigo", 2, u"CODIGO_", u""},
      {"TQRDBText", "Nombre", 0, u"NOMBRE", u""},    {"TQRExpr", "ImporteExpr", 3, u"TARIFA1 * 2", u""},
      {"TQRExpr", "CodigoExpr", 2, u"CODIGO_", u""}, {"TQRDBText", "NoNumero", 3, u"NOMBRE", u""},
      {"TQRLabel", "Texto", 0, u"Oferta", u""},
  };
  Load(spec);
  struct Case {
    std::u16string nombre;
    std::u16string codigo;
    std::optional<double> tarifa;
    std::vector<std::u16string> expected;
  };
  const std::u16string ean13 = EncodeEANBarcode("5901234123457").ToUnicode();
  const std::u16string ean8 = EncodeEANBarcode("96385074").ToUnicode();
  ASSERT_EQ(ean13.size(), 14u);
  const std::vector<Case> cases = {
      // Decimal comma, thousands point, the euro after a blank.
      {u"Mesa",
       u"5901234123457",
       1234.5,
       {u"1.234,50 " + std::u16string(kEuro), ean13, u"Mesa", u"2.469,00 " + std::u16string(kEuro), ean13,
        u"#error#", u"Oferta"}},
      {u"Silla",
       u"96385074",
       -3,
       {u"-3,00 " + std::u16string(kEuro), ean8, u"Silla", u"-6,00 " + std::u16string(kEuro), ean8,
        u"#error#", u"Oferta"}},
      // Ten digits are no bar code; an empty amount field prints nothing (the
      // expression over it counts the empty value as 0).
      {u"123",
       u"1234567890",
       std::nullopt,
       {u"", u"", u"123", u"0,00 " + std::u16string(kEuro), u"", u"123,00 " + std::u16string(kEuro),
        u"Oferta"}},
  };
  for (const Case& c : cases) window.AddLabel(c.nombre, c.codigo, c.tarifa);

  const auto labels = Pass(spec.controls.size());
  ASSERT_EQ(labels.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(labels[i], cases[i].expected) << "label " << i + 1;
}

TEST_F(LabelPrintHooks, AnAmountControlKeepsItsOwnMaskInEveryPass) {
  FormatSpec spec;
  spec.controls = {
      {"TQRDBText", "Propio", 1, u"TARIFA1", u"0.0 'EUR'"},
      {"TQRExpr", "PropioExpr", 3, u"TARIFA1", u"#,##0.000"},
      {"TQRDBText", "SinMascara", 3, u"TARIFA1", u""},
  };
  Load(spec);
  window.AddLabel(u"a", u"", 1234.5);
  window.AddLabel(u"b", u"", 0.25);
  const std::vector<std::vector<std::u16string>> expected = {
      {u"1234,5 EUR", u"1.234,500", u"1.234,50 " + std::u16string(kEuro)},
      {u"0,3 EUR", u"0,250", u"0,25 " + std::u16string(kEuro)},
  };
  EXPECT_EQ(Pass(3), expected);
  // The hook alone applies the masks: the engine must see none.
  EXPECT_EQ(MaskOf(u"Propio"), u"");
  EXPECT_EQ(MaskOf(u"PropioExpr"), u"");
  EXPECT_EQ(Pass(3), expected);  // a second pass, as a print from the preview
}

TEST_F(LabelPrintHooks, TheRunnersMaskFormatsAmountsWithoutOne) {
  FormatSpec spec;
  spec.controls = {{"TQRDBText", "Tarifa", 1, u"TARIFA1", u""},
                   {"TQRDBText", "Propio", 1, u"TARIFA1", u"0.00"}};
  Load(spec);
  window.AddLabel(u"a", u"", 1234.5);
  window.AddLabel(u"b", u"", -3);
  window.AddLabel(u"c", u"", 0);
  form->QuickRep->PrinterSettings().SetPrinterIndex(QRPrinters::IndexOf(QRPrinters::kPdfPrinterName));

  // The real runner: it gives Tag 1 controls without a mask its own, then
  // prints. The pages are generated once more just before, from its after event.
  std::vector<std::vector<std::u16string>> seen;
  form->FReportJob->FOnAfterRun = [&](TInforme*) { seen = Pass(2); };
  TInformes runner;
  runner.Execute(form->FReportJob.get());

  const std::u16string euro(kEuro);
  const std::vector<std::vector<std::u16string>> expected = {
      {u"1.234,50 " + euro, u"1234,50"}, {u"-3,00 " + euro, u"-3,00"}, {u"0,00 " + euro, u"0,00"}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(MaskOf(u"Tarifa"), u"");

  // A second run of the same format: the runner gives its mask again to the
  // emptied control; the control that had a mask of its own keeps that one.
  seen.clear();
  runner.Execute(form->FReportJob.get());
  EXPECT_EQ(seen, expected);
}

TEST_F(LabelPrintHooks, FreeTextsOfTheBlankLabelsPrintEmpty) {
  struct Case {
    const char* what;
    int blanks;
    bool titleBand;
  };
  const Case cases[] = {{"ten blank records first", 10, false},
                        {"no blank records", 0, false},
                        {"no blank records, a text before the first detail band", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.data->EmptyTable();
    FormatSpec spec;
    spec.bandHeight = 100;  // 29 labels a page
    spec.controls = {{"TQRLabel", "Texto", -1, u"Oferta", u""},
                     {"TQRLabel", "OtroTexto", 5, u"Hoy", u""},
                     {"TQRDBText", "Nombre", 0, u"NOMBRE", u""},
                     {"TQRDBText", "Importe", 3, u"TARIFA1", u""}};
    if (c.titleBand) spec.titleControls = {{"TQRLabel", "Titulo", 0, u"Cabecera", u""}};
    WriteTextFile(LabelSandbox::LabelsFolder() / "EtqArt_blancos.dfm", FormatFileText(spec));
    ASSERT_TRUE(form->LoadFormat("EtqArt_blancos.dfm", Printer(), window.data));
    window.AddBlanks(c.blanks);
    for (int i = 1; i <= 25; ++i) window.AddLabel(std::u16string(u"N").append(1, u'a' + i % 26), u"", i);
    form->FBlankCount = c.blanks;

    for (int pass = 1; pass <= 2; ++pass) {
      TQRPrinter printer;
      QRLayoutEngine::Generate(*form->QuickRep, printer);
      ASSERT_GE(printer.PageCount(), 1);
      if (c.titleBand) {
        ASSERT_FALSE(printer.Page(1).Texts().empty());
        EXPECT_EQ(printer.Page(1).Texts()[0]->Text, u"");
      }
      std::vector<std::vector<std::u16string>> all;
      for (const QRPage& page : printer.Pages()) {
        auto more = LabelTexts(page, 4, all.empty() && c.titleBand ? 1 : 0);
        all.insert(all.end(), more.begin(), more.end());
      }
      ASSERT_EQ(all.size(), static_cast<std::size_t>(c.blanks + 25)) << "pass " << pass;
      for (std::size_t i = 0; i < all.size(); ++i) {
        const bool blank = static_cast<int>(i) < c.blanks;
        EXPECT_EQ(all[i][0], blank ? u"" : u"Oferta") << "label " << i + 1 << ", pass " << pass;
        EXPECT_EQ(all[i][1], blank ? u"" : u"Hoy") << "label " << i + 1 << ", pass " << pass;
        if (blank) {
          EXPECT_EQ(all[i][2], u"");
          EXPECT_EQ(all[i][3], u"");
        }
      }
    }
  }
}

TEST_F(LabelPrintHooks, AReportWithoutItsBeforePrintHandlerPrintsWithoutHooks) {
  FormatSpec spec;
  spec.reportBeforePrint = false;
  spec.controls = {{"TQRDBText", "Importe", 3, u"TARIFA1", u""}, {"TQRDBText", "Codigo", 2, u"CODIGO_", u""}};
  Load(spec);
  window.AddLabel(u"a", u"5901234123457", 1234.5);
  const std::vector<std::vector<std::u16string>> expected = {{u"1234,5", u"5901234123457"}};
  EXPECT_EQ(Pass(2), expected);
}

TEST_F(LabelPrintHooks, TheHooksAreNotWrittenToTheFormatFile) {
  FormatSpec spec;
  spec.controls = {{"TQRDBText", "Importe", 3, u"TARIFA1", u"0.0"},
                   {"TQRLabel", "Texto", -1, u"Oferta", u""}};
  Load(spec);
  window.AddLabel(u"a", u"", 2);
  Pass(2);
  ASSERT_TRUE(form->SaveFormat("EtqArt_tras_imprimir.dfm"));
  std::ifstream in(LabelSandbox::LabelsFolder() / "EtqArt_tras_imprimir.dfm", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("OnPrint"), std::string::npos);
  // The mask the hook took is the format's: saving after a print keeps it.
  EXPECT_NE(text.str().find("Mask = '0.0'"), std::string::npos);
  EXPECT_EQ(MaskOf(u"Importe"), u"");
}

}  // namespace
