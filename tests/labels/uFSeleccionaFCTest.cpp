// The start-cell dialog: the picture of the sheet it builds from the record,
// the cell a click or a double click chooses, the limits of its spin edits
// and the results it gives back.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <algorithm>
#include <set>
#include <string>

#include "labels/PaginaEtiqueta.h"
#include "labels/uFSeleccionaFC.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TJvSpinEdit.h"
#include "platform/ui/TScriptedServices.h"
#include "platform/ui/TdxButton.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// Colour value that a lit cell reports through Color(). LitCells requires every other cell to be
// clWhite, so a cell in any third colour fails the test.
constexpr TColor kLit = 12937777;

// Builds one mouse event at the widget's centre and delivers it with sendEvent, so the widget has
// handled it when Mouse returns. The changing button is always the left one. `buttons` is the
// state held after the event, so a release passes NoButton.
void Mouse(QWidget* widget, QEvent::Type type, Qt::MouseButtons buttons) {
  const QPointF local = QPointF(widget->rect().center());
  QMouseEvent event(type, local, local, QPointF(widget->mapToGlobal(local.toPoint())), Qt::LeftButton,
                    buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// What the user's click and double click deliver to a cell.
void ClickCell(QWidget* cell) {
  // A press followed by a release is the pair a cell treats as one click.
  Mouse(cell, QEvent::MouseButtonPress, Qt::LeftButton);
  Mouse(cell, QEvent::MouseButtonRelease, Qt::NoButton);
}

void DoubleClickCell(QWidget* cell) {
  // Qt delivers a double click as press, release, double click, release. The cell's click handler
  // therefore runs once before the double click arrives, and DoubleClickIsOneClickThenOk counts on
  // that.
  ClickCell(cell);
  Mouse(cell, QEvent::MouseButtonDblClick, Qt::LeftButton);
  Mouse(cell, QEvent::MouseButtonRelease, Qt::NoButton);
}

std::string Name(const QObject* object) {
  return object->objectName().toStdString();
}

class StartCellDialog : public testing::Test {
 protected:
  // Runs before each test, ahead of any widget the test builds.
  void SetUp() override { QtTestApp(); }

  // A record of `rows` by `columns` labels, with a name and a size, so that a
  // change of any of them would show.
  std::unique_ptr<TPaginaEtiqueta> Sheet(int rows, int columns) {
    // Rows and columns drive the sheet picture. The name and label size are checked afterwards
    // against the caller's record to show that the dialog leaves that record unchanged.
    auto page = std::make_unique<TPaginaEtiqueta>();
    page->FFormatName = "Estantes";
    page->SetRows(rows);
    page->SetColumns(columns);
    page->SetLabelWidth(70);
    page->SetLabelHeight(37);
    return page;
  }

  // The lit cells, by name.
  static std::set<std::string> LitCells(const TFSeleccionaFC& dialog) {
    std::set<std::string> lit;
    // Walks every child panel of pnPagina. A panel that is neither lit nor white is reported by
    // name right here. A sheet with no panels gives an empty set.
    for (int i = 0; i < dialog.pnPagina->ComponentCount(); ++i) {
      const TStartCellPanel* cell = dialog.pnPagina->Components(i);
      if (cell->Color() == kLit)
        lit.insert(Name(cell));
      else
        EXPECT_EQ(cell->Color(), colors::clWhite) << Name(cell);
    }
    return lit;
  }

  TScriptedServices services;
};

TEST_F(StartCellDialog, FormAsBuilt) {
  auto page = Sheet(2, 2);
  TFSeleccionaFC dialog(nullptr, page.get());
  EXPECT_EQ(dialog.Caption(), u"Seleccionar Fila y Columna inicial");
  EXPECT_EQ(dialog.ClientWidth(), 294);
  EXPECT_EQ(dialog.ClientHeight(), 448);
  EXPECT_EQ(dialog.Titulo->text().toStdString(), "Fila y Columna inicial");
  EXPECT_EQ(dialog.acAceptar->Caption(), u"Aceptar");
  EXPECT_EQ(dialog.acCancelar->Caption(), u"Cancelar");
  EXPECT_EQ(dialog.acCancelar->Hint(), u"Cerrar...");
  for (TJvSpinEdit* edit : {dialog.EFila, dialog.EColumna}) {
    EXPECT_EQ(edit->width(), 50);
    EXPECT_EQ(edit->MinValue(), 1);
    EXPECT_EQ(edit->MaxValue(), 99);
    EXPECT_EQ(edit->Value(), 1);
    EXPECT_FALSE(edit->EditorEnabled());
  }
  // The dialog keeps the caller's pointer but works on a copy of its own. The copy is a different
  // object that carries the same format name.
  EXPECT_EQ(dialog.FCallerPage, page.get());
  EXPECT_NE(dialog.FPageCopy.get(), page.get());
  EXPECT_EQ(dialog.FPageCopy->FFormatName, page->FFormatName);
  // Built, and lit at row 1, column 1, but nothing chosen yet.
  EXPECT_EQ(dialog.GetStartRow(), 0);
  EXPECT_EQ(dialog.GetStartColumn(), 0);
  EXPECT_EQ(LitCells(dialog), std::set<std::string>{"pnNew001001"});
}

TEST_F(StartCellDialog, SheetPictureFollowsRowsAndColumns) {
  struct Case {
    int rows, columns;
    int cellWidth, cellHeight;
    int sheetWidth, sheetHeight;
  };
  // Each expected cell size is the 210 by 300 sheet divided by the columns and rows and truncated.
  // For example, 7 rows give 300/7 = 42, so the sheet is 7 * 42 = 294 high. 4 columns give 52, so
  // the sheet is 208 wide.
  const Case cases[] = {
      {2, 2, 105, 150, 210, 300}, {8, 3, 70, 37, 210, 296}, {12, 12, 17, 25, 204, 300},
      {1, 5, 42, 300, 210, 300},  {7, 4, 52, 42, 208, 294},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    auto page = Sheet(c.rows, c.columns);
    TFSeleccionaFC dialog(nullptr, page.get());
    // One panel per label, and no others.
    ASSERT_EQ(dialog.pnPagina->ComponentCount(), c.rows * c.columns);
    EXPECT_EQ(dialog.pnPagina->width(), c.sheetWidth);
    EXPECT_EQ(dialog.pnPagina->height(), c.sheetHeight);
    std::set<std::string> names;
    for (int col = 1; col <= c.columns; ++col) {
      for (int row = 1; row <= c.rows; ++row) {
        // Column by column, rows within a column: the order the lighting relies on.
        const TStartCellPanel* cell = dialog.pnPagina->Components((col - 1) * c.rows + (row - 1));
        ASSERT_EQ(dialog.CellPanel(row, col), cell);
        EXPECT_EQ(cell->parentWidget(), dialog.pnPagina);
        // Each cell sits one pixel below the top of its row band. Columns start at x = 0 with no
        // gap.
        EXPECT_EQ(cell->geometry(),
                  QRect((col - 1) * c.cellWidth, (row - 1) * c.cellHeight + 1, c.cellWidth, c.cellHeight));
        names.insert(Name(cell));
      }
    }
    // Every name must be distinct, or FindComponent and LitCells would confuse two cells.
    EXPECT_EQ(names.size(), static_cast<size_t>(c.rows * c.columns));
  }
}

TEST_F(StartCellDialog, CellNamesHintsAndCaptions) {
  auto page = Sheet(12, 12);
  TFSeleccionaFC dialog(nullptr, page.get());
  struct Case {
    int row, column;
    const char* name;
    const char16_t* hint;
    const char16_t* caption;
  };
  // Names and hints pad row and column to three digits. Captions leave them unpadded and start
  // with a space.
  const Case cases[] = {
      {1, 1, "pnNew001001", u"001:001", u" 1 : 1"},
      {1, 11, "pnNew001011", u"001:011", u" 1 : 11"},
      {11, 1, "pnNew011001", u"011:001", u" 11 : 1"},
      {12, 12, "pnNew012012", u"012:012", u" 12 : 12"},
  };
  for (const Case& c : cases) {
    const TStartCellPanel* cell = dialog.CellPanel(c.row, c.column);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Name(cell), c.name);
    EXPECT_EQ(cell->Hint(), c.hint);
    EXPECT_EQ(cell->Caption(), c.caption);
    EXPECT_EQ(cell->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(cell->font().family().toStdString(), "Arial");
    EXPECT_EQ(cell->font().pointSize(), 7);
    // FindComponent must return the same panel as CellPanel for a given name.
    EXPECT_EQ(dialog.FindComponent(AnsiString(c.name).ToUnicode()), cell);
  }
}

TEST_F(StartCellDialog, ClickChoosesTheCellAndLightsItAlone) {
  auto page = Sheet(8, 3);
  TFSeleccionaFC dialog(nullptr, page.get());
  // Shown, so the clicks land on visible widgets the way a user's would.
  dialog.show();
  struct Step {
    int row, column;
  };
  // Later clicks move the choice; a click on another row of the same column too.
  for (const Step& s : {Step{3, 2}, Step{8, 3}, Step{5, 3}, Step{1, 1}}) {
    SCOPED_TRACE(std::to_string(s.row) + ", " + std::to_string(s.column));
    ClickCell(dialog.CellPanel(s.row, s.column));
    EXPECT_EQ(dialog.EFila->Value(), s.row);
    EXPECT_EQ(dialog.EColumna->Value(), s.column);
    EXPECT_EQ(dialog.GetStartRow(), s.row);
    EXPECT_EQ(dialog.GetStartColumn(), s.column);
    // Only the last clicked cell stays lit. The one lit before goes back to white.
    EXPECT_EQ(LitCells(dialog), std::set<std::string>{Name(dialog.CellPanel(s.row, s.column))});
  }
  // A single click chooses a cell but does not close the dialog.
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(StartCellDialog, SpinEditsChooseAndLightTheCell) {
  auto page = Sheet(8, 3);
  TFSeleccionaFC dialog(nullptr, page.get());
  dialog.show();
  // Stepping up from the initial 1 gives row 2.
  dialog.EFila->StepUp();
  EXPECT_EQ(dialog.GetStartRow(), 2);
  // The other spin edit counts as touched too: both results follow.
  EXPECT_EQ(dialog.GetStartColumn(), 1);
  EXPECT_EQ(LitCells(dialog), std::set<std::string>{"pnNew002001"});
  dialog.EColumna->StepUp();
  dialog.EColumna->StepUp();
  EXPECT_EQ(dialog.GetStartColumn(), 3);
  EXPECT_EQ(LitCells(dialog), std::set<std::string>{"pnNew002003"});
}

TEST_F(StartCellDialog, SpinEditsStopAtTheSheetsLimits) {
  struct Case {
    int rows, columns;
  };
  // The 3 x 120 case takes the column limit past the 99 set at design time.
  for (const Case& c : {Case{2, 2}, Case{8, 3}, Case{12, 12}, Case{3, 120}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    auto page = Sheet(c.rows, c.columns);
    TFSeleccionaFC dialog(nullptr, page.get());
    dialog.show();  // the limits come with the showing
    EXPECT_EQ(dialog.EFila->MaxValue(), c.rows);
    EXPECT_EQ(dialog.EColumna->MaxValue(), c.columns);
    // Three steps more than the sheet has, so the edit must stop at its maximum instead of
    // following the count.
    for (int i = 0; i < c.rows + 3; ++i) dialog.EFila->StepUp();
    for (int i = 0; i < c.columns + 3; ++i) dialog.EColumna->StepUp();
    EXPECT_EQ(dialog.GetStartRow(), c.rows);
    EXPECT_EQ(dialog.GetStartColumn(), c.columns);
    // Stepping past a limit still leaves exactly one cell lit.
    EXPECT_EQ(LitCells(dialog).size(), 1u);
    for (int i = 0; i < c.rows + 3; ++i) dialog.EFila->StepDown();
    for (int i = 0; i < c.columns + 3; ++i) dialog.EColumna->StepDown();
    EXPECT_EQ(dialog.GetStartRow(), 1);
    EXPECT_EQ(dialog.GetStartColumn(), 1);
    EXPECT_EQ(LitCells(dialog), std::set<std::string>{"pnNew001001"});
  }
}

TEST_F(StartCellDialog, ModalResultsAndTheCallersRecord) {
  struct Case {
    const char* what;
    std::function<void(TFSeleccionaFC&)> act;
    int result, row, column;
  };
  const Case cases[] = {
      // Accepted untouched: 0 and 0, which the run takes as the first cell.
      {"accept at once", [](TFSeleccionaFC& d) { d.acAceptar->Execute(); }, mrOk, 0, 0},
      {"double click", [](TFSeleccionaFC& d) { DoubleClickCell(d.CellPanel(3, 2)); }, mrOk, 3, 2},
      {"click then cancel",
       [](TFSeleccionaFC& d) {
         ClickCell(d.CellPanel(4, 3));
         d.acCancelar->Execute();
       },
       mrCancel, 4, 3},
      {"close box", [](TFSeleccionaFC& d) { d.close(); }, mrCancel, 0, 0},
      {"Aceptar button", [](TFSeleccionaFC& d) { ClickWidget(d.btAceptar); }, mrOk, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto page = Sheet(8, 3);
    TFSeleccionaFC dialog(nullptr, page.get());
    // Queued, so the action runs inside the event loop that ShowModal starts. Running it before
    // ShowModal would leave no modal loop to end.
    QMetaObject::invokeMethod(
        &dialog, [&] { c.act(dialog); }, Qt::QueuedConnection);
    EXPECT_EQ(dialog.ShowModal(), c.result);
    // Every way of ending, accepted or cancelled, hides the dialog.
    EXPECT_FALSE(dialog.isVisible());
    // Cancel does not clear a choice already made: a click on 4:3 followed by Cancel still gives 4
    // and 3.
    EXPECT_EQ(dialog.GetStartRow(), c.row);
    EXPECT_EQ(dialog.GetStartColumn(), c.column);
    // The caller's record keeps its size, name and label width whatever the dialog did.
    EXPECT_EQ(page->FRows, 8);
    EXPECT_EQ(page->FColumns, 3);
    EXPECT_EQ(page->FFormatName, AnsiString("Estantes"));
    EXPECT_EQ(page->FLabelWidth, 70);
  }
}

TEST_F(StartCellDialog, DoubleClickIsOneClickThenOk) {
  auto page = Sheet(8, 3);
  TFSeleccionaFC dialog(nullptr, page.get());
  int clicks = 0;
  TStartCellPanel* cell = dialog.CellPanel(3, 2);
  // Keeps the dialog's own handler so the counting wrapper can pass each click on to it.
  const auto click = cell->OnClick;
  cell->OnClick = [&](QObject* sender) {
    ++clicks;
    click(sender);
  };
  QMetaObject::invokeMethod(
      &dialog, [&] { DoubleClickCell(cell); }, Qt::QueuedConnection);
  // The double click alone ends the modal loop with mrOk.
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  // The first click of the pair, and the double click's own run of the click.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(LitCells(dialog), std::set<std::string>{"pnNew003002"});
}

TEST_F(StartCellDialog, WithoutARecordTheSheetStaysEmpty) {
  // With no record, a copy is still made. The sheet gets no panels and keeps its full design
  // width.
  TFSeleccionaFC dialog(nullptr, nullptr);
  EXPECT_EQ(dialog.FCallerPage, nullptr);
  ASSERT_NE(dialog.FPageCopy, nullptr);
  EXPECT_EQ(dialog.pnPagina->ComponentCount(), 0);
  EXPECT_EQ(dialog.pnPagina->width(), TFSeleccionaFC::kSheetWidth);
  dialog.show();
  // The spin edits still count without any cells. CellPanel then answers nullptr for the cell that
  // was chosen.
  dialog.EFila->StepUp();
  EXPECT_EQ(dialog.GetStartRow(), 2);
  EXPECT_EQ(dialog.CellPanel(2, 1), nullptr);
}

TEST_F(StartCellDialog, ClicksFromOtherSendersAreIgnored) {
  auto page = Sheet(8, 3);
  TFSeleccionaFC dialog(nullptr, page.get());
  // A sender that is not a cell panel, or a null sender, changes neither the results, the lit cell
  // nor the modal result.
  dialog.CellPanelClick(dialog.EFila);
  dialog.CellPanelClick(nullptr);
  dialog.CellPanelDblClick(dialog.EColumna);
  EXPECT_EQ(dialog.GetStartRow(), 0);
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  EXPECT_EQ(LitCells(dialog), std::set<std::string>{"pnNew001001"});
}

TEST_F(StartCellDialog, TheLitCellIsPaintedInTheLitColour) {
  auto page = Sheet(2, 2);
  TFSeleccionaFC dialog(nullptr, page.get());
  dialog.show();
  ClickCell(dialog.CellPanel(2, 1));
  // Renders the panel into an image, so the test checks actual pixels and not only the colour the
  // panels report.
  const QImage picture = dialog.pnPagina->grab().toImage();
  auto at = [&](int row, int column) {
    const QRect cell = dialog.CellPanel(row, column)->geometry();
    // Inside the bevel and clear of the caption at the top left.
    return picture.pixelColor(cell.right() - 10, cell.bottom() - 10);
  };
  // The colour a lit cell's background paints in, sampled 10 pixels in from its bottom right
  // corner.
  EXPECT_EQ(at(2, 1), QColor(49, 106, 197));
  for (auto [row, column] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 2}})
    EXPECT_EQ(at(row, column), Qt::white);

  // The caption stands out of its cell: light on the lit one, dark on the others.
  auto lightness = [&](int row, int column) {
    const QRect cell = dialog.CellPanel(row, column)->geometry();
    // The starting values are the opposite extremes, so the first pixel scanned replaces both.
    int lightest = 0, darkest = 255;
    // A 38 by 12 pixel patch near the top left of the cell, where the caption is drawn.
    for (int y = cell.top() + 2; y < cell.top() + 14; ++y)
      for (int x = cell.left() + 2; x < cell.left() + 40; ++x) {
        lightest = std::max(lightest, picture.pixelColor(x, y).lightness());
        darkest = std::min(darkest, picture.pixelColor(x, y).lightness());
      }
    return std::pair{lightest, darkest};
  };
  // Some pixel of the lit cell's caption is near white, which its light font colour accounts for.
  EXPECT_GT(lightness(2, 1).first, 200);
  // Some pixel of an unlit cell's caption is dark against its white background.
  EXPECT_LT(lightness(1, 1).second, 80);
  EXPECT_EQ(dialog.CellPanel(2, 1)->FontColor(), colors::clWhite);
  EXPECT_EQ(dialog.CellPanel(1, 1)->FontColor(), colors::clBlack);
}

}  // namespace
