// The geometry dialog: the re-fit rules, the dialog's fields and close checks,
// its Enter/Esc navigation, and the label window's new and modify actions on
// a real embedded database with format files in a sandbox.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <fstream>
#include <iterator>
#include "labels/EtiquetasLIB.h"
#include "labels/PaginaEtiqueta.h"
#include "labels/TIniEtiquetas.h"
#include "labels/uFConfigEtiqueta.h"
#include "labels/uFDetalleEtiqueta.h"
#include "platform/classes/TStringList.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TComboBox.h"
#include "platform/ui/TJvSpinEdit.h"
#include "platform/ui/TScriptedServices.h"
#include "platform/ui/TdxButton.h"
#include "tests/labels/LabelFormFixture.h"
#include "tests/support/FirebirdTestDb.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

// The sandbox is set up before any test in this file runs.
LabelSandbox sandbox;

// Defaults: custom page type 5, a 100 × 200 page, 3 columns, 4 rows, everything else 0; each case
// overrides only the fields it names.
struct Geometry {
  int pageType = 5;
  double pageWidth = 100, pageHeight = 200;
  double top = 0, side = 0;
  int columns = 3, rows = 4;
  double hPitch = 0, vPitch = 0;
  double labelWidth = 0, labelHeight = 0;
};

// Sets the fields directly, without the record's setters, so a test can start from geometry that
// is not fitted.
void Shape(TPaginaEtiqueta& page, const Geometry& g) {
  page.FPageType = g.pageType;
  page.FPageWidth = g.pageWidth;
  page.FPageHeight = g.pageHeight;
  page.FTopMargin = g.top;
  page.FSideMargin = g.side;
  page.FColumns = g.columns;
  page.FRows = g.rows;
  page.FLabelWidth = g.labelWidth;
  page.FLabelHeight = g.labelHeight;
  page.FHorizontalPitch = g.hPitch;
  page.FVerticalPitch = g.vPitch;
}

// --- Re-fit rules ------------------------------------------------------------

struct RefitCase {
  // Each case gives the geometry before, the field left and its value, then the ten values the
  // page must hold afterwards.
  const char* what;
  Geometry before;
  const char* field;
  double value;
  // What the page holds afterwards.
  double pageWidth, pageHeight, top, side;
  int columns, rows;
  double labelWidth, hPitch, labelHeight, vPitch;
};

TEST(RefitPage, AppliesTheRuleOfTheFieldLeft) {
  // Worked: side margin 5 on width 100 with 3 columns leaves 90, so width and pitch become 30; top
  // margin 10 on height 200 with 4 rows gives (200 − 20) / 4 = 45, and top 110 gives (200 − 220) /
  // 4 = −5; columns 2.9 become 2 and give 90 / 2 = 45; a label width of 35 is capped at 30 and the
  // pitch of 10 rises to it, while a pitch of 32 above 30 stays.
  const RefitCase cases[] = {
      {"side margin: width fitted to the usable width",
       {.side = 0, .hPitch = 50, .labelWidth = 50},
       "EMargenLateral",
       5,
       100,
       200,
       0,
       5,
       3,
       4,
       30,
       30,
       0,
       0},
      {"negative side margin stored as 0",
       {.side = 5},
       "EMargenLateral",
       -5,
       100,
       200,
       0,
       0,
       3,
       4,
       100.0 / 3,
       100.0 / 3,
       0,
       0},
      {"top margin: height fitted to the usable height",
       {.pageHeight = 200, .rows = 4},
       "EMargenSuperior",
       10,
       100,
       200,
       10,
       0,
       3,
       4,
       0,
       0,
       45,
       45},
      {"top margin beyond half the page: label height below zero, as computed",
       {.pageHeight = 200, .rows = 4},
       "EMargenSuperior",
       110,
       100,
       200,
       110,
       0,
       3,
       4,
       0,
       0,
       -5,
       -5},
      {"label width above usable width / columns capped",
       {.side = 5, .hPitch = 10, .labelWidth = 10},
       "EAnchoEtiqueta",
       35,
       100,
       200,
       0,
       5,
       3,
       4,
       30,
       30,
       0,
       0},
      {"label width exactly on the limit stays, larger pitch stays",
       {.side = 5, .hPitch = 32, .labelWidth = 10},
       "EAnchoEtiqueta",
       30,
       100,
       200,
       0,
       5,
       3,
       4,
       30,
       32,
       0,
       0},
      {"horizontal pitch above the limit capped",
       {.side = 5, .hPitch = 10, .labelWidth = 10},
       "EExtremoHorizontal",
       40,
       100,
       200,
       0,
       5,
       3,
       4,
       10,
       30,
       0,
       0},
      {"horizontal pitch below the label width raised by the setter",
       {.side = 5, .hPitch = 25, .labelWidth = 25},
       "EExtremoHorizontal",
       20,
       100,
       200,
       0,
       5,
       3,
       4,
       25,
       25,
       0,
       0},
      {"capped pitch raised again to a larger label",
       {.side = 5, .hPitch = 40, .labelWidth = 40},
       "EExtremoHorizontal",
       50,
       100,
       200,
       0,
       5,
       3,
       4,
       40,
       40,
       0,
       0},
      {"label height capped, pitch raised to it",
       {.pageHeight = 200, .top = 20, .rows = 4, .vPitch = 10},
       "EAltoEtiqueta",
       50,
       100,
       200,
       20,
       0,
       3,
       4,
       0,
       0,
       40,
       40},
      {"vertical pitch above the limit capped",
       {.pageHeight = 200, .top = 20, .rows = 4, .labelHeight = 30},
       "EExtremoVertical",
       60,
       100,
       200,
       20,
       0,
       3,
       4,
       0,
       0,
       30,
       40},
      {"columns 0 become 1, width refitted",
       {.side = 5},
       "ENumeroHorizontal",
       0,
       100,
       200,
       0,
       5,
       1,
       4,
       90,
       90,
       0,
       0},
      {"negative columns become 1", {.side = 5}, "ENumeroHorizontal", -3, 100, 200, 0, 5, 1, 4, 90, 90, 0, 0},
      {"columns truncated toward zero",
       {.side = 5},
       "ENumeroHorizontal",
       2.9,
       100,
       200,
       0,
       5,
       2,
       4,
       45,
       45,
       0,
       0},
      {"rows refitted to the usable height",
       {.pageHeight = 200, .top = 10},
       "ENumeroVertical",
       6,
       100,
       200,
       10,
       0,
       3,
       6,
       0,
       0,
       30,
       30},
      {"custom page width: side margin 0, width fitted to the page",
       {.side = 5, .labelWidth = 10},
       "EAnchoPagina",
       120,
       120,
       200,
       0,
       0,
       3,
       4,
       40,
       40,
       0,
       0},
      {"custom page height: top margin 0, height fitted to the page",
       {.top = 10, .rows = 8},
       "EAltoPagina",
       240,
       100,
       240,
       0,
       0,
       3,
       8,
       0,
       0,
       30,
       30},
      {"negative page width stored as 0", {.side = 5}, "EAnchoPagina", -10, 0, 200, 0, 0, 3, 4, 0, 0, 0, 0},
  };
  // Each case starts from a fresh page; RefitPage takes the field's name as text and returns true
  // only for a field it knows.
  for (const RefitCase& c : cases) {
    TPaginaEtiqueta page;
    Shape(page, c.before);
    ASSERT_TRUE(RefitPage(page, AnsiString(c.field).ToUnicode(), c.value)) << c.what;
    EXPECT_DOUBLE_EQ(page.FPageWidth, c.pageWidth) << c.what;
    EXPECT_DOUBLE_EQ(page.FPageHeight, c.pageHeight) << c.what;
    EXPECT_DOUBLE_EQ(page.FTopMargin, c.top) << c.what;
    EXPECT_DOUBLE_EQ(page.FSideMargin, c.side) << c.what;
    EXPECT_EQ(page.FColumns, c.columns) << c.what;
    EXPECT_EQ(page.FRows, c.rows) << c.what;
    EXPECT_DOUBLE_EQ(page.FLabelWidth, c.labelWidth) << c.what;
    EXPECT_DOUBLE_EQ(page.FHorizontalPitch, c.hPitch) << c.what;
    EXPECT_DOUBLE_EQ(page.FLabelHeight, c.labelHeight) << c.what;
    EXPECT_DOUBLE_EQ(page.FVerticalPitch, c.vPitch) << c.what;
  }
}

