// The label window on a real database: what it builds, what a failed build
// leaves, the list of formats, the default format, deletion, short cuts.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <cfenv>
#include <functional>
#include <string>
#include <vector>

#include "labels/EtiquetasLIB.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/classes/TStringList.h"
#include "platform/data/TDataSet.h"
#include "platform/data/TField.h"
#include "platform/data/TIBDatabase.h"
#include "platform/data/TIBQuery.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/TPrinter.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TdxButton.h"
#include "tests/labels/LabelWindowFixture.h"

namespace {

// Built once at namespace scope, before any test runs, and shared by every test in this file.
const LabelSandbox sandbox;

class LabelWindow : public ::testing::Test, public LabelWindowTest {
 protected:
  // Spanish format settings stay in force for each test's whole life; the geometry texts checked
  // below expect a decimal comma, as in "70,00 mm" and "62,50 mm".
  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
};

// Every non-ASCII expectation, such as "Página" or "¿Desea…", goes through here so it compares
// against the window's UTF-16 strings.
std::u16string U(const char* utf8) {
  return QString::fromUtf8(utf8).toStdU16String();
}

// Whether the list view shows a cell's text whole: the style cuts with "..."
// a text wider than the column less its text margins.
bool ShownWhole(QTreeWidget& list, int row, int column) {
  // The focus frame margin plus one pixel is taken off each side. For a 60-pixel column and a
  // margin of 3, a text shows whole only when it is at most 54 pixels wide.
  const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  const QString text = list.topLevelItem(row)->text(column);
  return QFontMetrics(list.font()).horizontalAdvance(text) <= list.columnWidth(column) - 2 * margin;
}

TEST_F(LabelWindow, BuildsItsFormDataAndActions) {
  auto window = MakeWindow();
  // Building the window sets the global FEtiquetasLIB to it and creates FImpresionEtiquetas owned
  // by its component root; the end of the test checks that both return to null.
  EXPECT_EQ(FEtiquetasLIB, window.get());
  EXPECT_EQ(window->Caption(), u"Etiquetas");
  EXPECT_EQ(window->ClientWidth(), 579);
  EXPECT_EQ(window->ClientHeight(), 318);
  ASSERT_NE(FImpresionEtiquetas, nullptr);
  EXPECT_EQ(FImpresionEtiquetas->Owner(), window->ComponentRoot());
  // The data set the labels print from is the window's own in-memory Memdata.
  EXPECT_EQ(window->FLabelDataSet, window->Memdata);
  EXPECT_EQ(window->FPrinter, Printer());
  // The window uses the shared Printer() and starts it at one copy.
  EXPECT_EQ(window->FPrinter->Copies(), 1);
  EXPECT_TRUE(window->IBDatabase1->Connected());
  EXPECT_FALSE(window->IBDatabase1->LoginPrompt());
  EXPECT_TRUE(window->IBQuery1->Active());
  EXPECT_EQ(window->ComponentRoot()->Name(), u"FEtiquetasLIB");
  EXPECT_EQ(window->ComponentRoot()->FindComponent(u"Memdata"), window->Memdata);

  ASSERT_EQ(window->FPageSizeNames->Count(), 6);
  const char* const pages[] = {"A4 (210 x 297 mm)", "A4 Horizontal (29,7 x 21 cm)",
                               "A5 (148 x 210 mm)", "A5 Horizontal (210 x 148 mm)",
                               "B5 (182 x 257 mm)", "A Medida"};
  // The six page names are compared index by index, so their order is part of what is checked.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(window->FPageSizeNames->Strings(i), U(pages[i]));

  const char* const headings[] = {"Nombre", "Col x Fil", "Ancho", "Alto", "Página"};
  const int widths[] = {100, 55, 60, 60, 120};
  ASSERT_EQ(window->LVEtiquetas->columnCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(window->LVEtiquetas->headerItem()->text(i), QString::fromUtf8(headings[i]));
    EXPECT_EQ(window->LVEtiquetas->columnWidth(i), widths[i]);
  }
  EXPECT_EQ(window->LVEtiquetas->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(window->cbPredeterminado->text(), QStringLiteral("Predeterminado"));

  // Each row pairs an action with its caption, hint, shortcut and the button bound to it. The
  // table's order must follow ActionList1's, since entry i is compared with Actions(i).
  struct ActionCase {
    TAction* action;
    const char* caption;
    const char* hint;
    TShortCut shortCut;
    TdxButton* button;
  };
  // Modify and import both carry Ctrl+M; ShortCutsGoToTheFirstActionThatCarriesThem checks which
  // one the key reaches.
  const ActionCase actions[] = {
      {window->acCerrar, "Cerrar", "Cerrar...", ShortCut(VK_F1 + 3, {ssCtrl}), window->btCerrar},
      {window->acEtiquetaEliminar, "&Eliminar", "Eliminar formato de etiqueta seleccionado...",
       ShortCut(VK_DELETE), window->btEliminar},
      {window->acEtiquetaNuevo, "&Nueva", "Crear nuevo formato de etiqueta...", ShortCut('N', {ssCtrl}),
       window->btNuevo},
      {window->acEtiquetaImprimir, "&Imprimir", "Imprimir etiquetas usando el formato seleccionado...",
       ShortCut('I', {ssCtrl}), window->btImprimir},
      {window->acEtiquetaPrevisualizar, "&Vista Previa",
       "Previsualizar etiquetas usando el formato seleccionado...", ShortCut('V', {ssCtrl}),
       window->btPrevisualizar},
      {window->acEtiquetaModificar, "&Modificar", "Modificar el formato de etiquetas seleccionado...",
       ShortCut('M', {ssCtrl}), window->btModificar},
      {window->acEtiquetaImportar, "I&mportar", "Importar formato de etiqueta...", ShortCut('M', {ssCtrl}),
       window->btImportar},
  };
  ASSERT_EQ(window->ActionList1->ActionCount(), 7);
  for (int i = 0; i < 7; ++i) {
    const ActionCase& c = actions[i];
    // The caption tags each failure with the action it belongs to.
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(window->ActionList1->Actions(i), c.action);
    EXPECT_EQ(c.action->Caption(), U(c.caption));
    EXPECT_EQ(c.action->Hint(), U(c.hint));
    EXPECT_EQ(c.action->GetShortCut(), c.shortCut);
    EXPECT_EQ(c.button->Action(), c.action);
  }
  // Top to bottom: modify, new, import, delete, preview, print, then close at the bottom.
  const TdxButton* order[] = {window->btModificar, window->btNuevo,         window->btImportar,
                              window->btEliminar,  window->btPrevisualizar, window->btImprimir,
                              window->btCerrar};
  // Each button must sit strictly lower than the one before it in `order`.
  for (int i = 1; i < 7; ++i) EXPECT_LT(order[i - 1]->y(), order[i]->y());

  // Destroying the window must clear both globals it set.
  window.reset();
  EXPECT_EQ(FEtiquetasLIB, nullptr);
  EXPECT_EQ(FImpresionEtiquetas, nullptr);
}

TEST_F(LabelWindow, ModeChoosesTheFill) {
  // The host table lacks the article columns: only the generic fill gets through.
  struct Case {
    int mode;
    bool generic;
  };
  // The window is kept only in the generic case. In the other modes the throwing build must leave
  // neither global set.
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.mode);
    if (c.generic) {
      auto window = MakeWindow(c.mode);
      // The generic fill copies the fixture's three host rows and gives Memdata a NOMBRE field.
      EXPECT_EQ(window->Memdata->RecordCount(), 3);
      EXPECT_NE(window->Memdata->FindField(u"NOMBRE"), nullptr);
    } else {
      EXPECT_THROW(MakeWindow(c.mode), Exception);
      EXPECT_EQ(FEtiquetasLIB, nullptr);
      EXPECT_EQ(FImpresionEtiquetas, nullptr);
    }
  }
}

