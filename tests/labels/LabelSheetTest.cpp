// A sheet of labels counted the same everywhere: a format stored through the
// label window, then its rows as the page record reads them, as the list
// shows them, as the start-cell dialog draws them, as the print run skips
// them and as the report engine lays them out. Sheets whose rows fill the
// page exactly and re-fitted label heights with endless decimals are the
// ones that lose a row when any of them counts on its own.

#include <gtest/gtest.h>

#include <QString>
#include <cstdio>
#include <memory>
#include <string>

#include "common/Informes.h"
#include "labels/EtiquetasLIBRun.h"
#include "labels/PaginaEtiqueta.h"
#include "labels/TIniEtiquetas.h"
#include "labels/uFConfigEtiqueta.h"
#include "labels/uFImpresionEtiquetas.h"
#include "labels/uFSeleccionaFC.h"
#include "platform/classes/TStringList.h"
#include "platform/report/QRLayoutEngine.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/TPrinter.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRPrinter.h"
#include "platform/report/TQuickRep.h"
#include "platform/ui/TCustomEdit.h"
#include "tests/labels/LabelWindowFixture.h"

namespace {

const LabelSandbox sandbox;

struct Sheet {
  const char* what;
  int pageType;
  double top, side;
  int columns, rows;
  // A label of its own size (0: the labels are re-fitted to the page as the
  // geometry dialog fits them).
  double labelWidth = 0, labelHeight = 0, hPitch = 0;
};

// The record as the geometry dialog leaves it.
void Shape(TPaginaEtiqueta& page, const Sheet& s, const AnsiString& name) {
  page.FFormatName = name;
  page.SetPageType(s.pageType);
  page.SetColumns(s.columns);
  page.SetRows(s.rows);
  RefitPage(page, u"EMargenSuperior", s.top);
  RefitPage(page, u"EMargenLateral", s.side);
  if (s.labelHeight > 0) {
    page.SetLabelHeight(s.labelHeight);
    page.SetLabelWidth(s.labelWidth);
    page.SetHorizontalPitch(s.hPitch);
  }
}

const QRTextItem* FindText(const QRPage& page, const std::u16string& text) {
  for (const QRTextItem* item : page.Texts())
    if (item->Text == text) return item;
  return nullptr;
}

class LabelSheets : public ::testing::Test, public LabelWindowTest {
 protected:
  LabelSheets() {
    // Enough labels to reach the third column of the tallest sheet (the
    // fixture's table has the first three).
    const std::vector<std::string> rows = HostTableStatements(14);
    db.Execute(std::vector<std::string>(rows.begin() + 4, rows.end()));
  }
  void SetUp() override {
    window = MakeWindow();
    window->FPrinter->SetPrinterIndex(QRPrinters::IndexOf(QRPrinters::kPdfPrinterName));
  }

  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  std::unique_ptr<TFEtiquetasLIB> window;
};

TEST_F(LabelSheets, EveryPartOfTheSystemCountsTheSameRows) {
  const Sheet sheets[] = {
      // A new format with its defaults, on each page type.
      {"A4", 0, 0, 0, 3, 8},
      {"A4 landscape", 1, 0, 0, 3, 8},
      {"A5", 2, 0, 0, 3, 8},
      {"A5 landscape", 3, 0, 0, 3, 8},
      {"B5", 4, 0, 0, 3, 8},
      {"a size of its own", 5, 0, 0, 3, 8},
      // Re-fits whose label heights the fields round up: 34.625, 35.875, 277 / 7.
      {"A4, margins 10 and 5", 0, 10, 5, 3, 8},
      {"A4, top margin 5", 0, 5, 0, 3, 8},
      {"A4, 7 rows, top margin 10", 0, 10, 0, 3, 7},
      {"A4, 12 rows, margins 3.3 and 4.4", 0, 3.3, 4.4, 4, 12},
      // Sheets of the trade whose rows fill the page to the hundredth.
      {"A4 of 63.5 x 38.1", 0, 15.15, 7.25, 3, 7, 63.5, 38.1, 66},
      {"A4 of 42.2", 0, 0.8, 0, 3, 7, 70, 42.2, 70},
      {"A5 of 34.7", 2, 0.9, 0, 2, 6, 74, 34.7, 74},
      {"A5 landscape of 21.1", 3, 0.15, 0, 3, 7, 70, 21.1, 70},
      {"B5 of 36.7", 4, 0.05, 0, 2, 7, 91, 36.7, 91},
  };
  int count = 0;
  for (const Sheet& s : sheets) {
    SCOPED_TRACE(s.what);
    const AnsiString name = AnsiString("Hoja") + AnsiString(std::to_string(++count).c_str());
    TPaginaEtiqueta made;
    Shape(made, s, name);
    window->ApplyPageToFormat(made);
    // One field on the label, placed as the designer places it.
    auto* field = new TQRDBText(FImpresionEtiquetas);
    field->SetName(u"Text_NOMBRE_x_0");
    field->SetParent(FImpresionEtiquetas->DetailBand);
    field->SetDataSet(window->FLabelDataSet);
    field->SetDataField(u"NOMBRE");
    const AnsiString file = TIniEtiquetas::FormatFileName(name);
    window->FIniEtiquetas->WriteFormat(name, file);
    ASSERT_TRUE(window->SaveFormatFile(file));

    // The page record.
    const auto page = ReadPageRecord(name, *window->FIniEtiquetas, window->FPrinter, window->FLabelDataSet,
                                     *FImpresionEtiquetas);
    EXPECT_EQ(page->FColumns, s.columns);
    EXPECT_EQ(page->FRows, s.rows);

    // The list.
    window->RefreshFormatList();
    const int row = window->FIniEtiquetas->Formats()->IndexOfName(name.ToUnicode());
    EXPECT_EQ(window->RowText(row, 1), FromQString(QString("%1 x %2").arg(s.columns).arg(s.rows)));

    // The start-cell dialog: a cell for each label of the sheet, and no more.
    {
      TFSeleccionaFC cells(window.get(), page.get());
      EXPECT_EQ(cells.pnPagina->ComponentCount(), s.rows * s.columns);
      const TStartCellPanel* last = cells.CellPanel(s.rows, s.columns);
      EXPECT_TRUE(last != nullptr &&
                  last->objectName() ==
                      QString("pnNew%1%2").arg(s.rows, 3, 10, QChar('0')).arg(s.columns, 3, 10, QChar('0')));
    }

    // The print run from row 1 of column 2 skips one column of blank labels...
    ASSERT_TRUE(window->LoadFormatForPrint(file, 1, 2));
    window->FInformes->FPreview = false;
    window->FInformes->FPrinterSetup = false;
    RunLabelReport(*FImpresionEtiquetas, *window->FInformes);
    EXPECT_EQ(FImpresionEtiquetas->FBlankCount, s.rows);

    // ...and the engine, on the same records, puts the first label at the
    // top of column 2 and the one after a column of them at the top of column 3.
    TQRPrinter pages;
    QRLayoutEngine::Generate(*FImpresionEtiquetas->QuickRep, pages);
    ASSERT_GE(pages.PageCount(), 1);
    const double pitch = page->FHorizontalPitch;
    const struct {
      std::u16string text;
      int column;
    } tops[] = {{u"Art\u00edculo 1", 1}, {u"Art\u00edculo " + FromQString(QString::number(s.rows + 1)), 2}};
    for (const auto& t : tops) {
      if (t.column >= s.columns) continue;
      const QRTextItem* label = FindText(pages.Page(1), t.text);
      EXPECT_NE(label, nullptr);
      if (label == nullptr) continue;
      EXPECT_NEAR(label->Box.Left.Value, page->FSideMargin + t.column * pitch, 1e-6);
      EXPECT_NEAR(label->Box.Top.Value, page->FTopMargin, 1e-6);
    }
  }
}

}  // namespace