// An unknown or empty name returns false and leaves every value as it was.
TEST(RefitPage, RefusesANameThatIsNoField) {
  TPaginaEtiqueta page;
  Shape(page, {.side = 5, .labelWidth = 7});
  EXPECT_FALSE(RefitPage(page, u"ENombre", 3));
  EXPECT_FALSE(RefitPage(page, u"", 3));
  EXPECT_DOUBLE_EQ(page.FLabelWidth, 7);
  EXPECT_DOUBLE_EQ(page.FSideMargin, 5);
}

// --- The dialog --------------------------------------------------------------

void FlushDeletes() {
  // The dialog is freed by a deferred delete when it closes; sending the posted deletes makes that
  // happen before a check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Spanish format settings give the decimal comma seen in texts such as "210,00"; TScriptedServices
// records every message box and supplies scripted answers; the QPointer becomes null once Qt frees
// the dialog.
class ConfigDialog : public testing::Test {
 protected:
  void SetUp() override {
    QtTestApp();
    EnsureGuiApp();
  }
  void TearDown() override {
    // A dialog still open when the test ends is deleted here.
    if (dialog) delete dialog.data();
    FlushDeletes();
  }

  // Showing and activating the dialog is what gives its fields the focus and the keys; pass false
  // to inspect it without that.
  TFConfigEtiqueta* Open(TPaginaEtiqueta* record, bool active = true) {
    dialog = new TFConfigEtiqueta(nullptr, record);
    if (active) ShowActive(dialog);
    return dialog;
  }
  // The focus change is what triggers the re-fit of the field left; processEvents delivers it at
  // once.
  static void Focus(QWidget* control) {
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  // The user types a new text into the control with the focus.
  static void Type(TCustomEdit* edit, const char16_t* text) { edit->SetText(text); }
  // Names the focused widget by object name, or "(none)".
  static std::string FocusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : "(none)";
  }
  // True once the dialog has closed (it is then freed).
  bool Closed() {
    FlushDeletes();
    return dialog.isNull();
  }

  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  TScriptedServices services;
  QPointer<TFConfigEtiqueta> dialog;
};

// A fresh record opens as a new format with the name enabled and A4 chosen, whose width field is
// disabled; a named record disables the name, so the first tab stop becomes the page-size box, and
// page type 5 enables the width.
TEST_F(ConfigDialog, ShowsTheRecordWithTheNameEditableOnlyForANewFormat) {
  TPaginaEtiqueta fresh;
  TFConfigEtiqueta* d = Open(&fresh, false);
  EXPECT_EQ(d->Caption(), u"Configuración Etiqueta");
  EXPECT_EQ(d->ClientWidth(), 455);
  EXPECT_EQ(d->ClientHeight(), 520);
  EXPECT_TRUE(d->FNewFormat);
  EXPECT_TRUE(d->ENombre->isEnabled());
  EXPECT_EQ(d->cbTamPag->ItemCount(), 6);
  EXPECT_EQ(d->cbTamPag->Item(1), u"A4 Horizontal (29,7 x 21 cm)");
  EXPECT_EQ(d->cbTamPag->ItemIndex(), 0);
  EXPECT_FALSE(d->EAnchoPagina->isEnabled());
  EXPECT_EQ(d->EAnchoPagina->Text(), u"210,00");
  EXPECT_EQ(d->ENumeroHorizontal->Text(), u"3");
  EXPECT_EQ(d->acCancelar->Hint(), u"Cerrar...");
  // Tab order: the body's fields, then the three buttons.
  std::vector<QWidget*> expected = {
      d->ENombre,           d->cbTamPag,      d->EMargenSuperior, d->EMargenLateral,   d->ENumeroVertical,
      d->ENumeroHorizontal, d->EAltoEtiqueta, d->EAnchoEtiqueta,  d->EExtremoVertical, d->EExtremoHorizontal,
      d->bAceptar,          d->bCancelar,     d->bDetalleEtiqueta};
  EXPECT_EQ(d->TabStops(), expected);
  delete d;

  TPaginaEtiqueta named;
  named.FFormatName = "Estantería";
  Shape(named, {.pageType = 5, .pageWidth = 99.5, .labelWidth = 33.25});
  d = Open(&named, false);
  EXPECT_FALSE(d->FNewFormat);
  EXPECT_FALSE(d->ENombre->isEnabled());
  EXPECT_EQ(d->ENombre->Text(), u"Estantería");
  EXPECT_EQ(d->cbTamPag->ItemIndex(), 5);
  EXPECT_TRUE(d->EAnchoPagina->isEnabled());
  EXPECT_EQ(d->EAnchoPagina->Text(), u"99,50");
  EXPECT_EQ(d->EAnchoEtiqueta->Text(), u"33,25");
  EXPECT_EQ(d->TabStops().front(), d->cbTamPag);
}

// With no record the dialog starts from a fresh one (8 rows), and OK with a name closes it without
// any message.
TEST_F(ConfigDialog, WithoutARecordStartsFromAFreshOneAndGivesNothingBack) {
  TFConfigEtiqueta* d = Open(nullptr);
  EXPECT_EQ(FocusName(), "ENombre");
  EXPECT_EQ(d->ENumeroVertical->Text(), u"8");
  Type(d->ENombre, u"Suelto");
  d->acAceptar->Execute();
  EXPECT_TRUE(services.MessageBoxes.empty());
  EXPECT_TRUE(Closed());
}

// Entering and leaving a field without typing changes nothing: the unfitted width of 50 stays and
// FModified stays false; typing 5 in the side margin then gives (100 − 10) / 3 = 30.
TEST_F(ConfigDialog, LeavingAChangedFieldRefitsAndAnUnchangedOneDoesNothing) {
  TPaginaEtiqueta record;
  record.FFormatName = "F";
  // Deliberately not fitted, so that any re-fit would show.
  Shape(record, {.pageWidth = 100, .columns = 3, .labelWidth = 50, .labelHeight = 7});
  TFConfigEtiqueta* d = Open(&record);

  Focus(d->EMargenLateral);
  Focus(d->ENumeroVertical);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FLabelWidth, 50);
  EXPECT_FALSE(d->FModified);

  Focus(d->EMargenLateral);
  Type(d->EMargenLateral, u"5");
  Focus(d->ENumeroVertical);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FSideMargin, 5);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FLabelWidth, 30);
  EXPECT_EQ(d->EAnchoEtiqueta->Text(), u"30,00");
  EXPECT_EQ(d->EExtremoHorizontal->Text(), u"30,00");
  EXPECT_TRUE(d->FModified);
  // The caller's record waits for OK.
  EXPECT_DOUBLE_EQ(record.FLabelWidth, 50);
}

