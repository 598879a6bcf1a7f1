// A label format as the label module stores it (a text form file) printed by
// the engine: its geometry gives the cells, its handlers are raised, its
// amount mask formats, and its bar-code field scans back from the PDF.

#include <gtest/gtest.h>

#include <QString>
#include <set>

#include "platform/classes/TClassInfo.h"
#include "platform/classes/TFormStreamer.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/data/DataStreaming.h"
#include "platform/data/TField.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/report/QRLayoutEngine.h"
#include "platform/report/QRPageOutput.h"
#include "platform/report/ReportStreaming.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQuickRep.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/report/support/ReportFixture.h"
#include "tests/report/support/ReportTestApp.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace {

// The stored form names this class. The two counters are raised by the handlers bound in
// RegisterForm and are read after generation.
class TFEtiquetasPrueba : public TStreamedForm {
 public:
  explicit TFEtiquetasPrueba(TComponent* owner) : TStreamedForm(owner) {}
  const char* ClassName() const override { return "TFEtiquetasPrueba"; }
  int reportPasses = 0;
  int bands = 0;
};

void RegisterForm() {
  // The static flag makes registration happen once per process, however many tests call this
  // function.
  static bool done = false;
  if (done) return;
  done = true;
  using F = TFEtiquetasPrueba;
  RegisterDataStreaming();
  RegisterReportStreaming();
  // Handlers are registered by the names the stored form refers to. The two form events do
  // nothing; the report handler counts passes and the detail-band handler counts bands, both
  // through the form instance they are bound to.
  TClassBuilder<F>("TFEtiquetasPrueba", "TStreamedForm")
      .Creatable()
      .Handler<void(TComponent*)>("FormCreate", [](F&) { return [](TComponent*) {}; })
      .Handler<void(TComponent*)>("FormDestroy", [](F&) { return [](TComponent*) {}; })
      .Handler<void(TQuickRep*, bool&)>("QuickRepBeforePrint",
                                        [](F& f) { return [&f](TQuickRep*, bool&) { ++f.reportPasses; }; })
      .Handler<void(TQRCustomBand*, bool&)>("DetailBandBeforePrint",
                                            [](F& f) { return [&f](TQRCustomBand*, bool&) { ++f.bands; }; })
      .Register();
  // Each class the form text names must be registered so the reader can create it.
  for (const char* c : {"TFloatField", "TIBStringField", "TIBQuery", "TDataSource", "TFEtiquetasPrueba",
                        "TQRLabel", "TQRDBText", "TQRShape", "TQRBand", "TQuickRep", "TQRImage"}) {
    RegisterClass(c);
  }
}

std::string Fixture(const char* name) {
  return ReadBytes(std::filesystem::path(TEST_SOURCE_DIR) / "fixtures" / name);
}

// A valid EAN-13 for record n (prefix 84, check digit computed).
std::string Ean(int n) {
  // 8 fixed digits plus n padded to 4 give 12 digits, weighted 1, 3, 1, ... from the first digit.
  // The check digit is (10 - sum % 10) % 10. For n = 1, "841234500001" weighs 8+12+1+6+3+12+5+3 =
  // 50, giving check 0 and the code "8412345000010".
  std::string d = "84123450" + QString::number(n).rightJustified(4, '0').toStdString();
  int sum = 0;
  for (size_t i = 0; i < 12; ++i) sum += (d[i] - '0') * (i % 2 ? 3 : 1);
  return d + char('0' + (10 - sum % 10) % 10);
}

