// The demo's sample format (tools/pellucorhost/formats) is one that this
// system makes: its fields bear the names the designer gives them, so that
// "&Modificar" -> "Detalle Etiqueta" shows them all, and "Aceptar" twice
// writes back the very file it read; its labels print the same before and
// after, texts in their places and bar codes that scan.
//
// After a change of what the dialogs write, SAMPLE_FORMAT_OUT=<file> makes the
// test write the format as they now write it there, to replace the sample.

#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "labels/EtiquetasLIB.h"
#include "labels/uFConfigEtiqueta.h"
#include "labels/uFDetalleEtiqueta.h"
#include "labels/uFSeleccionaFC.h"
#include "platform/report/QRPrinters.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TdxButton.h"
#include "tests/labels/LabelWindowFixture.h"
#include "tests/support/ExternalPrograms.h"
#include "tests/support/FileBytes.h"
#include "tools/makehostdb/HostDbMaker.h"

namespace fs = std::filesystem;

namespace {

const LabelSandbox sandbox;

// The sample as it is kept in the source tree, found through PROJECT_SOURCE_DIR.
const fs::path kSample = fs::path(std::getenv("PROJECT_SOURCE_DIR")) / "tools" / "pellucorhost" / "formats" /
                         "EtqArt_Articulos 70x37.dfm";

// Six articles whose names cycle through three. Article 1 is priced 1046.6 and the others 2.5 x i.
// Each has a valid EAN-13.
std::vector<HostArticle> Articles() {
  std::vector<HostArticle> articles;
  const char* names[] = {"Jamón ibérico de bellota gran reserva 1 kg", "Café molido natural",
                         "Suflé de queso"};
  for (int i = 1; i <= 6; ++i) {
    // The index is padded to four digits (1 becomes "0001"), giving 12 digits before
    // Ean13CheckDigit appends the thirteenth.
    std::string ean = "84123450" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i);
    ean += static_cast<char>('0' + Ean13CheckDigit(ean));
    articles.push_back(HostArticle{"ART-00000" + std::to_string(i), names[(i - 1) % 3],
                                   "R" + std::to_string(i), i == 1 ? 1046.6 : 2.5 * i, ean});
  }
  return articles;
}

class SampleFormat : public ::testing::Test, public LabelWindowTest {
 protected:
  // Skips without the PDF and bar-code tools. Otherwise it builds a host database of the articles,
  // copies the sample into the labels folder and catalogues it, and opens the window on that
  // database with one label per row.
  void SetUp() override {
    if (!HaveProgram("pdftotext") || !HaveProgram("pdftoppm") || !HaveProgram("zbarimg"))
      GTEST_SKIP() << "needs poppler-utils and zbar-tools";
    MakeArticleDatabase((db.Folder() / "host.fdb").string(), Articles());
    fs::copy_file(kSample, LabelSandbox::LabelsFolder() / kSample.filename(),
                  fs::copy_options::overwrite_existing);
    Catalogue().WriteFormat("Articulos 70x37", "EtqArt_Articulos 70x37.dfm");
    window = std::make_unique<TFEtiquetasLIB>(nullptr, Utf8ToUnicode((db.Folder() / "host.fdb").string()),
                                              Utf8ToUnicode(HostOneLabelPerRowStatement(100)), 0);
    window->RefreshFormatList();
  }

