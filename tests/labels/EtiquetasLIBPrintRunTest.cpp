// The label print run on a real database: blank records for the start cell,
// the print and preview actions, the start-cell and printer dialogs, a
// format that cannot be loaded, and what a preview in progress keeps safe.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "common/Informes.h"
#include "common/uVistaPrevia.h"
#include "labels/EtiquetasLIB.h"
#include "labels/EtiquetasLIBRun.h"
#include "labels/uFImpresionEtiquetas.h"
#include "labels/uFSeleccionaFC.h"
#include "platform/data/TField.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/TPrinter.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/TAction.h"
#include "tests/labels/LabelWindowFixture.h"

namespace fs = std::filesystem;

namespace {

const LabelSandbox sandbox;

int PdfIndex() {
  return QRPrinters::IndexOf(QRPrinters::kPdfPrinterName);
}

int PdfCount() {
  const fs::path dir = QRPrinters::PdfFolder();
  if (!fs::exists(dir)) return 0;
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir)) count += entry.path().extension() == ".pdf";
  return count;
}

TPrinterDialogRequest PdfChoice() {
  TPrinterDialogRequest choice;
  choice.Printers = QRPrinters::Names();
  choice.PrinterIndex = PdfIndex();
  return choice;
}

class PrintRun : public ::testing::Test, public LabelWindowTest {
 protected:
  void SetUp() override {
    fs::remove_all(QRPrinters::PdfFolder());
    Printer()->SetPrinterIndex(PdfIndex());
    // 3 columns of 8 labels of 37 mm on A4; 1 column of 8; a label taller than the page.
    AddFormat("Hoja", SheetFormat(u"Hoja", 3, 70, 37));
    AddFormat("Tira", SheetFormat(u"Tira", 1, 70, 37));
    AddFormat("Enorme", SheetFormat(u"Enorme", 3, 70, 400));
    Catalogue().SetPrinter(AnsiString::FromUnicode(QRPrinters::kPdfPrinterName));
    window = MakeWindow();
    window->RefreshFormatList();
  }

  // The format's file loaded from a start cell, then run to the PDF printer without a dialog.
  void RunFrom(const std::string& format, int row, int column) {
    ASSERT_TRUE(
        window->LoadFormatForPrint(TIniEtiquetas::FormatFileName(AnsiString(format.c_str())), row, column));
    window->FInformes->FPreview = false;
    window->FInformes->FPrinterSetup = false;
    RunLabelReport(*FImpresionEtiquetas, *window->FInformes);
  }

  // The names of the label data set's records, in order ("" for a blank one).
  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> names;
    TJvMemoryData* data = window->Memdata;
    for (data->First(); !data->Eof(); data->Next()) names.push_back(data->FieldByName(u"NOMBRE")->AsString());
    return names;
  }

  void Select(const char16_t* name) {
    for (int i = 0; i < window->RowCount(); ++i)
      if (window->RowText(i, 0) == name) window->SelectRow(i);
    ASSERT_EQ(window->SelectedCaption().ToUnicode(), name);
  }

  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  std::unique_ptr<TFEtiquetasLIB> window;
};

const std::u16string kFirst = u"Art\u00edculo 1";

TEST_F(PrintRun, BlankRecordsPutTheFirstLabelOnTheStartCell) {
  struct Case {
    const char* format;
    int row;
    int column;
    int blanks;
  };
  const Case cases[] = {
      {"Hoja", 1, 1, 0},
      {"Hoja", 3, 1, 2},
      // The engine fills a column before the next: a column of 8, then row 3.
      {"Hoja", 3, 2, 10},
      {"Hoja", 8, 3, 23},
      {"Desigual", 1, 2, 7},
      // No label fits a column: the start row alone counts.
      {"Enorme", 3, 2, 2},
      // What the start-cell dialog gives when accepted untouched.
      {"Hoja", 0, 0, 0},
  };
  // A bottom margin unlike the top one: 7 labels a column, where twice the
  // top margin would count 8.
  FormatSpec uneven = SheetFormat(u"Desigual", 3, 70, 34);
  uneven.top = 100;
  uneven.bottom = 300;
  AddFormat("Desigual", uneven);
  int pdfs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.row) + "," + std::to_string(c.column));
    RunFrom(c.format, c.row, c.column);
    EXPECT_EQ(FImpresionEtiquetas->FBlankCount, c.blanks);
    const auto names = Names();
    ASSERT_EQ(names.size(), static_cast<size_t>(3 + c.blanks));
    for (int i = 0; i < c.blanks; ++i) EXPECT_EQ(names[i], u"");
    EXPECT_EQ(names[c.blanks], kFirst);
    EXPECT_EQ(FImpresionEtiquetas->FReportJob, nullptr);
    EXPECT_EQ(PdfCount(), ++pdfs);
  }
}