// 35 exceeds (100 − 2 × 5) / 3 = 30, so the field just left shows 30,00 and the pitch rises to it.
TEST_F(ConfigDialog, ACappedValueIsShownInTheFieldJustLeft) {
  TPaginaEtiqueta record;
  record.FFormatName = "F";
  Shape(record, {.pageWidth = 100, .side = 5, .columns = 3, .hPitch = 10, .labelWidth = 10});
  TFConfigEtiqueta* d = Open(&record);
  Focus(d->EAnchoEtiqueta);
  Type(d->EAnchoEtiqueta, u"35");
  Focus(d->EExtremoVertical);
  EXPECT_EQ(d->EAnchoEtiqueta->Text(), u"30,00");
  EXPECT_EQ(d->EExtremoHorizontal->Text(), u"30,00");
}

// Each spin click applies the rule at once: side 4 → 5 gives 90 / 3 = 30, and back to 4 gives (100
// − 8) / 3 = 92 / 3.
TEST_F(ConfigDialog, ASpinButtonAppliesTheRuleOfItsField) {
  TPaginaEtiqueta record;
  record.FFormatName = "F";
  Shape(record, {.pageWidth = 100, .side = 4, .columns = 3});
  TFConfigEtiqueta* d = Open(&record);
  d->EMargenLateral->UpButton()->click();
  EXPECT_DOUBLE_EQ(d->FPageCopy->FSideMargin, 5);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FLabelWidth, 30);
  d->EMargenLateral->DownButton()->click();
  EXPECT_DOUBLE_EQ(d->FPageCopy->FSideMargin, 4);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FLabelWidth, 92.0 / 3);
  EXPECT_TRUE(d->FModified);
}