  // "&Imprimir" from the first cell to the PDF printer: the words and the bar codes of page 1.
  std::pair<std::vector<PdfWord>, std::vector<std::string>> Print() {
    // Emptying the PDF folder first means that the one file found afterwards is this print's.
    fs::remove_all(QRPrinters::PdfFolder());
    TPrinterDialogRequest pdf;
    pdf.Printers = QRPrinters::Names();
    pdf.PrinterIndex = QRPrinters::kPdfPrinterIndex;
    services.AnswerPrinterDialog(pdf);
    // Accepts the modal that asks where to start, so the print starts from the first cell.
    OnNextModal([](QWidget&) {
      ASSERT_NE(FSeleccionaFC, nullptr);
      ClickWidget(FSeleccionaFC->btAceptar);
    });
    window->SelectRow(0);
    window->acEtiquetaImprimir->Execute();
    std::vector<fs::path> pdfs;
    for (const auto& entry : fs::directory_iterator(QRPrinters::PdfFolder())) pdfs.push_back(entry.path());
    // No file or more than one gives an empty result, which fails the caller's non-empty check.
    if (pdfs.size() != 1) return {};
    std::vector<std::vector<PdfWord>> pages = PdfWords(pdfs[0]);
    std::vector<std::string> codes = PdfPageBarcodes(pdfs[0], 1);
    // Sorted so the comparisons do not depend on the order the scanner reports codes in.
    std::sort(codes.begin(), codes.end());
    return {pages.empty() ? std::vector<PdfWord>{} : pages[0], codes};
  }

  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  std::unique_ptr<TFEtiquetasLIB> window;
};

TEST_F(SampleFormat, TheDesignerShowsAndKeepsItsFieldsAndItPrintsTheSame) {
  ASSERT_EQ(window->RowCount(), 1);
  EXPECT_EQ(window->RowText(0, 1), u"3 x 8");
  EXPECT_EQ(window->RowText(0, 2), u"70,00 mm");
  EXPECT_EQ(window->RowText(0, 3), u"37,00 mm");
  const auto [wordsBefore, codesBefore] = Print();
  ASSERT_FALSE(wordsBefore.empty());
  std::vector<std::string> expected;
  // zbarimg reports each code with its symbology prefix. All six articles are expected on page 1.
  for (const HostArticle& a : Articles()) expected.push_back("EAN-13:" + a.ean);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(codesBefore, expected);

  std::vector<std::u16string> shown;
  window->SelectRow(0);
  // The configuration dialog is accepted as it is. In the designer, each label's name, position
  // and font are recorded.
  ThroughTheDialogs(
      window->acEtiquetaModificar, [](TFConfigEtiqueta&) {},
      [&](TFDetalleEtiqueta& designer) {
        for (QObject* child : designer.pEtiqueta->children())
          if (auto* label = qobject_cast<TDesignerLabel*>(child))
            shown.push_back(label->Name() + u"@" +
                            Utf8ToUnicode(std::to_string(label->x()) + "," + std::to_string(label->y())) +
                            u" " + label->Font().Name());
      });
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"LField_CODIGO_ARTICULO_x_0@11,8 Arial",
                                                u"LField_I_M_P_TARIFA1_x_1@150,6 Arial",
                                                u"LField_NOMBRE_ARTICULO_x_2@11,30 Arial",
                                                u"LField_C_B_CODIGO_BARRAS_x_3@53,56 EAN-13 Half Height"}));
  const fs::path saved = LabelSandbox::LabelsFolder() / kSample.filename();
  if (const char* out = std::getenv("SAMPLE_FORMAT_OUT"); out != nullptr && *out != '\0')
    fs::copy_file(saved, out, fs::copy_options::overwrite_existing);
  // Accepting the dialogs rewrote the file; it must match the sample byte for byte.
  EXPECT_EQ(ReadBytes(saved), ReadBytes(kSample)) << "the designer wrote the sample otherwise";

  const auto [wordsAfter, codesAfter] = Print();
  EXPECT_EQ(codesAfter, codesBefore);
  // The same words in the same order, each within 0.01 of its earlier position.
  ASSERT_EQ(wordsAfter.size(), wordsBefore.size());
  for (size_t i = 0; i < wordsBefore.size(); ++i) {
    EXPECT_EQ(wordsAfter[i].Text, wordsBefore[i].Text);
    EXPECT_NEAR(wordsAfter[i].Left, wordsBefore[i].Left, 0.01);
    EXPECT_NEAR(wordsAfter[i].Top, wordsBefore[i].Top, 0.01);
  }
}

}  // namespace