TEST_F(LabelWindow, FailedBuildsLeaveNothingBehind) {
  struct Case {
    const char* what;
    bool badDatabase;
    const char16_t* sql;
  };
  const Case cases[] = {
      {"database that cannot be opened", true, kHostSelect},
      {"statement the database refuses", false, u"select * from no_such_table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The mode is set upward before each failed build, so the check after the throw shows that the
    // failing constructor left the caller's mode as it was. It goes back to nearest at the end of
    // each case.
    std::fesetround(FE_UPWARD);
    // One case names a file under a folder that does not exist; the other uses the fixture's real
    // database with a query on a missing table.
    const UnicodeString name = c.badDatabase ? UnicodeString(u"/no/such/folder/host.fdb") : db.DatabaseName();
    // Both failures come out as EDatabaseError from the constructor itself.
    EXPECT_THROW(TFEtiquetasLIB(nullptr, name, c.sql, 1), EDatabaseError);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    EXPECT_EQ(FEtiquetasLIB, nullptr);
    EXPECT_EQ(FImpresionEtiquetas, nullptr);
    std::fesetround(FE_TONEAREST);
  }
}

TEST_F(LabelWindow, RoundsToNearestForItsLifeAndPutsTheHostsModeBack) {
  // Starting from toward-zero makes both the window's switch to nearest and its restore visible.
  std::fesetround(FE_TOWARDZERO);
  auto window = MakeWindow();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  // The mode found at build time is kept in FSavedRoundMode; the test pins its stored value.
  EXPECT_EQ(window->FSavedRoundMode, 3);
  window.reset();
  EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
  // Later tests start again from the default rounding.
  std::fesetround(FE_TONEAREST);
}

TEST_F(LabelWindow, SelectsTheCataloguePrinterByNameWhateverItsCase) {
  const std::vector<UnicodeString> printers = QRPrinters::Names();
  struct Case {
    const char* stored;
    int index;
  };
  // The first stored name must reach the PDF printer even though its letter case differs; an
  // unknown name and an empty name both give index -1.
  const Case cases[] = {
      {"pdf (PELLUCOR)", QRPrinters::IndexOf(QRPrinters::kPdfPrinterName)},
      {"no such printer", -1},
      {"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The index is reset to 0 before each case, so a -1 can only come from the window's lookup.
    Printer()->SetPrinterIndex(0);
    // The printer is stored before MakeWindow, so the window chooses it while being built.
    Catalogue().SetPrinter(AnsiString(c.stored));
    auto window = MakeWindow();
    EXPECT_EQ(window->FPrinter->PrinterIndex(), c.index);
  }
}

TEST_F(LabelWindow, ListsTheCatalogueWithEachFormatsGeometry) {
  AddFormat("Estantería", SheetFormat(u"Estantería", 3, 70, 37));
  // "Perdido" is a catalogue entry whose format file was never written. Its row shows 3 x 8, zero
  // width and height, and A4.
  Catalogue().WriteFormat("Perdido", "EtqArt_Perdido.dfm");
  // This sheet has 4 columns of 50 by 62.5 mm, turned to landscape A5; its row must show "4 x 2",
  // "62,50 mm" and the horizontal A5 name.
  FormatSpec wide = SheetFormat(u"Ancha", 4, 50, 62.5);
  wide.paper = "A5";
  wide.orientation = "poLandscape";
  wide.length = 1480;
  wide.width = 2100;
  wide.left = wide.right = 50;
  AddFormat("Ancha", wide);
  auto window = MakeWindow();
  window->RefreshFormatList();
  struct Row {
    const char* name;
    const char* grid;
    const char* width;
    const char* height;
    const char* page;
  };
  const Row rows[] = {
      {"Estantería", "3 x 8", "70,00 mm", "37,00 mm", "A4 (210 x 297 mm)"},
      {"Perdido", "3 x 8", "0,00 mm", "0,00 mm", "A4 (210 x 297 mm)"},
      {"Ancha", "4 x 2", "50,00 mm", "62,50 mm", "A5 Horizontal (210 x 148 mm)"},
  };
  ASSERT_EQ(window->RowCount(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].name);
    const char* const texts[] = {rows[i].name, rows[i].grid, rows[i].width, rows[i].height, rows[i].page};
    for (int column = 0; column < 5; ++column) EXPECT_EQ(window->RowText(i, column), U(texts[column]));
    // The columns of the geometry are as wide as their texts need.
    for (int column = 1; column <= 3; ++column)
      EXPECT_TRUE(ShownWhole(*window->LVEtiquetas, i, column)) << texts[column] << " is cut";
  }
  // With no default format in the catalogue, the refresh selects no row.
  EXPECT_EQ(window->SelectedRow(), -1);
}

// How many times `call` opens the catalogue file, as the kernel saw it.
int CatalogueReadsDuring(const std::function<void()>& call) {
  const std::filesystem::path ini = LabelSandbox::LabelsFolder() / "etiquetas.ini";
  // Non-blocking, so the drain loop below ends once the queue is empty instead of waiting for more
  // events.
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  EXPECT_GE(fd, 0);
  // Closes too: the kernel merges an event into an unread one just like it.
  EXPECT_GE(::inotify_add_watch(fd, ini.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
  call();
  int opens = 0;
  // Aligned so the start of the buffer can be read as an inotify_event.
  alignas(inotify_event) char events[4096];
  // Reads until read returns nothing more. With IN_NONBLOCK an empty queue gives -1, which also
  // ends the loop.
  for (ssize_t n = 0; (n = ::read(fd, events, sizeof events)) > 0;) {
    for (const char* p = events; p < events + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      if (event->mask & IN_OPEN) ++opens;
      // Each event is followed by a name of `len` bytes, so the next event starts after both.
      p += sizeof(inotify_event) + event->len;
    }
  }
  ::close(fd);
  return opens;
}

TEST_F(LabelWindow, ARefreshReadsTheCatalogueAsOftenWhateverTheNumberOfFormats) {
  // Reading it again for each row made a refresh cost the square of the number of formats.
  std::vector<int> reads;
  // One format and forty formats must cost the same number of catalogue opens.
  for (const int formats : {1, 40}) {
    // The catalogue is removed so each round holds only the formats it adds.
    std::filesystem::remove(LabelSandbox::LabelsFolder() / "etiquetas.ini");
    for (int i = 0; i < formats; ++i) {
      const std::string name = "Formato " + std::to_string(i);
      AddFormat(name, SheetFormat(U(name.c_str()), 3, 70, 37));
    }
    Catalogue().SetDefaultFormat("Formato 0");
    auto window = MakeWindow();
    // Only the refresh is measured; building the window happens outside the watch.
    reads.push_back(CatalogueReadsDuring([&] { window->RefreshFormatList(); }));
    ASSERT_EQ(window->RowCount(), formats);
    EXPECT_EQ(window->SelectedRow(), 0);
    // The last row still gets its geometry, so the fewer reads still serve every row.
    EXPECT_EQ(window->RowText(formats - 1, 1), u"3 x 8");
  }
  // A refresh must read the catalogue at least once, and no more often for forty formats than for
  // one.
  EXPECT_GT(reads[0], 0);
  EXPECT_EQ(reads[1], reads[0]);
}

TEST_F(LabelWindow, EmptyCatalogueLeavesOnlyTheActionsThatNeedNoRow) {
  auto window = MakeWindow();
  window->RefreshFormatList();
  // The enabled states come from UpdateActions run after the empty refresh.
  window->UpdateActions();
  EXPECT_EQ(window->RowCount(), 0);
  for (TAction* a : {window->acEtiquetaEliminar, window->acEtiquetaImprimir, window->acEtiquetaPrevisualizar,
                     window->acEtiquetaModificar})
    EXPECT_FALSE(a->Enabled());
  for (TAction* a : {window->acEtiquetaNuevo, window->acEtiquetaImportar, window->acCerrar})
    EXPECT_TRUE(a->Enabled());
}

TEST_F(LabelWindow, DefaultFormatIsSelectedAndFollowsTheCheckBox) {
  AddFormat("Uno", SheetFormat(u"Uno", 1, 50, 20));
  AddFormat("Dos", SheetFormat(u"Dos", 1, 50, 20));
  Catalogue().SetDefaultFormat("Dos");
  auto window = MakeWindow();
  window->RefreshFormatList();
  // "Dos" was added second, so being the default puts the selection on row 1.
  EXPECT_EQ(window->SelectedRow(), 1);
  EXPECT_TRUE(window->cbPredeterminado->isChecked());
  EXPECT_TRUE(window->acEtiquetaEliminar->Enabled());

  // Moving the selection away unticks the box and keeps the default.
  window->SelectRow(0);
  EXPECT_FALSE(window->cbPredeterminado->isChecked());
  EXPECT_EQ(Catalogue().GetDefaultFormat(), AnsiString("Dos"));
  // Ticking makes the selected format the default; unticking clears it.
  window->cbPredeterminado->setChecked(true);
  EXPECT_EQ(Catalogue().GetDefaultFormat(), AnsiString("Uno"));
  window->SelectRow(1);
  // Row 1 is no longer the default, so selecting it leaves the box unticked and the default on
  // "Uno".
  EXPECT_FALSE(window->cbPredeterminado->isChecked());
  EXPECT_EQ(Catalogue().GetDefaultFormat(), AnsiString("Uno"));
  window->SelectRow(0);
  EXPECT_TRUE(window->cbPredeterminado->isChecked());
  window->cbPredeterminado->setChecked(false);
  // Unticking on the default row empties the stored default.
  EXPECT_EQ(Catalogue().GetDefaultFormat(), AnsiString(""));

  // A default that differs in letter case only selects nothing.
  Catalogue().SetDefaultFormat("dos");
  window->RefreshFormatList();
  EXPECT_EQ(window->SelectedRow(), -1);
  EXPECT_FALSE(window->cbPredeterminado->isChecked());
  // The mismatched default stays stored as it was written.
  EXPECT_EQ(Catalogue().GetDefaultFormat(), AnsiString("dos"));
}

TEST_F(LabelWindow, ShowingTheWindowFillsTheList) {
  AddFormat("Uno", SheetFormat(u"Uno", 1, 50, 20));
  auto window = MakeWindow();
  // Building the window alone leaves the list empty; show() is what fills it.
  EXPECT_EQ(window->RowCount(), 0);
  window->show();
  EXPECT_EQ(window->RowCount(), 1);
  window->hide();
}

TEST_F(LabelWindow, DeletingAsksAndKeepsTheFileAndTheDefault) {
  AddFormat("Uno", SheetFormat(u"Uno", 1, 50, 20));
  AddFormat("Dos", SheetFormat(u"Dos", 1, 50, 20));
  Catalogue().SetDefaultFormat("Dos");
  auto window = MakeWindow();
  window->RefreshFormatList();
  ASSERT_EQ(window->SelectedRow(), 1);

  // The queued No answer makes this first Execute a refusal.
  services.AnswerMessageBox(mrNo);
  window->acEtiquetaEliminar->Execute();
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  const TMessageBoxRequest& asked = services.MessageBoxes[0];
  EXPECT_EQ(asked.Text, U("¿Desea eliminar la etiqueta seleccionada?"));
  EXPECT_EQ(asked.Caption, U("Confirmación"));
  // Yes and No are offered, with No as the default button.
  EXPECT_EQ(asked.Buttons, (std::vector<int>{mrYes, mrNo}));
  EXPECT_EQ(asked.Icon, TMsgIcon::Question);
  EXPECT_EQ(asked.DefaultButton, mrNo);
  EXPECT_EQ(window->RowCount(), 2);

  services.AnswerMessageBox(mrYes);
  window->acEtiquetaEliminar->Execute();
  ASSERT_EQ(window->RowCount(), 1);
  EXPECT_EQ(window->RowText(0, 0), u"Uno");
  // After the deletion no row is selected, even though "Uno" is left.
  EXPECT_EQ(window->SelectedRow(), -1);
  EXPECT_EQ(Catalogue().Formats()->IndexOfName(AnsiString("Dos")), -1);
  // Deletion removes only the catalogue entry. The format's file stays on disk, and the default
  // still names the deleted format.
  EXPECT_TRUE(std::filesystem::exists(LabelSandbox::LabelsFolder() / "EtqArt_Dos.dfm"));
  EXPECT_EQ(Catalogue().GetDefaultFormat(), AnsiString("Dos"));
}

TEST_F(LabelWindow, ShortCutsGoToTheFirstActionThatCarriesThem) {
  AddFormat("Uno", SheetFormat(u"Uno", 1, 50, 20));
  auto window = MakeWindow();
  // The window is shown and active, and the list has focus, so the sent keys travel the window's
  // normal shortcut path.
  ShowActive(window.get());
  window->LVEtiquetas->setFocus();
  struct Case {
    const char* what;
    int row;
    WORD key;
    TShiftState shift;
    std::vector<std::string> opened;
    int messageBoxes;
    int printerDialogs;
  };
  // Each case picks a row or none (-1), sends one key, and lists the modal windows, message boxes
  // and printer dialogs it must cause.
  const Case cases[] = {
      {"Ctrl+M with a row: the modification", 0, 'M', {ssCtrl}, {"TFConfigEtiqueta"}, 0, 0},
      {"Ctrl+M without a row: nothing, never the import", -1, 'M', {ssCtrl}, {}, 0, 0},
      {"Ctrl+N: a new format", -1, 'N', {ssCtrl}, {"TFConfigEtiqueta"}, 0, 0},
      {"Del without a row: nothing", -1, VK_DELETE, {}, {}, 0, 0},
      {"Del with a row: the deletion asks first", 0, VK_DELETE, {}, {}, 1, 0},
      {"Ctrl+I with a row: the print run's printer dialog", 0, 'I', {ssCtrl}, {}, 0, 1},
      {"Ctrl+I without a row: nothing", -1, 'I', {ssCtrl}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Records are cleared for each case, so the counts belong to its key alone.
    services.ClearRecords();
    window->SelectRow(c.row);
    // ModalsOpenedBy returns the class names of the modal windows opened during the call.
    const auto opened = ModalsOpenedBy([&] { SendKey(window->LVEtiquetas, c.key, c.shift); });
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(static_cast<int>(services.MessageBoxes.size()), c.messageBoxes);
    EXPECT_EQ(static_cast<int>(services.PrinterDialogs.size()), c.printerDialogs);
  }
  // The deletion was answered with its default button, No.
  EXPECT_EQ(window->RowCount(), 1);
  window->hide();
}

TEST_F(LabelWindow, CloseEndsTheModalCallWithCancel) {
  auto window = MakeWindow();
  struct Case {
    const char* what;
    std::function<void(TFEtiquetasLIB&)> close;
  };
  // Three ways of closing: the action, its Ctrl+F4 shortcut, and the window's own close.
  const Case cases[] = {
      {"Cerrar", [](TFEtiquetasLIB& w) { w.acCerrar->Execute(); }},
      {"Ctrl+F4", [](TFEtiquetasLIB& w) { SendKey(w.LVEtiquetas, VK_F1 + 3, {ssCtrl}); }},
      {"the close box", [](TFEtiquetasLIB& w) { w.close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The close runs from inside the modal loop as soon as ShowModal opens the window.
    OnNextModal([&](QWidget&) { c.close(*window); });
    // The same window is shown modally again in each case, so after each close it must end with
    // mrCancel, free-on-close set, and hidden.
    EXPECT_EQ(window->ShowModal(), mrCancel);
    EXPECT_TRUE(window->FreeOnClose());
    EXPECT_FALSE(window->isVisible());
  }
}

TEST_F(LabelWindow, DoubleClickWithoutARowDoesNothing) {
  AddFormat("Uno", SheetFormat(u"Uno", 1, 50, 20));
  auto window = MakeWindow();
  window->RefreshFormatList();
  // The row is deselected, but its item still exists and receives the double-click below.
  window->SelectRow(-1);
  const auto opened = ModalsOpenedBy(
      [&] { emit window->LVEtiquetas->itemDoubleClicked(window->LVEtiquetas->topLevelItem(0), 0); });
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(services.PrinterDialogs.empty());
  // No print run started, so no printer was stored in the catalogue.
  EXPECT_TRUE(Catalogue().GetPrinter().IsEmpty());
}

}  // namespace