// Preset 2 sets a 148 × 210 page and disables both size fields, leaving labels, margins and
// pitches as they were.
TEST_F(ConfigDialog, PagePresetsSetTheSizeWithoutRefitting) {
  TPaginaEtiqueta record;
  record.FFormatName = "F";
  Shape(record, {.pageType = 0,
                 .pageWidth = 210,
                 .pageHeight = 297,
                 .top = 3,
                 .side = 4,
                 .columns = 3,
                 .rows = 8,
                 .hPitch = 65,
                 .vPitch = 31,
                 .labelWidth = 60,
                 .labelHeight = 30});
  TFConfigEtiqueta* d = Open(&record);
  d->cbTamPag->SetItemIndex(2);
  EXPECT_EQ(d->FPageCopy->FPageType, 2);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FPageWidth, 148);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FPageHeight, 210);
  EXPECT_EQ(d->EAnchoPagina->Text(), u"148,00");
  EXPECT_FALSE(d->EAnchoPagina->isEnabled());
  EXPECT_FALSE(d->EAltoPagina->isEnabled());
  // Labels, margins and pitches stay as they were.
  EXPECT_DOUBLE_EQ(d->FPageCopy->FSideMargin, 4);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FLabelWidth, 60);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FHorizontalPitch, 65);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FLabelHeight, 30);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FVerticalPitch, 31);

  // A label width of 60 typed on A4 stays 60 on "A4 Horizontal".
  d->cbTamPag->SetItemIndex(0);
  // 60 is typed on A4 and the field left; switching to the 297 mm wide preset must keep it at 60.
  Focus(d->EAnchoEtiqueta);
  Type(d->EAnchoEtiqueta, u"60");
  Focus(d->cbTamPag);
  d->cbTamPag->SetItemIndex(1);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FPageWidth, 297);
  EXPECT_EQ(d->EAnchoEtiqueta->Text(), u"60,00");
  EXPECT_DOUBLE_EQ(d->FPageCopy->FLabelWidth, 60);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FLabelHeight, 30);
  d->cbTamPag->SetItemIndex(3);  // A5 landscape: 210 x 148

  // "A Medida" keeps the size shown, and with it the labels.
  d->cbTamPag->SetItemIndex(5);
  EXPECT_EQ(d->FPageCopy->FPageType, 5);
  EXPECT_TRUE(d->EAnchoPagina->isEnabled());
  EXPECT_DOUBLE_EQ(d->FPageCopy->FPageWidth, 210);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FPageHeight, 148);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FLabelWidth, 60);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FLabelHeight, 30);
  // Changes of page size alone ask nothing on Cancel; the typed width does.
  d->FModified = false;
  // With FModified cleared, Cancel asks nothing; afterwards the caller's record still holds page
  // type 0, since nothing was copied back.
  d->acCancelar->Execute();
  EXPECT_TRUE(services.MessageBoxes.empty());
  EXPECT_TRUE(Closed());
  EXPECT_EQ(record.FPageType, 0);
}

TEST_F(ConfigDialog, OkGivesTheRefittedValuesWholeAndATypedValueAsTyped) {
  TPaginaEtiqueta record;
  record.FFormatName = "F";
  TFConfigEtiqueta* d = Open(&record);
  Focus(d->EMargenSuperior);
  Type(d->EMargenSuperior, u"10");
  Focus(d->EMargenLateral);
  Type(d->EMargenLateral, u"5");
  Focus(d->ENumeroVertical);
  // The fields round; 8 labels of 34.63 would no longer fit in 277 mm.
  EXPECT_EQ(d->EAltoEtiqueta->Text(), u"34,63");
  EXPECT_EQ(d->EAnchoEtiqueta->Text(), u"66,67");
  // Typed and not left: taken as typed.
  Focus(d->EExtremoVertical);
  // 34,7 is above the 34.625 limit, yet OK takes it because this field was never left and so never
  // refitted.
  Type(d->EExtremoVertical, u"34,7");
  d->acAceptar->Execute();
  EXPECT_TRUE(Closed());
  // Exact equality holds because OK copies the working copy's full-precision values, not the
  // rounded texts.
  EXPECT_EQ(record.FLabelHeight, 277.0 / 8);
  EXPECT_EQ(record.FLabelWidth, 200.0 / 3);
  EXPECT_EQ(record.FHorizontalPitch, 200.0 / 3);
  EXPECT_EQ(record.FVerticalPitch, 34.7);
  EXPECT_EQ(record.FTopMargin, 10);
  EXPECT_EQ(record.FSideMargin, 5);
}

// OK with an empty name shows the warning and keeps the dialog open; with a name and 2 columns on
// 210 mm the width becomes 105.
TEST_F(ConfigDialog, OkNeedsANameAndGivesTheRecordBack) {
  TPaginaEtiqueta record;
  record.FQuickRep = reinterpret_cast<TQuickRep*>(&record);  // any report reference: it travels with the copy
  TFConfigEtiqueta* d = Open(&record);
  d->acAceptar->Execute();
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Text, u"Hay que asignar un nombre a la etiqueta...");
  EXPECT_EQ(services.MessageBoxes[0].Caption, u"Aviso");
  EXPECT_EQ(services.MessageBoxes[0].Icon, TMsgIcon::Warning);
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(record.FFormatName.IsEmpty());

  Focus(d->ENombre);
  Type(d->ENombre, u"Góndola");
  Focus(d->ENumeroHorizontal);
  Type(d->ENumeroHorizontal, u"2");
  Focus(d->ENumeroVertical);
  d->acAceptar->Execute();
  EXPECT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(record.FFormatName, AnsiString("Góndola"));
  EXPECT_EQ(record.FColumns, 2);
  EXPECT_DOUBLE_EQ(record.FLabelWidth, 105);
  // The report pointer came back unchanged; it is cleared before the record goes out of scope
  // because it points at no real report.
  EXPECT_EQ(record.FQuickRep, reinterpret_cast<TQuickRep*>(&record));
  record.FQuickRep = nullptr;
}

// Each name is one that FormatFileName refuses; OK shows the file-name warning and the dialog
// stays open, so the record gets no name.
TEST_F(ConfigDialog, ANewNameThatCanFormNoFileNameKeepsTheDialogOpen) {
  TPaginaEtiqueta record;
  TFConfigEtiqueta* d = Open(&record);
  for (const char16_t* name : {u"a/b", u" blank", u"..", u"x:y"}) {
    // Clears the recorded boxes so each name is checked on its own.
    services.ClearRecords();
    Type(d->ENombre, name);
    d->acAceptar->Execute();
    ASSERT_EQ(services.MessageBoxes.size(), 1u) << AnsiString::FromUnicode(name).ToUtf8();
    EXPECT_EQ(services.MessageBoxes[0].Text, u"El nombre no puede formar un nombre de fichero...");
    EXPECT_FALSE(Closed());
  }
  EXPECT_TRUE(record.FFormatName.IsEmpty());
}

