// A user's first bar-code format, in a process that has previewed and printed
// nothing yet: the designer's "..." opens Qt's real font dialog, which offers
// the shipped bar-code fonts in its own list and speaks Spanish; the font
// chosen there, in that list, prints bars that zbarimg reads.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "labels/EtiquetasLIB.h"
#include "labels/uFConfigEtiqueta.h"
#include "labels/uFDetalleEtiqueta.h"
#include "labels/uFImpresionEtiquetas.h"
#include "labels/uFSeleccionaFC.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/TQRDBText.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TQtServices.h"
#include "platform/ui/TdxButton.h"
#include "tests/labels/LabelWindowFixture.h"
#include "tests/support/ExternalPrograms.h"

namespace fs = std::filesystem;

namespace {

// Built once at namespace scope, before any test runs, and shared by every test in this file.
const LabelSandbox sandbox;

// The three bar-code values put in the host table; the printed PDF must give each one back.
const char* const kEans[] = {"8412345000010", "8412345000027", "8412345000034"};

// The statements create the host table and insert one row per value in kEans, with orden 1, 2 and
// 3 and one bundle each.
std::vector<std::string> HostRows() {
  std::vector<std::string> sql = {
      "create table etiquetas (orden integer, c_b_ean varchar(13), numbultos integer)"};
  int n = 0;
  for (const char* ean : kEans)
    sql.push_back("insert into etiquetas values (" + std::to_string(++n) + ", '" + ean + "', 1)");
  return sql;
}

// The scripted answers, but Qt's own font dialog.
class RealFontDialog : public TApplicationServices {
 public:
  explicit RealFontDialog(TScriptedServices& rest) : rest_(rest) {}
  int MessageBox(const TMessageBoxRequest& request) override { return rest_.MessageBox(request); }
  bool FileDialog(TFileDialogRequest& request) override { return rest_.FileDialog(request); }
  bool FontDialog(TFontDialogRequest& request) override { return qt_.FontDialog(request); }
  bool PrinterDialog(TPrinterDialogRequest& request) override { return rest_.PrinterDialog(request); }

 private:
  TScriptedServices& rest_;
  TQtServices qt_;
  // Declared after rest_ and qt_, so it is constructed after both and destroyed before them.
  TServicesScope scope_{*this};
};

// The dialog's lists from left to right: families, styles, sizes.
QList<QListView*> Lists(QFontDialog& dialog) {
  QList<QListView*> lists = dialog.findChildren<QListView*>();
  // findChildren gives no layout order, so the lists are sorted by their x position to get
  // families, styles and sizes from left to right.
  std::sort(lists.begin(), lists.end(), [](QListView* a, QListView* b) { return a->x() < b->x(); });
  return lists;
}

// Chooses `entry` in `list` as a click there does; false when it is not listed.
bool Choose(QListView* list, const QString& entry) {
  // The match is made on the exact display text of each row in the first column.
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    const QModelIndex index = list->model()->index(row, 0);
    if (index.data().toString() == entry) {
      list->setCurrentIndex(index);
      return true;
    }
  }
  return false;
}

QStringList Entries(QListView* list) {
  QStringList entries;
  // A null list gives an empty result instead of being dereferenced.
  for (int row = 0; list && row < list->model()->rowCount(); ++row)
    entries << list->model()->index(row, 0).data().toString();
  return entries;
}

class FirstFormat : public ::testing::Test, public LabelWindowTest {
 protected:
  // The host table and its three rows are created for each test, before any window is built.
  FirstFormat() { db.Execute(HostRows()); }
  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
};