TEST_F(PrintRun, NextRunFirstTakesAwayTheBlanksOfTheLastOne) {
  const auto before = Names();
  RunFrom("Hoja", 3, 2);
  EXPECT_EQ(Names().size(), before.size() + 10);
  RunFrom("Hoja", 1, 1);
  EXPECT_EQ(FImpresionEtiquetas->FBlankCount, 0);
  EXPECT_EQ(Names(), before);
}

TEST_F(PrintRun, WithoutAReportJobNothingRuns) {
  FImpresionEtiquetas->ReleaseReportJob();
  FImpresionEtiquetas->FBlankCount = 0;
  RunLabelReport(*FImpresionEtiquetas, *window->FInformes);
  EXPECT_EQ(Names().size(), 3u);
  EXPECT_EQ(PdfCount(), 0);
}

TEST_F(PrintRun, PrintPassesThroughThePrinterDialogAndStoresThePrinter) {
  struct Case {
    const char* what;
    const char16_t* format;
    bool sheetDialog;     // the start-cell dialog is shown
    bool acceptSheet;     // and accepted
    bool confirmPrinter;  // the printer dialog's answer
    int printerDialogs;
    int pdfs;
  };
  const Case cases[] = {
      {"one column: no start cell asked", u"Tira", false, false, true, 1, 1},
      {"printer dialog cancelled", u"Tira", false, false, false, 1, 0},
      {"start cell accepted", u"Hoja", true, true, true, 1, 1},
      {"start cell cancelled", u"Hoja", true, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(QRPrinters::PdfFolder());
    services.ClearRecords();
    Catalogue().SetPrinter("");
    Select(c.format);
    if (c.printerDialogs > 0)
      services.AnswerPrinterDialog(c.confirmPrinter ? std::optional(PdfChoice()) : std::nullopt);
    std::string sheetDialog;
    if (c.sheetDialog)
      OnNextModal([&](QWidget& dialog) {
        sheetDialog = dialog.metaObject()->className();
        // The library-wide reference names the dialog while it is shown.
        EXPECT_EQ(FSeleccionaFC, &dialog);
        if (c.acceptSheet) qobject_cast<QDialog*>(&dialog)->accept();
      });
    window->acEtiquetaImprimir->Execute();
    EXPECT_EQ(sheetDialog, c.sheetDialog ? "TFSeleccionaFC" : "");
    EXPECT_EQ(FSeleccionaFC, nullptr);
    EXPECT_EQ(static_cast<int>(services.PrinterDialogs.size()), c.printerDialogs);
    EXPECT_EQ(PdfCount(), c.pdfs);
    // Stored after every run, a cancelled one too.
    EXPECT_EQ(Catalogue().GetPrinter().ToUnicode(), QRPrinters::kPdfPrinterName);
    EXPECT_EQ(FImpresionEtiquetas->FReportJob, nullptr);
    EXPECT_TRUE(services.MessageBoxes.empty());
  }
}

TEST_F(PrintRun, PrinterChosenInTheDialogBecomesTheSessionsPrinter) {
  const int pdf = PdfIndex();
  if (QRPrinters::Names().size() < 2) GTEST_SKIP() << "this machine has no printer besides the PDF one";
  window->FPrinter->SetPrinterIndex(pdf + 1);
  Select(u"Tira");
  services.AnswerPrinterDialog(PdfChoice());
  window->acEtiquetaImprimir->Execute();
  EXPECT_EQ(window->FPrinter->PrinterIndex(), pdf);
  EXPECT_EQ(Catalogue().GetPrinter().ToUnicode(), QRPrinters::kPdfPrinterName);
  EXPECT_EQ(PdfCount(), 1);
}

TEST_F(PrintRun, FormatThatCannotBeLoadedIsNotRun) {
  struct Case {
    const char* what;
    const char* file;
  };
  const std::string elsewhere = (LabelSandbox::LabelsFolder().parent_path() / "NoEsta.dfm").string();
  const Case cases[] = {
      {"missing file", "EtqArt_NoEsta.dfm"},
      {"a missing file elsewhere", elsewhere.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services.ClearRecords();
    Catalogue().SetPrinter("");
    Catalogue().WriteFormat("Rota", c.file);
    window->RefreshFormatList();
    Select(u"Rota");
    // Its record has the values of a fresh one, a sheet of 3 x 8: the start cell is asked first.
    OnNextModal([](QWidget& dialog) { qobject_cast<QDialog*>(&dialog)->accept(); });
    window->acEtiquetaImprimir->Execute();
    EXPECT_TRUE(services.PrinterDialogs.empty());
    EXPECT_TRUE(services.MessageBoxes.empty());
    EXPECT_EQ(PdfCount(), 0);
    EXPECT_EQ(FImpresionEtiquetas->FReportJob, nullptr);
    EXPECT_EQ(Catalogue().GetPrinter().ToUnicode(), QRPrinters::kPdfPrinterName);
  }
}

TEST_F(PrintRun, AFormatTheCatalogueNamesByItsPathIsListedAndPrinted) {
  // A catalogue written by another installation may name the file with its folder.
  const fs::path file = LabelSandbox::LabelsFolder().parent_path() / "Compartida.dfm";
  WriteTextFile(file, FormatFileText(SheetFormat(u"Compartida", 1, 210, 36.5)));
  Catalogue().WriteFormat("Compartida", AnsiString(file.string()));
  window->RefreshFormatList();
  Select(u"Compartida");
  EXPECT_EQ(window->RowText(window->SelectedRow(), 1), u"1 x 8");
  EXPECT_EQ(window->RowText(window->SelectedRow(), 3), u"36,50 mm");
  services.AnswerPrinterDialog(PdfChoice());
  window->acEtiquetaImprimir->Execute();
  EXPECT_TRUE(services.MessageBoxes.empty());
  EXPECT_EQ(PdfCount(), 1);
}

TEST_F(PrintRun, ErrorOfTheRunIsShownAndTheWindowStaysUsable) {
  // A label height that is no number: its geometry cannot be read.
  FormatSpec broken = SheetFormat(u"Carpeta", 1, 70, 37);
  broken.hint = u"alto";
  AddFormat("Carpeta", broken);
  window->RefreshFormatList();
  ASSERT_EQ(window->RowCount(), 4);
  // Listed with the values of a fresh record, without a word.
  EXPECT_EQ(window->RowText(3, 1), u"3 x 8");
  EXPECT_TRUE(services.MessageBoxes.empty());

  Catalogue().SetPrinter("");
  Select(u"Carpeta");
  EXPECT_FALSE(window->acEtiquetaImprimir->Execute() && services.MessageBoxes.empty());
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Icon, TMsgIcon::Error);
  EXPECT_TRUE(services.PrinterDialogs.empty());
  EXPECT_EQ(PdfCount(), 0);
  // The handler stopped at the error: no printer stored, no run left behind.
  EXPECT_TRUE(Catalogue().GetPrinter().IsEmpty());
  EXPECT_FALSE(window->RunInProgress());
  window->UpdateActions();
  EXPECT_TRUE(window->acEtiquetaImprimir->Enabled());

  services.ClearRecords();
  Select(u"Tira");
  services.AnswerPrinterDialog(PdfChoice());
  window->acEtiquetaImprimir->Execute();
  EXPECT_EQ(PdfCount(), 1);
}

// The preview window of the run, once it is on screen.
QWidget* PreviewWindow() {
  return FVistaPrevia != nullptr && FVistaPrevia->isVisible() ? FVistaPrevia : nullptr;
}

TEST_F(PrintRun, WhileThePreviewIsOpenNothingTouchesTheLabelReportForm) {
  Select(u"Tira");
  bool seen = false;
  int rowsWhileOpen = -1;
  std::function<void()> whileOpen = [&] {
    QWidget* preview = PreviewWindow();
    if (preview == nullptr) {
      QTimer::singleShot(5, qApp, whileOpen);
      return;
    }
    if (!seen) {
      seen = true;
      EXPECT_TRUE(window->RunInProgress());
      for (TAction* a : {window->acEtiquetaNuevo, window->acEtiquetaModificar, window->acEtiquetaImportar,
                         window->acEtiquetaEliminar, window->acEtiquetaImprimir,
                         window->acEtiquetaPrevisualizar, window->acCerrar}) {
        a->Update();
        EXPECT_FALSE(a->Enabled());
      }
      EXPECT_NE(FImpresionEtiquetas->FReportJob, nullptr);
      // None of these may free or reload the report the preview shows.
      window->RefreshFormatList();
      rowsWhileOpen = window->RowCount();
      window->PrintSelectedFormat();
      EXPECT_FALSE(window->close());
      emit window->LVEtiquetas->itemDoubleClicked(window->LVEtiquetas->topLevelItem(0), 0);
      EXPECT_NE(FImpresionEtiquetas->FReportJob, nullptr);
    }
    // The preview refuses to close while its pages are being made.
    preview->close();
    if (preview->isVisible()) QTimer::singleShot(5, qApp, whileOpen);
  };
  QTimer::singleShot(5, qApp, whileOpen);
  window->acEtiquetaPrevisualizar->Execute();
  EXPECT_TRUE(seen);
  EXPECT_EQ(rowsWhileOpen, 3);
  EXPECT_FALSE(window->RunInProgress());
  EXPECT_EQ(FImpresionEtiquetas->FReportJob, nullptr);
  EXPECT_TRUE(services.PrinterDialogs.empty());
  EXPECT_EQ(Catalogue().GetPrinter().ToUnicode(), QRPrinters::kPdfPrinterName);
  window->UpdateActions();
  EXPECT_TRUE(window->acEtiquetaNuevo->Enabled());
  EXPECT_TRUE(window->acEtiquetaPrevisualizar->Enabled());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
