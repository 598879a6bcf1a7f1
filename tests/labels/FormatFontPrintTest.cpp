// A format file whose bar-code field names its font without saying
// "ParentFont = False" (as a format written by hand does) prints in that
// font: the label window loads it and prints it to the PDF printer through
// the real print hooks, and the bar codes scan from the PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Informes.h"
#include "labels/EtiquetasLIB.h"
#include "labels/EtiquetasLIBRun.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/TPrinter.h"
#include "tests/labels/LabelWindowFixture.h"
#include "tests/support/ExternalPrograms.h"

namespace fs = std::filesystem;

namespace {

const LabelSandbox sandbox;

// An EAN-13: twelve digits and their check digit.
std::string Ean13(const std::string& digits) {
  int sum = 0;
  for (std::size_t i = 0; i < 12; ++i) sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
  return digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

class FormatFontPrint : public ::testing::Test, public LabelWindowTest {
 protected:
  void SetUp() override {
    fs::remove_all(QRPrinters::PdfFolder());
    Printer()->SetPrinterIndex(QRPrinters::IndexOf(QRPrinters::kPdfPrinterName));
    Catalogue().SetPrinter(AnsiString::FromUnicode(QRPrinters::kPdfPrinterName));
    for (int row = 1; row <= 3; ++row)
      db.Execute("update filas set codigo_ = '" + Code(row) + "' where orden = " + std::to_string(row));
  }

  static std::string Code(int row) { return Ean13("84123456000" + std::to_string(row)); }

  // The bar codes zbarimg finds on the first page of the one PDF printed.
  static std::vector<std::string> ScanPrintedPage() {
    std::vector<fs::path> pdfs;
    for (const auto& entry : fs::directory_iterator(QRPrinters::PdfFolder()))
      if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path());
    if (pdfs.size() != 1) {
      ADD_FAILURE() << pdfs.size() << " PDF files printed";
      return {};
    }
    std::vector<std::string> codes = PdfPageBarcodes(pdfs[0], 1);
    std::sort(codes.begin(), codes.end());
    return codes;
  }
};

TEST_F(FormatFontPrint, AFieldPrintsInTheFontItsFileNames) {
  if (!HaveProgram("pdftoppm") || !HaveProgram("zbarimg"))
    GTEST_SKIP() << "needs poppler-utils and zbar-tools";
  const std::vector<std::string> font = {"Font.Charset = DEFAULT_CHARSET", "Font.Color = clBlack",
                                         "Font.Height = -37", "Font.Name = 'EAN-13 Half Height'",
                                         "Font.Style = []"};
  std::vector<std::string> parentFont = font;
  parentFont.push_back("ParentFont = True");
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> codes;
  };
  const std::vector<std::string> all = {"EAN-13:" + Code(1), "EAN-13:" + Code(2), "EAN-13:" + Code(3)};
  const Case cases[] = {
      {"its font, without ParentFont", font, all},
      // The report's font then prints the bar-code text as letters.
      {"its font, then ParentFont", parentFont, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(QRPrinters::PdfFolder());
    FormatSpec spec = SheetFormat(u"Barras", 1, 70, 37);
    spec.controls = {{"TQRDBText", "Codigo", 2, u"CODIGO_", u"", c.lines}};
    spec.controls[0].height = 105.8;
    spec.controls[0].width = 500;
    AddFormat("Barras", spec);
    auto window = MakeWindow();
    ASSERT_TRUE(window->LoadFormatForPrint(TIniEtiquetas::FormatFileName("Barras"), 1, 1));
    window->FInformes->FPreview = false;
    window->FInformes->FPrinterSetup = false;
    RunLabelReport(*FImpresionEtiquetas, *window->FInformes);
    EXPECT_EQ(ScanPrintedPage(), c.codes);
  }
}

}  // namespace