// A change that was applied makes Cancel ask: No keeps the dialog and its text, Yes closes it with
// the record untouched; with no change Cancel closes without asking.
TEST_F(ConfigDialog, CancelAsksOnlyAfterAnEffectiveChange) {
  TPaginaEtiqueta record;
  record.FFormatName = "F";
  Shape(record, {.pageWidth = 100, .columns = 3});
  TFConfigEtiqueta* d = Open(&record);
  Focus(d->EMargenLateral);
  Type(d->EMargenLateral, u"5");
  Focus(d->EMargenSuperior);

  // Scripts the answer the next message box will return.
  services.AnswerMessageBox(mrNo);
  d->acCancelar->Execute();
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  const TMessageBoxRequest& box = services.MessageBoxes[0];
  EXPECT_EQ(box.Text, u"Se perderán las modificaciones\n\n¿Desea continuar?");
  EXPECT_EQ(box.Caption, u"Aviso");
  EXPECT_EQ(box.Buttons, (std::vector<int>{mrYes, mrNo}));
  EXPECT_EQ(box.DefaultButton, mrNo);
  EXPECT_EQ(box.Icon, TMsgIcon::Warning);
  EXPECT_FALSE(Closed());
  EXPECT_EQ(d->EMargenLateral->Text(), u"5,00");

  services.AnswerMessageBox(mrYes);
  d->acCancelar->Execute();
  EXPECT_TRUE(Closed());
  EXPECT_DOUBLE_EQ(record.FSideMargin, 0);
  EXPECT_DOUBLE_EQ(record.FLabelWidth, 0);

  TPaginaEtiqueta untouched;
  untouched.FFormatName = "G";
  d = Open(&untouched);
  services.ClearRecords();
  d->acCancelar->Execute();
  EXPECT_TRUE(services.MessageBoxes.empty());
  EXPECT_TRUE(Closed());
}

// The close box goes through the same check as Cancel: the typed name counts as a change, so the
// first close, with no answer scripted, leaves the dialog open.
TEST_F(ConfigDialog, TheWindowsCloseBoxIsACancelThatCanBeRefused) {
  TPaginaEtiqueta record;
  TFConfigEtiqueta* d = Open(&record);
  Type(d->ENombre, u"X");
  d->close();
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(d->isVisible());
  services.AnswerMessageBox(mrYes);
  d->close();
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(record.FFormatName.IsEmpty());
}

// Top 8.5 on A4 leaves 297 − 17 = 280 mm, so 280 / 8 = 35 caps the typed 40, and the pitch of 10
// rises to 35.
TEST_F(ConfigDialog, EnterMovesOnAndAppliesTheRuleEscMovesBackOrCloses) {
  TPaginaEtiqueta record;
  Shape(record, {.pageType = 0,
                 .pageWidth = 210,
                 .pageHeight = 297,
                 .top = 8.5,
                 .rows = 8,
                 .vPitch = 10,
                 .labelHeight = 10});
  TFConfigEtiqueta* d = Open(&record);

  Focus(d->EAltoEtiqueta);
  Type(d->EAltoEtiqueta, u"40");
  // Enter leaves the field, which applies its rule, and moves to the next tab stop.
  SendKeyToFocus(VK_RETURN);
  EXPECT_EQ(FocusName(), "EAnchoEtiqueta");
  EXPECT_DOUBLE_EQ(d->FPageCopy->FLabelHeight, 35);
  EXPECT_DOUBLE_EQ(d->FPageCopy->FVerticalPitch, 35);

  Focus(d->EMargenLateral);
  // Esc moves to the previous tab stop.
  SendKeyToFocus(VK_ESCAPE);
  EXPECT_EQ(FocusName(), "EMargenSuperior");

  // Enter on a button runs its action.
  Focus(d->bAceptar);
  SendKeyToFocus(VK_RETURN);
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Text, u"Hay que asignar un nombre a la etiqueta...");

  // Esc on the first field closes as Cancel (after the question, the change made above).
  services.ClearRecords();
  // The height changed above, so Esc closing the dialog asks first; the scripted Yes lets it close
  // without copying back.
  services.AnswerMessageBox(mrYes);
  Focus(d->ENombre);
  SendKeyToFocus(VK_ESCAPE);
  EXPECT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_TRUE(Closed());
  EXPECT_DOUBLE_EQ(record.FLabelHeight, 10);
}

// While the dialog is active its own handler replaces the application's message handler, and the
// one installed before is back once it closes.
TEST_F(ConfigDialog, TheKeyHandlerIsTheApplicationsOnlyWhileTheDialogIsActive) {
  int before = 0;
  SetApplicationOnMessage([&](TMsg&, bool&) { ++before; });
  TPaginaEtiqueta record;
  TFConfigEtiqueta* d = Open(&record);
  Focus(d->ENombre);
  // The key goes to the dialog's handler, so the outside handler's counter stays at 0.
  SendKeyToFocus('A');
  EXPECT_EQ(before, 0);
  // The main keyboard's plus reaches the control as the numeric pad's.
  SendKeyToFocus(VK_OEM_PLUS);
  EXPECT_EQ(d->ENombre->Text(), u"+");

  services.AnswerMessageBox(mrYes);
  d->acCancelar->Execute();
  EXPECT_TRUE(Closed());
  // After closing, a key sent to another active window reaches the restored handler once.
  QWidget other;
  ShowActive(&other);
  SendKey(&other, 'A');
  EXPECT_EQ(before, 1);
  SetApplicationOnMessage(nullptr);
}

// --- The label window's actions ------------------------------------------------