TEST_F(FirstFormat, TheRealFontDialogOffersTheBarCodeFontsAndItsChoicePrintsBars) {
  if (!HaveProgram("pdftoppm") || !HaveProgram("zbarimg"))
    GTEST_SKIP() << "needs poppler-utils and zbar-tools";
  // Nothing of the report engine has run in this process yet.
  EXPECT_FALSE(QFontDatabase::families().contains(QStringLiteral("EAN-13 Half Height")));
  // The PDF folder is emptied so that, after the print, the only file in it comes from this run.
  fs::remove_all(QRPrinters::PdfFolder());
  std::unique_ptr<TFEtiquetasLIB> window =
      MakeWindow(1, u"select c_b_ean, numbultos from etiquetas order by orden");
  window->RefreshFormatList();
  // From here until `real` is destroyed, message, file and printer requests still get the scripted
  // answers, but font requests open Qt's own dialog.
  RealFontDialog real(services);

  QStringList offered;
  QString dialogTitle, okText;
  ThroughTheDialogs(
      window->acEtiquetaNuevo, [](TFConfigEtiqueta& d) { d.ENombre->SetText(u"Primera"); },
      [&](TFDetalleEtiqueta& designer) {
        // Queued before the click, so it runs as soon as the designer's "..." opens the font
        // dialog modally.
        OnNextModal([&](QWidget& modal) {
          auto* fonts = qobject_cast<QFontDialog*>(&modal);
          ASSERT_NE(fonts, nullptr) << modal.metaObject()->className();
          dialogTitle = fonts->windowTitle();
          const QList<QListView*> lists = Lists(*fonts);
          // The dialog must show exactly three lists; the family list is recorded before the
          // choice.
          ASSERT_EQ(lists.size(), 3);
          offered = Entries(lists[0]);
          ASSERT_TRUE(Choose(lists[0], QStringLiteral("EAN-13 Half Height")));
          ASSERT_TRUE(Choose(lists[2], QStringLiteral("28")));
          auto* buttons = fonts->findChild<QDialogButtonBox*>();
          ASSERT_NE(buttons, nullptr);
          okText = buttons->button(QDialogButtonBox::Ok)->text();
          // Clicking OK ends the dialog with the chosen family and size 28.
          buttons->button(QDialogButtonBox::Ok)->click();
        });
        ClickWidget(designer.bFuente);
        EXPECT_EQ(designer.LFuente->Font().Name(), u"EAN-13 Half Height");
        auto* field = designer.pListaCampos->findChild<TDesignerLabel*>(QStringLiteral("LField_C_B_EAN"));
        ASSERT_NE(field, nullptr);
        // The EAN field is dragged from the field list onto the label area, at a point 22 by 42
        // inside it.
        DragMouse(&designer, field, QPoint(2, 2), {designer.pEtiqueta->mapToGlobal(QPoint(22, 42))});
        // Deletions posted during the drag are run now, before the designer closes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      });
  EXPECT_TRUE(offered.contains(QStringLiteral("EAN-13 Half Height"))) << offered.join(", ").toStdString();
  EXPECT_TRUE(offered.contains(QStringLiteral("EAN-13"))) << offered.join(", ").toStdString();
  EXPECT_EQ(dialogTitle, QStringLiteral("Seleccionar un tipo de letra"));
  EXPECT_EQ(okText, QStringLiteral("Aceptar"));
  const auto* bars = dynamic_cast<TQRDBText*>(FImpresionEtiquetas->FindComponent(u"Text_C_B_EAN_x_0"));
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->Font().Name(), u"EAN-13 Half Height");
  EXPECT_EQ(bars->Font().Size(), 28);

  // Printed to the PDF printer from the first cell.
  TPrinterDialogRequest pdf;
  pdf.Printers = QRPrinters::Names();
  // The printer dialog is answered with the PDF printer.
  pdf.PrinterIndex = QRPrinters::kPdfPrinterIndex;
  services.AnswerPrinterDialog(pdf);
  bool busyWhileAsked = true;
  // The question window that opens during printing is accepted with Aceptar, and the hourglass is
  // checked while it is open.
  OnNextModal([&](QWidget&) {
    ASSERT_NE(FSeleccionaFC, nullptr);
    // A question is never asked under the hourglass.
    busyWhileAsked = QApplication::overrideCursor() != nullptr;
    ClickWidget(FSeleccionaFC->btAceptar);
  });
  // Records are cleared just before printing, so PrinterDialogs holds only this print's request.
  services.ClearRecords();
  window->acEtiquetaImprimir->Execute();
  EXPECT_FALSE(busyWhileAsked);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass outlived the print";
  std::vector<fs::path> pdfs;
  for (const auto& entry : fs::directory_iterator(QRPrinters::PdfFolder())) pdfs.push_back(entry.path());
  ASSERT_EQ(pdfs.size(), 1u);
  // The file the printer dialog showed is the file written.
  ASSERT_EQ(services.PrinterDialogs.size(), 1u);
  EXPECT_EQ(services.PrinterDialogs[0].FilePrinterIndex, QRPrinters::kPdfPrinterIndex);
  EXPECT_EQ(services.PrinterDialogs[0].OutputFile, Utf8ToUnicode(pdfs[0].string()));
  // Bar codes are read from page 1 and sorted, since their order on the page is not part of what
  // is checked.
  std::vector<std::string> codes = PdfPageBarcodes(pdfs[0], 1);
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"EAN-13:8412345000010", "EAN-13:8412345000027",
                                             "EAN-13:8412345000034"}));
}

}  // namespace
