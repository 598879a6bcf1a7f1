// The way a user makes and prints a sheet of labels: "&Nueva" in the label
// window on a database the test makes, the geometry dialog (A4, 3 x 8,
// margins 10 and 5), the designer (a bar code in the shipped EAN font and a
// reference in Arial, dragged from the field list), OK; then "&Imprimir"
// from a start cell to the PDF printer. The PDF is read back: every label
// where the sheet's geometry puts it, and the bar codes of the first page
// decoded. The same for a format file made elsewhere, whose bottom margin is
// not its top one.

#include <gtest/gtest.h>

#include <QPointF>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "labels/EtiquetasLIB.h"
#include "labels/uFConfigEtiqueta.h"
#include "labels/uFDetalleEtiqueta.h"
#include "labels/uFImpresionEtiquetas.h"
#include "labels/uFSeleccionaFC.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/TQRDBText.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TJvSpinEdit.h"
#include "platform/ui/TdxButton.h"
#include "tests/labels/LabelWindowFixture.h"
#include "tests/support/ExternalPrograms.h"

namespace fs = std::filesystem;

namespace {

const LabelSandbox sandbox;

constexpr int kLabels = 20;
constexpr double kMmPerPixel = 25.4 / 96;

// A valid EAN-13 for label n: 84 12345 0nnnn and its check digit.
std::string Ean(int n) {
  std::string d = "84123450" + QString::number(n).rightJustified(4, '0').toStdString();
  int sum = 0;
  for (size_t i = 0; i < 12; ++i) sum += (d[i] - '0') * (i % 2 ? 3 : 1);
  return d + char('0' + (10 - sum % 10) % 10);
}

std::u16string Reference(int n) {
  return FromQString(QString("ET%1").arg(n, 2, 10, QChar('0')));
}

// The host's rows, one label each.
std::vector<std::string> HostRows() {
  std::vector<std::string> sql = {
      "create table etiquetas (orden integer, ref varchar(10), c_b_ean varchar(13), numbultos integer)"};
  for (int n = 1; n <= kLabels; ++n)
    sql.push_back("insert into etiquetas values (" + std::to_string(n) + ", '" +
                  QString::fromStdU16String(Reference(n)).toStdString() + "', '" + Ean(n) + "', 1)");
  return sql;
}

const char16_t* kStatement = u"select ref, c_b_ean, numbultos from etiquetas order by orden";

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FormatMadeAndPrinted : public ::testing::Test, public LabelWindowTest {
 protected:
  FormatMadeAndPrinted() { db.Execute(HostRows()); }

  void SetUp() override {
    if (!HaveProgram("pdftotext") || !HaveProgram("pdftoppm") || !HaveProgram("zbarimg"))
      GTEST_SKIP() << "needs poppler-utils and zbar-tools";
    fs::remove_all(QRPrinters::PdfFolder());
    window = MakeWindow(1, kStatement);
    window->RefreshFormatList();
  }

  // The designer: one field of the list dragged onto the label, in the font chosen first.
  static void Place(TFDetalleEtiqueta& designer, const char* field, const char16_t* font, int size, QPoint at,
                    TScriptedServices& services) {
    TFontDialogRequest chosen;
    chosen.Name = font;
    chosen.Size = size;
    services.AnswerFontDialog(chosen);
    ClickWidget(designer.bFuente);
    auto* list = designer.pListaCampos->findChild<TDesignerLabel*>(QStringLiteral("LField_") + field);
    ASSERT_NE(list, nullptr) << field;
    DragMouse(&designer, list, QPoint(2, 2), {designer.pEtiqueta->mapToGlobal(at + QPoint(2, 2))});
    FlushDeletes();
  }

  // "&Nueva": the geometry dialog, the designer inside it, OK.
  void MakeFormat() {
    bool designed = false;
    QTimer::singleShot(0, [&] {
      ASSERT_NE(FConfigEtiqueta, nullptr);
      TFConfigEtiqueta& d = *FConfigEtiqueta;
      ShowActive(&d);
      d.ENombre->SetText(u"Hoja A4");
      // Typed as the user types them; leaving each field re-fits the labels.
      d.EMargenSuperior->setFocus();
      d.EMargenSuperior->SetText(u"10");
      d.EMargenLateral->setFocus();
      d.EMargenLateral->SetText(u"5");
      d.ENumeroVertical->setFocus();
      QTimer::singleShot(0, [&] {
        ASSERT_NE(FDetalleEtiqueta, nullptr);
        TFDetalleEtiqueta& designer = *FDetalleEtiqueta;
        ShowActive(&designer);
        Place(designer, "C_B_EAN", u"EAN-13 Half Height", 28, QPoint(20, 40), services);
        Place(designer, "REF", u"Arial", 10, QPoint(20, 10), services);
        designed = true;
        designer.acAceptar->Execute();
      });
      d.acDetalleEtiqueta->Execute();
      FlushDeletes();
      ShowActive(&d);
      d.acAceptar->Execute();
    });
    window->acEtiquetaNuevo->Execute();
    FlushDeletes();
    ASSERT_TRUE(designed);
    ASSERT_TRUE(services.MessageBoxes.empty());
  }

  // "&Imprimir" from the start cell, to the PDF printer; the PDF it wrote.
  // `cells`: how many cells the start-cell dialog offered.
  fs::path PrintFrom(int row, int column, int* cells = nullptr) {
    TPrinterDialogRequest pdf;
    pdf.Printers = QRPrinters::Names();
    pdf.PrinterIndex = QRPrinters::IndexOf(QRPrinters::kPdfPrinterName);
    services.AnswerPrinterDialog(pdf);
    OnNextModal([row, column, cells](QWidget&) {
      ASSERT_NE(FSeleccionaFC, nullptr);
      if (cells != nullptr) *cells = FSeleccionaFC->pnPagina->ComponentCount();
      ClickWidget(FSeleccionaFC->CellPanel(row, column));
      ClickWidget(FSeleccionaFC->btAceptar);
    });
    window->acEtiquetaImprimir->Execute();
    std::vector<fs::path> pdfs;
    for (const auto& entry : fs::directory_iterator(QRPrinters::PdfFolder())) pdfs.push_back(entry.path());
    return pdfs.size() == 1 ? pdfs[0] : fs::path();
  }

  // Where a sheet puts the labels of a print.
  struct Sheet {
    int rows, columns;      // a page's
    double pitchX, pitchY;  // mm
    double left, top;       // the margins
    int skipped;            // cells left empty before the first label
  };

  // Where the reference stands on a label, in mm.
  static QPointF ReferenceOnTheLabel(const char16_t* name) {
    const auto* reference = dynamic_cast<TQRDBText*>(FImpresionEtiquetas->FindComponent(name));
    EXPECT_NE(reference, nullptr);
    return reference ? QPointF(reference->Left() * kMmPerPixel, reference->Top() * kMmPerPixel) : QPointF();
  }

  // The PDF read back: every label where the sheet puts it (its reference at
  // `reference` on the label), and the bar codes of the first page, printed
  // by the print hook in the shipped bar-code font, decoded.
  static void ExpectLabelsOnTheSheet(const fs::path& pdf, const Sheet& sheet, QPointF reference,
                                     size_t pageCount) {
    ASSERT_FALSE(pdf.empty());
    const std::vector<std::vector<PdfWord>> pages = PdfWords(pdf);
    ASSERT_EQ(pages.size(), pageCount);
    const int perPage = sheet.rows * sheet.columns;
    std::map<std::u16string, std::pair<int, const PdfWord*>> found;
    for (size_t p = 0; p < pages.size(); ++p)
      for (const PdfWord& word : pages[p]) found[word.Text] = {static_cast<int>(p), &word};
    std::vector<std::string> onFirstPage;
    for (int n = 1; n <= kLabels; ++n) {
      SCOPED_TRACE(QString::fromStdU16String(Reference(n)).toStdString());
      const int cell = sheet.skipped + n - 1;
      const int page = cell / perPage, column = cell % perPage / sheet.rows, row = cell % sheet.rows;
      const auto at = found.find(Reference(n));
      ASSERT_NE(at, found.end());
      EXPECT_EQ(at->second.first, page);
      EXPECT_NEAR(at->second.second->Left, sheet.left + column * sheet.pitchX + reference.x(), 0.2);
      EXPECT_NEAR(at->second.second->Top, sheet.top + row * sheet.pitchY + reference.y(), 0.2);
      if (page == 0) onFirstPage.push_back("EAN-13:" + Ean(n));
    }
    std::vector<std::string> codes = PdfPageBarcodes(pdf, 1);
    std::sort(codes.begin(), codes.end());
    std::sort(onFirstPage.begin(), onFirstPage.end());
    EXPECT_EQ(codes, onFirstPage);
  }

  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  std::unique_ptr<TFEtiquetasLIB> window;
};

TEST_F(FormatMadeAndPrinted, EveryLabelLandsWhereTheSheetPutsItAndItsBarCodeReads) {
  MakeFormat();
  ASSERT_EQ(window->RowCount(), 1);
  EXPECT_EQ(window->RowText(0, 1), u"3 x 8");
  EXPECT_EQ(window->RowText(0, 2), u"66,67 mm");
  EXPECT_EQ(window->RowText(0, 3), u"34,63 mm");
  // Where the designer put the reference, as the saved format holds it.
  ASSERT_NE(FImpresionEtiquetas->QuickRep, nullptr);
  const QPointF reference = ReferenceOnTheLabel(u"Text_REF_x_1");

  // Row 2 of column 2 comes after a column of 8 and one label: 9 cells are
  // left empty, and label n takes cell 8 + n of the sheets (24 a page).
  const fs::path pdf = PrintFrom(2, 2);
  ExpectLabelsOnTheSheet(pdf, {8, 3, 200.0 / 3, 277.0 / 8, 5, 10, 9}, reference, 2);
}

TEST_F(FormatMadeAndPrinted, AFormatWhoseBottomMarginIsNotItsTopOneStartsOnTheChosenCell) {
  // Made elsewhere: A4, 3 columns of 34 mm labels, margins 10 at the top, 30
  // at the bottom and 5 at the sides. Its page holds 7 rows (257 / 34), where
  // twice the top margin would count 8.
  FormatSpec spec;
  spec.title = u"Desigual";
  spec.hint = u"34";
  spec.columns = 3;
  spec.top = 100;
  spec.bottom = 300;
  spec.left = spec.right = 50;
  spec.bandHeight = 340;
  spec.bandWidth = 2000.0 / 3;
  spec.controls = {{"TQRDBText", "Referencia", 0, u"REF", u"", {"Font.Name = 'Arial'", "Font.Height = -13"}},
                   {"TQRDBText",
                    "Codigo",
                    2,
                    u"C_B_EAN",
                    u"",
                    {"Font.Height = -37", "Font.Name = 'EAN-13 Half Height'", "Font.Style = []"}}};
  spec.controls[0].width = 120;
  spec.controls[1].height = 105.8;
  spec.controls[1].width = 500;
  AddFormat("Desigual", spec);
  window->RefreshFormatList();
  ASSERT_EQ(window->RowCount(), 1);
  EXPECT_EQ(window->RowText(0, 1), u"3 x 7");
  window->SelectRow(0);

  // Row 1 of column 2 comes after a column of 7: label n takes cell 6 + n of
  // the sheets (21 a page), the first one the top of column 2.
  int cells = 0;
  const fs::path pdf = PrintFrom(1, 2, &cells);
  EXPECT_EQ(cells, 21);
  ExpectLabelsOnTheSheet(pdf, {7, 3, 200.0 / 3, 34, 5, 10, 7}, ReferenceOnTheLabel(u"Referencia"), 2);
}

}  // namespace