class LabelFormatActions : public testing::Test {
 protected:
  // Each test starts with an empty labels folder.
  void SetUp() override {
    QtTestApp();
    EnsureGuiApp();
    std::filesystem::remove_all(LabelSandbox::LabelsFolder());
    std::filesystem::create_directories(LabelSandbox::LabelsFolder());
  }
  void TearDown() override {
    window.reset();
    FlushDeletes();
  }

  void OpenWindow() {
    // The window works on the embedded database with a one-row article query; RefreshFormatList
    // loads the catalogue into its list.
    window = std::make_unique<TFEtiquetasLIB>(nullptr, db.DatabaseName(), u"select nombre from articulos", 1);
    window->RefreshFormatList();
  }
  // A new catalogue on each call reads the file as it is on disk.
  static std::unique_ptr<TIniEtiquetas> Catalogue() {
    return std::make_unique<TIniEtiquetas>(
        AnsiString((LabelSandbox::LabelsFolder() / "etiquetas.ini").string().c_str()));
  }
  static UnicodeString FileOf(const char* name) {
    return Catalogue()->Formats()->Values(AnsiString(name).ToUnicode());
  }
  // Writes a format file and its catalogue entry, as if the format had been made before.
  void WriteFormat(const std::string& name, const FormatSpec& spec) {
    const std::string file = "EtqArt_" + name + ".dfm";
    WriteTextFile(LabelSandbox::LabelsFolder() / file, FormatFileText(spec));
    Catalogue()->WriteFormat(AnsiString(name.c_str()), AnsiString(file.c_str()));
  }
  // Runs `action` with `drive` called once the geometry dialog is up.
  void RunWithDialog(TAction* action, const std::function<void(TFConfigEtiqueta&)>& drive) {
    bool driven = false;
    // The action runs the dialog modally, so this zero-delay timer fires inside its event loop
    // once FConfigEtiqueta is set; drive must close it with OK or Cancel.
    QTimer::singleShot(0, [&] {
      ASSERT_NE(FConfigEtiqueta, nullptr);
      driven = true;
      ShowActive(FConfigEtiqueta);
      drive(*FConfigEtiqueta);
    });
    action->Execute();
    FlushDeletes();
    EXPECT_TRUE(driven);
    // After the action the global dialog pointer must be null again.
    EXPECT_EQ(FConfigEtiqueta, nullptr);
  }

  TFormatSettingsScope spanish{TFormatSettings::Spanish()};
  TScriptedServices services;
  FirebirdTestDb db{
      {"create table articulos (nombre varchar(40))", "insert into articulos values ('Tornillo')"}};
  std::unique_ptr<TFEtiquetasLIB> window;
};

// 2 columns and 9 rows on A4 with no margins give 210 / 2 = 105 and 297 / 9 = 33; as the only
// format it also becomes the default and the box is checked.
TEST_F(LabelFormatActions, NewStoresTheCatalogueEntryAndTheFileAndMakesTheOnlyFormatTheDefault) {
  OpenWindow();
  ASSERT_EQ(window->RowCount(), 0);
  RunWithDialog(window->acEtiquetaNuevo, [](TFConfigEtiqueta& d) {
    d.ENombre->SetText(u"Estante");
    d.ENumeroHorizontal->setFocus();
    d.ENumeroHorizontal->SetText(u"2");
    d.ENumeroVertical->setFocus();
    d.ENumeroVertical->SetText(u"9");
    d.EMargenSuperior->setFocus();
    d.acAceptar->Execute();
  });
  EXPECT_TRUE(services.MessageBoxes.empty())
      << AnsiString::FromUnicode(services.MessageTexts().front()).ToUtf8();
  EXPECT_EQ(FileOf("Estante"), u"EtqArt_Estante.dfm");
  EXPECT_TRUE(std::filesystem::exists(LabelSandbox::LabelsFolder() / "EtqArt_Estante.dfm"));
  ASSERT_EQ(window->RowCount(), 1);
  EXPECT_EQ(window->SelectedCaption(), AnsiString("Estante"));
  EXPECT_EQ(window->RowText(0, 1), u"2 x 9");
  EXPECT_EQ(window->RowText(0, 2), u"105,00 mm");
  EXPECT_EQ(window->RowText(0, 3), u"33,00 mm");
  EXPECT_TRUE(window->cbPredeterminado->isChecked());
  EXPECT_EQ(window->FIniEtiquetas->GetDefaultFormat(), AnsiString("Estante"));
}

// What the geometry dialog shows: the page size chosen and every field's text,
// and the working copy's values behind them.
struct Shown {
  // Snapshot of the dialog: the chosen page size, the ten field texts and a copy of the working
  // values.
  int pageType = 0;
  std::vector<std::u16string> texts;
  TPaginaEtiqueta page;

  explicit Shown(const TFConfigEtiqueta& d) : pageType(d.cbTamPag->ItemIndex()) {
    for (const TJvSpinEdit* edit :
         {d.EAnchoPagina, d.EAltoPagina, d.EMargenSuperior, d.EMargenLateral, d.ENumeroVertical,
          d.ENumeroHorizontal, d.EAltoEtiqueta, d.EAnchoEtiqueta, d.EExtremoVertical, d.EExtremoHorizontal})
      texts.push_back(edit->Text());
    // Assign copies the working record, so the snapshot outlives the dialog.
    page.Assign(*d.FPageCopy);
  }
};