TEST(QRLabelFormat, StoredFormatPrintsItsLabelsAndBarCodes) {
  EnsureReportTestApp();
  QRLayoutEngine::Install();
  RegisterForm();
  // Spanish settings supply the decimal comma and the thousands point that the amount mask's
  // expected "1.001,50 €" needs.
  TFormatSettingsScope spanish(TFormatSettings::Spanish());
  TFEtiquetasPrueba form(nullptr);
  TFormStreamer::ReadComponentFromText(Fixture("etiqueta_a4.dfm"), form);
  auto* report = dynamic_cast<TQuickRep*>(form.FindComponent(u"QuickRep"));
  ASSERT_NE(report, nullptr);

  // The label data set, bound as the report runner binds it.
  TJvMemoryData data(nullptr);
  data.FieldDefs().Add(u"ARTICULO_", TFieldType::ftString, 15);
  data.FieldDefs().Add(u"NOMBRE", TFieldType::ftString, 40);
  data.FieldDefs().Add(u"CODIGO_", TFieldType::ftString, 13);
  data.FieldDefs().Add(u"TARIFA1", TFieldType::ftFloat);
  data.Open();
  for (int n = 1; n <= 30; ++n) {
    data.Append();
    data.FieldByName(u"ARTICULO_")->SetAsString(u"A" + QString::number(n).toStdU16String());
    data.FieldByName(u"CODIGO_")->SetAsString(QString::fromStdString(Ean(n)).toStdU16String());
    // Record n gets 1000 + n + 0.5, so record 1 is 1001.5. This is the value the page-one check
    // finds as "1.001,50 €".
    data.FieldByName(u"TARIFA1")->SetAsFloat(1000 + n + 0.5);
    data.Post();
  }
  report->SetDataSet(&data);
  // Every data text is bound to the in-memory set. Those tagged 2 are the bar-code fields, and
  // their value is replaced by EanFontText's rendering before it prints.
  for (int i = 0; i < form.ComponentCount(); ++i) {
    if (auto* text = dynamic_cast<TQRDBText*>(form.Components(i))) {
      text->SetDataSet(&data);
      if (text->Tag() == 2) {
        text->OnPrint = [](TComponent*, UnicodeString& v) {
          v = EanFontText(QString::fromStdU16String(v).toStdString());
        };
      }
    }
  }

  TQRPrinter printer;
  QRLayoutEngine::Generate(*report, printer);
  EXPECT_EQ(form.reportPasses, 1);
  // One report pass and one detail band for each of the 30 records.
  EXPECT_EQ(form.bands, 30);
  // (297 - 2 x 10.5) / 37.04 gives 7 labels a column, 21 a page.
  ASSERT_EQ(printer.PageCount(), 2);
  const QRTextItem* first = FindText(printer.Page(1), u"A1");
  const QRTextItem* eighth = FindText(printer.Page(1), u"A8");
  const QRTextItem* last = FindText(printer.Page(2), u"A30");
  ASSERT_TRUE(first && eighth && last);
  EXPECT_NEAR(first->Box.Left.Value, 5 + 2.1167, 1e-3);
  EXPECT_NEAR(first->Box.Top.Value, 10.5 + 2.1167, 1e-3);
  // The next column: (210 - 2 x 5 - 2 x 2.5) / 3 = 65 mm a column, 2.5 mm apart.
  EXPECT_NEAR(eighth->Box.Left.Value, first->Box.Left.Value + 65 + 2.5, 1e-3);
  EXPECT_NEAR(eighth->Box.Top.Value, first->Box.Top.Value, 1e-3);
  EXPECT_NE(FindText(printer.Page(1), u"1.001,50 €"), nullptr);

  if (!HaveProgram("pdftoppm") || !HaveProgram("zbarimg"))
    GTEST_SKIP() << "needs poppler-utils and zbar-tools";
  TempDir dir;
  QRPageOutput::WritePdf(printer.Pages(), dir / "labels.pdf");
  // Renders only page one at 300 dpi in grey. -singlefile makes the output exactly "page1.png",
  // with no page-number suffix.
  ASSERT_EQ(RunProgram("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1",
                                    QString::fromStdString((dir / "labels.pdf").string()),
                                    QString::fromStdString((dir / "page1").string())}),
            0);
  const auto codes = ScanImage((dir / "page1.png").string());
  std::set<std::string> want;
  // Page one holds records 1 to 21, so exactly their codes must scan back. Comparing as sets
  // ignores the order zbarimg reports them in.
  for (int n = 1; n <= 21; ++n) want.insert("EAN-13:" + Ean(n));
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()), want);
}

}  // namespace