// Each new format, made on a given page size with some fields typed, must show the same page size,
// texts and values when opened again with Modify; values are compared within 1e-9.
TEST_F(LabelFormatActions, ANewFormatComesBackInModifyAsItWasMade) {
  struct Case {
    const char* what;
    int pageType;
    const char16_t* top;  // typed, or null for the default
    const char16_t* side;
    const char16_t* rows;
    const char* listed;
    // Typed on A4, before the page is chosen.
    const char16_t* widthFirst = nullptr;
  };
  const Case cases[] = {
      {"A4 with its defaults", 0, nullptr, nullptr, nullptr, "3 x 8"},
      {"A4 landscape", 1, nullptr, nullptr, nullptr, "3 x 8"},
      {"A5", 2, nullptr, nullptr, nullptr, "3 x 8"},
      {"A5 landscape", 3, nullptr, nullptr, nullptr, "3 x 8"},
      {"B5", 4, nullptr, nullptr, nullptr, "3 x 8"},
      {"a size of its own", 5, nullptr, nullptr, nullptr, "3 x 8"},
      // The fitted label height 34.625 shows as 34,63, and 8 x 34.63 > 277.
      {"A4, top margin 10, side margin 5", 0, u"10", u"5", nullptr, "3 x 8"},
      // 35.875 shows as 35,88.
      {"A4, top margin 5", 0, u"5", nullptr, nullptr, "3 x 8"},
      // 277 / 7 has no end of decimals.
      {"A4, 7 rows, top margin 10", 0, u"10", nullptr, u"7", "3 x 7"},
      // Labels narrower than the page leaves them: they come back, and print, as typed.
      {"a label width of 60 typed on A4, then A4 landscape, 5 rows", 1, nullptr, nullptr, u"5", "3 x 5",
       u"60"},
      {"a label width of 40 typed on A4, then A5 landscape, 4 rows", 3, nullptr, nullptr, u"4", "3 x 4",
       u"40"},
  };
  OpenWindow();
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Formats are named "Hoja1", "Hoja2" and so on, one per case.
    const std::u16string name = u"Hoja" + FromQString(QString::number(++made));
    std::optional<Shown> atOk;
    RunWithDialog(window->acEtiquetaNuevo, [&](TFConfigEtiqueta& d) {
      d.ENombre->SetText(name);
      const auto type = [](TJvSpinEdit* edit, const char16_t* text) {
        if (text == nullptr) return;
        edit->setFocus();
        edit->SetText(text);
      };
      type(d.EAnchoEtiqueta, c.widthFirst);
      d.cbTamPag->setFocus();
      d.cbTamPag->SetItemIndex(c.pageType);
      type(d.ENumeroVertical, c.rows);
      type(d.EMargenSuperior, c.top);
      type(d.EMargenLateral, c.side);
      d.bDetalleEtiqueta->setFocus();  // the last field typed in is left
      // Taken just before OK, after the last field was left and refitted.
      atOk.emplace(d);
      d.acAceptar->Execute();
    });
    ASSERT_TRUE(services.MessageBoxes.empty());
    ASSERT_EQ(window->SelectedCaption().ToUnicode(), name);
    EXPECT_EQ(window->RowText(window->SelectedRow(), 1), FromQString(QString::fromLatin1(c.listed)));

    // Modify opens the format just made and selected; Cancel closes it without writing.
    RunWithDialog(window->acEtiquetaModificar, [&](TFConfigEtiqueta& d) {
      const Shown again(d);
      EXPECT_EQ(again.pageType, atOk->pageType);
      EXPECT_EQ(again.texts, atOk->texts);
      const TPaginaEtiqueta& was = atOk->page;
      EXPECT_EQ(again.page.FColumns, was.FColumns);
      EXPECT_EQ(again.page.FRows, was.FRows);
      // Every page measurement goes through the same member-pointer loop.
      for (auto field :
           {&TPaginaEtiqueta::FPageWidth, &TPaginaEtiqueta::FPageHeight, &TPaginaEtiqueta::FTopMargin,
            &TPaginaEtiqueta::FSideMargin, &TPaginaEtiqueta::FLabelWidth, &TPaginaEtiqueta::FLabelHeight,
            &TPaginaEtiqueta::FHorizontalPitch, &TPaginaEtiqueta::FVerticalPitch})
        EXPECT_NEAR(again.page.*field, was.*field, 1e-9);
      d.acCancelar->Execute();
    });
  }
}

TEST_F(LabelFormatActions, AFormatFileThatCannotBeWrittenStopsTheActionWithAnErrorBox) {
  // A folder where the file should go: the file cannot be created.
  std::filesystem::create_directory(LabelSandbox::LabelsFolder() / "EtqArt_Bloqueado.dfm");
  // OK below tries to write the format file where a folder stands.
  OpenWindow();
  RunWithDialog(window->acEtiquetaNuevo, [](TFConfigEtiqueta& d) {
    d.ENombre->SetText(u"Bloqueado");
    d.acAceptar->Execute();
  });
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Caption, u"Error");
  EXPECT_EQ(services.MessageBoxes[0].Icon, TMsgIcon::Error);
  // The catalogue entry was written before; the list was not refreshed.
  EXPECT_EQ(FileOf("Bloqueado"), u"EtqArt_Bloqueado.dfm");
  // The list keeps no row for the new format because the refresh never ran.
  EXPECT_EQ(window->RowCount(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(LabelSandbox::LabelsFolder() / "EtqArt_Bloqueado.dfm"));
}

// The designer works on the dialog's working copy; while the designer is active the outside
// handler is back, and once the dialog is active again its own handler takes over.
TEST_F(LabelFormatActions, TheDesignerWorksOnTheCopyAndTakesTheKeyHandlerAway) {
  int outside = 0;
  SetApplicationOnMessage([&](TMsg&, bool&) { ++outside; });
  auto sendMessage = [] {
    TMsg msg;
    bool handled = false;
    ApplicationOnMessage()(msg, handled);
  };
  OpenWindow();
  bool designed = false;
  RunWithDialog(window->acEtiquetaNuevo, [&](TFConfigEtiqueta& d) {
    // A new format's working copy already holds a report.
    ASSERT_NE(d.FPageCopy->FQuickRep, nullptr);  // the new, empty report of the label report form
    QTimer::singleShot(0, [&] {
      ASSERT_NE(FDetalleEtiqueta, nullptr);
      ShowActive(FDetalleEtiqueta);
      designed = true;
      // The designer is handed the working copy, not the caller's record.
      EXPECT_EQ(FDetalleEtiqueta->FCallerPage, d.FPageCopy.get());
      // The dialog is not active: the handler it had replaced is back.
      sendMessage();
      EXPECT_EQ(outside, 1);
      FDetalleEtiqueta->acCancelar->Execute();
    });
    // Opens the designer modally; the timer above cancels it.
    d.acDetalleEtiqueta->Execute();
    FlushDeletes();
    ShowActive(&d);
    // Active again: the dialog's own handler is back, the other one is not called.
    sendMessage();
    EXPECT_EQ(outside, 1);
    d.acCancelar->Execute();
  });
  // The designer was opened and freed, and Cancel left no new format in the list.
  EXPECT_TRUE(designed);
  EXPECT_EQ(FDetalleEtiqueta, nullptr);
  EXPECT_EQ(window->RowCount(), 0);
  SetApplicationOnMessage(nullptr);
}

// The catalogue already holds "Góndola"; "GÓNDOLA" is refused as the same name, letter case
// ignored for the accented letter too, and the scripted Yes lets the following Cancel close.
TEST_F(LabelFormatActions, NewRefusesANameTheCatalogueHoldsInAnyLetterCase) {
  WriteFormat("Góndola", {});
  OpenWindow();
  RunWithDialog(window->acEtiquetaNuevo, [this](TFConfigEtiqueta& d) {
    d.ENombre->SetText(u"GÓNDOLA");
    d.acAceptar->Execute();
    ASSERT_EQ(services.MessageBoxes.size(), 1u);
    EXPECT_EQ(services.MessageBoxes[0].Text, u"Ya existe una etiqueta con este nombre...");
    EXPECT_EQ(services.MessageBoxes[0].Caption, u"Aviso");
    services.AnswerMessageBox(mrYes);
    d.acCancelar->Execute();
  });
  // Only the first entry remains, still pointing at its own file.
  EXPECT_EQ(window->FIniEtiquetas->Formats()->Count(), 1);
  EXPECT_EQ(FileOf("Góndola"), u"EtqArt_Góndola.dfm");
}

// Modify keeps the name disabled and never tests it against the catalogue; four columns across 210
// mm give 52,50.
TEST_F(LabelFormatActions, ModifyWritesTheFormatAgainAndNeverChecksTheName) {
  FormatSpec spec;
  spec.title = u"Caja";
  spec.columns = 3;
  WriteFormat("Caja", spec);
  FormatSpec other;
  other.title = u"Otra";
  WriteFormat("Otra", other);
  OpenWindow();
  window->SelectRow(0);
  ASSERT_EQ(window->SelectedCaption(), AnsiString("Caja"));
  RunWithDialog(window->acEtiquetaModificar, [](TFConfigEtiqueta& d) {
    EXPECT_FALSE(d.ENombre->isEnabled());
    d.ENumeroHorizontal->setFocus();
    d.ENumeroHorizontal->SetText(u"4");
    d.EMargenSuperior->setFocus();
    d.acAceptar->Execute();
  });
  EXPECT_TRUE(services.MessageBoxes.empty());
  ASSERT_EQ(window->RowCount(), 2);
  EXPECT_EQ(window->SelectedCaption(), AnsiString("Caja"));
  // Rows are derived from the 20 mm labels on the page.
  EXPECT_EQ(window->RowText(0, 1), u"4 x 14");
  EXPECT_EQ(window->RowText(0, 2), u"52,50 mm");
  // Two formats: the default is left alone.
  EXPECT_TRUE(window->FIniEtiquetas->GetDefaultFormat().IsEmpty());
}

// The entry holds a full path outside the labels folder: Modify reads its geometry, but OK writes
// neither that file nor a copy in the labels folder and ends in an error box.
TEST_F(LabelFormatActions, ModifyReadsAFormatNamedByItsPathButWritesNothingOutsideTheLabelsFolder) {
  const std::filesystem::path elsewhere = LabelSandbox::LabelsFolder().parent_path() / "EtqArt_Fuera.dfm";
  FormatSpec spec;
  spec.title = u"Fuera";
  spec.columns = 2;
  spec.hint = u"37";
  const std::string text = FormatFileText(spec);
  WriteTextFile(elsewhere, text);
  Catalogue()->WriteFormat("Fuera", AnsiString(elsewhere.string()));
  OpenWindow();
  window->SelectRow(0);
  RunWithDialog(window->acEtiquetaModificar, [](TFConfigEtiqueta& d) {
    // The file's own geometry.
    EXPECT_EQ(d.ENumeroHorizontal->Text(), u"2");
    EXPECT_EQ(d.EAltoEtiqueta->Text(), u"37,00");
    d.acAceptar->Execute();
  });
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Icon, TMsgIcon::Error);
  std::ifstream in(elsewhere, std::ios::binary);
  // The file outside is byte for byte what was written before.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  EXPECT_FALSE(std::filesystem::exists(LabelSandbox::LabelsFolder() / "EtqArt_Fuera.dfm"));
}

// A file with formTag 1 counts as hand-made: Modify shows the warning, opens no dialog and leaves
// the file unchanged.
TEST_F(LabelFormatActions, ModifyRefusesAHandMadeFormat) {
  FormatSpec spec;
  spec.formTag = 1;
  spec.title = u"Manual";
  WriteFormat("Manual", spec);
  const std::string before = FormatFileText(spec);
  OpenWindow();
  window->SelectRow(0);
  window->acEtiquetaModificar->Execute();
  EXPECT_EQ(FConfigEtiqueta, nullptr);
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Text, u"Este formato está hecho a medida\n\nNo se puede modificar");
  EXPECT_EQ(services.MessageBoxes[0].Caption, u"Aviso");
  EXPECT_EQ(services.MessageBoxes[0].Icon, TMsgIcon::Warning);
  std::ifstream in(LabelSandbox::LabelsFolder() / "EtqArt_Manual.dfm", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

}  // namespace
