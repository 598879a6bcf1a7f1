// The layout designer on the label window's data set, filled from a real
// embedded database, and on a report of the label report form: the picture's
// size, the field list, reading the detail band, rebuilding it on OK, the
// font box, and the drags of fields and texts driven by mouse events.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "labels/EtiquetasLIB.h"
#include "labels/PaginaEtiqueta.h"
#include "labels/uFDetalleEtiqueta.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/data/TField.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/report/QRLayoutEngine.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRExpr.h"
#include "platform/report/TQRLabel.h"
#include "platform/report/TQRShape.h"
#include "platform/report/TQuickRep.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TApplicationServices.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TDragManager.h"
#include "platform/ui/TScriptedServices.h"
#include "tests/labels/LabelFormFixture.h"
#include "tests/support/FirebirdTestDb.h"
#include "tests/ui/support/QtTestApp.h"

namespace {

LabelSandbox sandbox;  // the shell folders are read once: before any test

// The host's statement gives the label data set these columns: a plain one,
// a bar code, an amount, and one whose prefix is in lower case.
const std::vector<std::string> kHostTable = {
    "create table filas (nombre varchar(40), c_b_codigo varchar(13), i_m_p_precio numeric(15,2), "
    "\"c_b_minus\" varchar(10))",
    "insert into filas values ('Tornillo', '8412345678905', 1.5, 'x')",
};

// The label window on the test database, once for all tests.
class DesignerTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so every test shares one database and one label window; the
  // database is built from kHostTable, which gives it a single row.
  static void SetUpTestSuite() {
    QtTestApp();
    QRLayoutEngine::Install();
    // The database user is read from the environment, so it is set before the test database and
    // the label window connect.
    setenv("PELLUCOR_DB_USER", "SYSDBA", 1);
    db = new FirebirdTestDb(kHostTable);
    // Opening the window with the host's statement on the test database also creates the label
    // report form; the next two assertions check both the data set and that form.
    window = new TFEtiquetasLIB(nullptr, db->DatabaseName(), u"select * from filas", 1);
    ASSERT_NE(window->FLabelDataSet, nullptr);
    ASSERT_NE(FImpresionEtiquetas, nullptr);
  }

  static void TearDownTestSuite() {
    delete window;  // and with it the label report form
    window = nullptr;
    // The window is deleted before the database it was opened on.
    delete db;
    db = nullptr;
  }

  void SetUp() override {
    // The global label window is set again before each test because
    // WithoutALabelWindowTheListIsEmpty clears it.
    FEtiquetasLIB = window;
    // Clearing the format first means each test starts from an empty detail band on the shared
    // report form.
    form()->ClearFormat();
    record.SetLabelWidth(70);
    record.SetLabelHeight(37);
    // Applying a 70 x 37 mm page record gives the record its report, and the detail band is taken
    // from that report.
    ApplyPageRecord(*form(), record, nullptr, window->FLabelDataSet);
    ASSERT_NE(record.FQuickRep, nullptr);
    band = record.FQuickRep->BandOfType(rbDetail);
    ASSERT_NE(band, nullptr);
    // ConstructionSetsCaptionTextAndFontBox and TheDataSetIsLeftOpenOrClosedAsItWasFound close the
    // data set, so it is reopened here before the field count is read.
    if (!data()->Active()) data()->Open();
    // Taken with the data set open; TheDataSetIsLeftOpenOrClosedAsItWasFound compares the list
    // against this count whether the set is open or closed.
    fieldCount = data()->FieldCount();
  }

  void TearDown() override {
    // A drag left running by a failed test would otherwise carry over into the next one.
    if (TDragManager::Instance().Dragging()) TDragManager::Instance().CancelDrag();
    // The QPointer is null once a modal designer has freed itself, and deleting a null pointer
    // does nothing.
    delete designer.data();
    // Runs the deferred deletions still queued, so no widget outlives its test.
    FlushDeletes();
  }

  static TFImpresionEtiquetas* form() { return FImpresionEtiquetas; }
  static TDataSet* data() { return window->FLabelDataSet; }
  // Processes only the posted DeferredDelete events, which is where deleteLater() deletions wait.
  static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // Controls put on the detail band as a format file holds them.
  TQRDBText* AddDataText(const std::u16string& name, const std::u16string& field, int left, int top) {
    // The text is owned by the report form but parented to the detail band, so the designer finds
    // it among the band's controls.
    auto* text = new TQRDBText(form());
    text->SetName(name);
    text->SetParent(band);
    text->SetDataSet(data());
    text->SetDataField(field);
    text->SetLeft(left);
    text->SetTop(top);
    return text;
  }
  TQRLabel* AddText(const std::u16string& name, const std::u16string& caption, int left, int top) {
    auto* text = new TQRLabel(form());
    text->SetName(name);
    text->SetParent(band);
    text->SetCaption(caption);
    text->SetLeft(left);
    text->SetTop(top);
    return text;
  }

  // The designer on `record`, shown (not modally) so that drags can run.
  TFDetalleEtiqueta* Show() {
    // The designer works on the test's own record; ShowActive shows it without a modal loop, so
    // the test body can drive the mouse directly.
    designer = new TFDetalleEtiqueta(nullptr, &record);
    ShowActive(designer);
    return designer;
  }

  // The designer shown modally; `steps` run inside the modal loop.
  int RunModal(const std::function<void(TFDetalleEtiqueta&)>& steps) {
    // The global designer pointer is set as well, and CancelKeepsTheBandAndOkRebuildsIt checks
    // that it is cleared again on close.
    designer = new TFDetalleEtiqueta(nullptr, &record);
    FDetalleEtiqueta = designer;
    QPointer<TFDetalleEtiqueta> shown = designer;
    // A zero-delay single shot fires only once ShowModal's loop is running, and it is dropped if
    // the designer is destroyed first. Capturing steps by reference is fine because RunModal waits
    // for the loop to end.
    QTimer::singleShot(0, designer, [shown, &steps] { steps(*shown); });
    // ShowModal returns the modal result that the steps set by executing the OK or cancel action.
    const int result = designer->ShowModal();
    // The designer frees itself on closing; flushing here makes designer.isNull() true by the time
    // the caller checks it.
    FlushDeletes();
    return result;
  }

  static std::vector<TDesignerLabel*> Labels(QWidget* parent) {
    std::vector<TDesignerLabel*> labels;
    // Only direct children are collected, in Qt's child order, so the lists and names that the
    // tests compare follow that order.
    for (QObject* child : parent->children())
      if (auto* label = qobject_cast<TDesignerLabel*>(child)) labels.push_back(label);
    return labels;
  }
  static std::vector<std::string> Names(const std::vector<TDesignerLabel*>& labels) {
    std::vector<std::string> names;
    for (TDesignerLabel* label : labels) names.push_back(label->objectName().toStdString());
    return names;
  }
  TDesignerLabel* ListLabel(const char* field) const {
    // Matches the exact name among the list's direct children only, so a placed label whose name
    // carries a "_x_" suffix is never taken for the list label.
    return designer->pListaCampos->findChild<TDesignerLabel*>(
        QStringLiteral("LField_") + QLatin1String(field), Qt::FindDirectChildrenOnly);
  }
  int FieldIndex(const std::u16string& name) const {
    for (int i = 0; i < data()->FieldCount(); ++i)
      if (data()->Fields(i)->FieldName() == name) return i;
    return -1;
  }
  // The list slot of a field label.
  static QPoint Slot(const TDesignerLabel* label) {
    // The slot is indexed by the field's index in the data set, not by its position in the list.
    // For example, a label 13 pixels high with tag 2 sits at 20, (13 + 2) * 2 + 10 = 40, and a
    // field left out of the list still leaves its gap.
    return QPoint(20, (label->height() + 2) * label->Tag() + 10);
  }

  // A snapshot of one band control. The defaulted comparison lets a whole band be compared before
  // and after a run, including each control's class, position and tag.
  struct BandControl {
    std::string className;
    std::u16string name;
    std::u16string value;  // data field or caption
    int left = 0;
    int top = 0;
    int tag = 0;
    bool operator==(const BandControl&) const = default;
  };
  std::vector<BandControl> BandControls() const {
    std::vector<BandControl> controls;
    for (int i = 0; i < band->ControlCount(); ++i) {
      TControl* c = band->Controls(i);
      BandControl one{c->ClassName(), c->Name(), u"", c->Left(), c->Top(), c->Tag()};
      // The data-text case is tried first, so a data text reports its data field; other custom
      // labels report their caption, and every other control (a shape, say) reports an empty
      // value.
      if (auto* text = dynamic_cast<TQRDBText*>(c))
        one.value = text->DataField();
      else if (auto* label = dynamic_cast<TQRCustomLabel*>(c))
        one.value = label->Caption();
      controls.push_back(one);
    }
    return controls;
  }

  // Mouse events as the user makes them: a press on `grabbed` at `grip`
  // (its coordinates), moves through `path` (points of the given controls),
  // and the release at the last point.
  struct At {
    QWidget* control;
    QPoint point;
  };
  void Drag(QWidget* grabbed, QPoint grip, const std::vector<At>& path) {
    std::vector<QPoint> global;
    // Every point is mapped to screen coordinates before the drag starts, so later steps use the
    // positions of the controls as they stood before any label moved or changed parent.
    for (const At& step : path) global.push_back(step.control->mapToGlobal(step.point));
    // The press, the moves and the release go through the fixture's mouse driver with the designer
    // as the window; an empty path presses and releases at the grip without moving.
    DragMouse(designer, grabbed, grip, global);
    FlushDeletes();
  }

  // Shared by all tests in the suite, and set only in SetUpTestSuite and TearDownTestSuite.
  static inline FirebirdTestDb* db = nullptr;
  static inline TFEtiquetasLIB* window = nullptr;

  // Each test gets a fresh page record, and the designer reads and rebuilds the report that this
  // record holds.
  TPaginaEtiqueta record;
  TQRCustomBand* band = nullptr;
  int fieldCount = 0;
  // A guarded pointer, because a modal designer deletes itself on close and this member must then
  // read as null.
  QPointer<TFDetalleEtiqueta> designer;
};

TEST_F(DesignerTest, ConstructionSetsCaptionTextAndFontBox) {
  // Closed first, so the designer is shown a data set that was not active.
  data()->Close();
  Show();
  EXPECT_EQ(designer->Caption(), u"Detalle Etiqueta");
  EXPECT_EQ(designer->ETexto->Text(), u"Escriba aquí el texto");
  EXPECT_EQ(designer->FListFont->Name(), u"Arial");
  EXPECT_EQ(designer->FListFont->Size(), 8);
  EXPECT_EQ(designer->LFuente->Caption(), u"Arial Tam.: 8");
  EXPECT_EQ(designer->LFuente->Font().Name(), u"Arial");
  // The designer records whether it found the data set open; here it was closed.
  EXPECT_FALSE(designer->FDataSetWasActive);
}

// --- the picture and the form's size ------------------------------------------

struct PictureCase {
  // One sizing case: the label in millimetres, then the expected picture size, client size and
  // scroll bar state in pixels.
  const char* what;
  double width, height;  // millimetres
  int pictureWidth, pictureHeight;
  int formWidth, formHeight;
  bool scrolls;
};

TEST_F(DesignerTest, PictureSizeCentringAndFormWidth) {
  // In the tall case the form height is 497 + (505 - 401 - 80) = 521. In the wide case the form
  // stops at 775 and the 670-pixel picture scrolls.
  const PictureCase cases[] = {
      {"70 x 37: narrower form, no scroll bar", 70, 37, 241, 132, 692 - 89, 497, false},
      {"fractions are truncated, not rounded", 35, 10, 125, 43, 692 - 205, 497, false},
      {"a tall label makes the form taller", 70, 150, 241, 505, 603, 497 + (505 - 401 - 80), false},
      {"a wide label stops the form at 775 and scrolls", 200, 37, 670, 132, 775, 497, true},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.what);
    record.SetLabelWidth(c.width);
    record.SetLabelHeight(c.height);
    Show();
    EXPECT_EQ(designer->pEtiqueta->width(), c.pictureWidth);
    EXPECT_EQ(designer->pEtiqueta->height(), c.pictureHeight);
    EXPECT_EQ(designer->ClientWidth(), c.formWidth);
    EXPECT_EQ(designer->ClientHeight(), c.formHeight);
    // Integer division centres the picture vertically in the work area.
    EXPECT_EQ(designer->pEtiqueta->y(), (designer->pCuerpoLeft->height() - c.pictureHeight) / 2);
    EXPECT_EQ(designer->ScrollBar1->isVisible(), c.scrolls);
    // Without scrolling, the picture's left edge always stays at 40.
    EXPECT_EQ(designer->pEtiqueta->x(), 40);
    if (c.scrolls) {
      QScrollBar* bar = designer->ScrollBar1;
      // The whole picture is the scroll length: Qt's maximum is the last
      // position of a thumb one page long.
      EXPECT_EQ(bar->pageStep(), 410);  // the work area's width before the form narrowed
      EXPECT_EQ(bar->maximum(), c.pictureWidth - 410);
      // The thumb dragged to the end of its track stays there and shows the
      // picture's right edge.
      bar->setValue(bar->maximum());
      EXPECT_EQ(bar->value(), bar->maximum());
      // With 670 pixels of picture, the maximum is 670 - 410 = 260, so x = 40 - 260 = -220 and the
      // right edge at -220 + 670 = 450 still lies inside the work area.
      EXPECT_EQ(designer->pEtiqueta->x(), 40 - (c.pictureWidth - 410));
      EXPECT_LE(designer->pEtiqueta->x() + designer->pEtiqueta->width(), designer->pCuerpoLeft->width());
      // The scroll value shifts the picture left by the same amount: 40 - 100 = -60.
      bar->setValue(100);
      EXPECT_EQ(designer->pEtiqueta->x(), -60);
    }
    // Deleted at the end of each case so the next Show builds a new designer at the new size.
    delete designer.data();
  }
}

TEST_F(DesignerTest, PicturePixelsTruncatesInExtendedPrecision) {
  const struct {
    double mm;
    int pixels;
  } cases[] = {{0, 10}, {70, 241}, {37, 132}, {35, 125}, {10, 43}, {30, 109}, {100, 340}};
  // A zero-length side still gives 10 pixels, and 35 mm gives 125 while 70 mm gives 241, so the
  // size is not simply proportional.
  for (const auto& c : cases) EXPECT_EQ(TFDetalleEtiqueta::PicturePixels(c.mm), c.pixels) << c.mm;
}

// --- the field list -------------------------------------------------------------

TEST_F(DesignerTest, FieldListShowsEveryFieldInItsSlotWithoutThePrefixes) {
  // The data set is open here, as SetUp left it.
  Show();
  const struct {
    const char* field;
    std::u16string caption;
  } cases[] = {
      {"NOMBRE", u"NOMBRE"},
      {"C_B_CODIGO", u"CODIGO"},
      {"I_M_P_PRECIO", u"PRECIO"},
      {"c_b_minus", u"c_b_minus"},  // the prefixes are compared in upper case only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    TDesignerLabel* label = ListLabel(c.field);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), c.caption);
    // A list label's tag is its field's index in the data set.
    EXPECT_EQ(label->Tag(), FieldIndex(FromQString(QString::fromLatin1(c.field))));
    EXPECT_EQ(label->pos(), Slot(label));
    EXPECT_EQ(label->Font().Name(), u"Arial");
    // The display label stays in the label data set.
    EXPECT_EQ(data()->FieldByName(FromQString(QString::fromLatin1(c.field)))->DisplayLabel(), c.caption);
  }
  // One list label for each field of the host table.
  EXPECT_EQ(static_cast<int>(Labels(designer->pListaCampos).size()), data()->FieldCount());
  // The four host columns fit in the list, so no scroll bar is shown.
  EXPECT_FALSE(designer->ScrollBar2->isVisible());
  // Without scrolling, the list exactly fills its parent panel.
  EXPECT_EQ(designer->pListaCampos->geometry(), designer->pListaCamposParent->rect());
}

TEST_F(DesignerTest, ManyFieldsScrollTheList) {
  // An in-memory set with forty string fields, CAMPO0 to CAMPO39, never opened.
  TJvMemoryData many(nullptr);
  for (int i = 0; i < 40; ++i)
    many.FieldDefs().Add(u"CAMPO" + FromQString(QString::number(i)), TFieldType::ftString, 10);
  TDataSet* own = window->FLabelDataSet;
  // The designer reads the fields only while it is being built, so the window's own data set is
  // restored straight after Show for the later tests and the teardown.
  window->FLabelDataSet = &many;
  Show();
  window->FLabelDataSet = own;
  const int listHeight = designer->pListaCamposParent->height();
  EXPECT_TRUE(designer->ScrollBar2->isVisible());
  EXPECT_GT(designer->pListaCampos->height(), listHeight);
  // The scroll range is the part of the list that does not fit, and one page is the visible
  // height.
  EXPECT_EQ(designer->ScrollBar2->maximum(), designer->pListaCampos->height() - listHeight);
  EXPECT_EQ(designer->ScrollBar2->pageStep(), listHeight);
  TDesignerLabel* last = designer->pListaCampos->findChild<TDesignerLabel*>("LField_CAMPO39");
  ASSERT_NE(last, nullptr);
  // The list is made 5 pixels taller than the bottom of its last label.
  EXPECT_EQ(designer->pListaCampos->height(), last->y() + last->height() + 5);
  // At the end of the track the last field shows at the foot of the list, and the thumb stays.
  designer->ScrollBar2->setValue(designer->ScrollBar2->maximum());
  EXPECT_EQ(designer->ScrollBar2->value(), designer->ScrollBar2->maximum());
  EXPECT_EQ(designer->pListaCampos->y(), -(designer->pListaCampos->height() - listHeight));
  // The last label's bottom row is its top plus its height minus one, so at the end of the scroll
  // it sits 5 + 1 pixels above the foot of the visible area.
  EXPECT_EQ(designer->pListaCampos->mapTo(designer->pListaCamposParent, last->geometry().bottomLeft()).y(),
            listHeight - 5 - 1);
  // The data set was closed: the designer opened it for the list and closed it again.
  EXPECT_FALSE(many.Active());
  EXPECT_EQ(Labels(designer->pListaCampos).size(), 40u);
  delete designer.data();
}

TEST_F(DesignerTest, FieldsWhoseNamesCannotNameAControlAreNotOffered) {
  // A host statement may give any column name; one that cannot stand in a
  // component name, or that holds the separator "_x_", would be stored
  // under a wrong field or not at all.
  TJvMemoryData odd(nullptr);
  // Of these names, the expected list drops only "PRECIO VENTA" and "A_x_B"; "AÑO" and "REF2" are
  // kept.
  for (const char16_t* name : {u"NOMBRE", u"PRECIO VENTA", u"A_x_B", u"AÑO", u"REF2"})
    odd.FieldDefs().Add(name, TFieldType::ftString, 10);
  TDataSet* own = window->FLabelDataSet;
  window->FLabelDataSet = &odd;
  Show();
  window->FLabelDataSet = own;
  // Labels come out in field order, and the two dropped fields leave no label.
  EXPECT_EQ(Names(Labels(designer->pListaCampos)),
            (std::vector<std::string>{"LField_NOMBRE", "LField_AÑO", "LField_REF2"}));
  TDesignerLabel* ref = designer->pListaCampos->findChild<TDesignerLabel*>("LField_REF2");
  ASSERT_NE(ref, nullptr);
  // REF2 is the fifth field, so its tag and slot stay at index 4 even though only three labels are
  // offered.
  EXPECT_EQ(ref->Tag(), 4);  // still the field's index in the data set
  EXPECT_EQ(ref->pos(), Slot(ref));
  delete designer.data();
}

TEST_F(DesignerTest, TheDataSetIsLeftOpenOrClosedAsItWasFound) {
  // Both starting states are checked with a new designer each time.
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "closed");
    if (open)
      data()->Open();
    else
      data()->Close();
    Show();
    // The designer's flag reflects the state it found, and the data set is back in that same state
    // once it is built.
    EXPECT_EQ(designer->FDataSetWasActive, open);
    EXPECT_EQ(static_cast<int>(Labels(designer->pListaCampos).size()), fieldCount);
    // The list is filled whether or not the set was open, and the set's own state is left
    // unchanged.
    EXPECT_EQ(data()->Active(), open);
    delete designer.data();
  }
}

TEST_F(DesignerTest, WithoutALabelWindowTheListIsEmpty) {
  // With no label window there are no fields to list; SetUp restores the global for the next test.
  FEtiquetasLIB = nullptr;
  Show();
  EXPECT_TRUE(Labels(designer->pListaCampos).empty());
  // With no labels, the list keeps its parent's height.
  EXPECT_EQ(designer->pListaCampos->height(), designer->pListaCamposParent->height());
}

// --- reading the layout and rebuilding it -------------------------------------------

TEST_F(DesignerTest, ReadsDataTextsAndTextLabelsAndSkipsTheRest) {
  TQRDBText* field = AddDataText(u"Text_NOMBRE_x_4", u"NOMBRE", 12, 7);
  field->Font().SetName(u"Courier New");
  field->Font().SetSize(14);
  AddText(u"QRLabel1", u"Hola", 30, 40);
  auto* shape = new TQRShape(form());
  shape->SetParent(band);
  auto* expr = new TQRExpr(form());
  expr->SetParent(band);
  AddDataText(u"Text_FALTA_x_1", u"FALTA", 1, 1);            // a field the data set lacks
  AddDataText(u"Text_i_m_p_precio", u"I_M_P_PRECIO", 5, 9);  // no "_x_": up to the end; case ignored
  AddDataText(u"QRDBText9", u"NOMBRE", 2, 2);                // the name does not follow the pattern
  // The detail band now holds five data texts, one caption label, a shape and an expression, but
  // only three of them follow the patterns the designer reads.
  Show();
  const std::vector<TDesignerLabel*> placed = Labels(designer->pEtiqueta);
  // Placed labels are renumbered with "_x_" and a running number in the order they were read: 0,
  // 1, 2. Text labels become "LTexto_" plus that number.
  EXPECT_EQ(Names(placed),
            (std::vector<std::string>{"LField_NOMBRE_x_0", "LTexto_1", "LField_I_M_P_PRECIO_x_2"}));
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0]->pos(), QPoint(12, 7));
  EXPECT_EQ(placed[0]->Caption(), u"NOMBRE");
  EXPECT_EQ(placed[0]->Tag(), FieldIndex(u"NOMBRE"));
  EXPECT_EQ(placed[0]->Font().Name(), u"Courier New");
  EXPECT_EQ(placed[0]->Font().Size(), 14);
  EXPECT_EQ(placed[1]->pos(), QPoint(30, 40));
  EXPECT_EQ(placed[1]->Caption(), u"Hola");
  // Text labels carry tag -1, which sets them apart from fields, whose tags are at least 0.
  EXPECT_EQ(placed[1]->Tag(), -1);
  EXPECT_EQ(placed[2]->Caption(), u"PRECIO");
  // The running number has moved past the three labels that were read.
  EXPECT_EQ(designer->FCounter, 3);
}

TEST_F(DesignerTest, CancelKeepsTheBandAndOkRebuildsIt) {
  AddDataText(u"Text_NOMBRE_x_4", u"NOMBRE", 12, 7);
  AddText(u"QRLabel1", u"Hola", 30, 40);
  auto* shape = new TQRShape(form());
  shape->SetName(u"QRShape1");
  shape->SetParent(band);
  AddDataText(u"Text_FALTA_x_1", u"FALTA", 1, 1);
  // The band's full contents are captured before either run: two data texts, a caption label and a
  // shape.
  const std::vector<BandControl> before = BandControls();

  // Cancel returns mrCancel and leaves the band exactly as it was.
  EXPECT_EQ(RunModal([](TFDetalleEtiqueta& d) { d.acCancelar->Execute(); }), mrCancel);
  EXPECT_EQ(BandControls(), before);
  EXPECT_TRUE(designer.isNull()) << "the designer frees itself when it closes";
  EXPECT_EQ(FDetalleEtiqueta, nullptr);

  // A second designer on the same record; OK rebuilds the band from the designer's labels.
  EXPECT_EQ(RunModal([](TFDetalleEtiqueta& d) { d.acAceptar->Execute(); }), mrOk);
  EXPECT_TRUE(designer.isNull());
  // Only what the designer read comes back: the shape and the text for the missing field FALTA are
  // gone. The data text is renumbered from 0 and gets tag 0, since NOMBRE has no prefix, and the
  // caption label is named "LTexto_11".
  const std::vector<BandControl> after{
      {"TQRDBText", u"Text_NOMBRE_x_0", u"NOMBRE", 12, 7, 0},
      {"TQRLabel", u"LTexto_11", u"Hola", 30, 40, -1},
  };
  EXPECT_EQ(BandControls(), after);
  auto* text = dynamic_cast<TQRDBText*>(band->Controls(0));
  ASSERT_NE(text, nullptr);
  // The rebuilt text is tied to the report's data set, owned by the band's owner and belongs to
  // the record's report.
  EXPECT_EQ(text->DataSet(), record.FQuickRep->DataSet());
  EXPECT_EQ(text->Owner(), band->Owner());
  EXPECT_EQ(text->ParentReport(), record.FQuickRep);
}

TEST_F(DesignerTest, ARebuiltLayoutSurvivesTheFormatFile) {
  TQRDBText* field = AddDataText(u"Text_C_B_CODIGO_x_0", u"C_B_CODIGO", 21, 33);
  field->Font().SetName(u"Courier New");
  field->Font().SetSize(16);
  field->SetParentFont(false);
  AddText(u"QRLabel1", u"Precio:", 3, 60);
  // The rebuild runs first, so what is saved is the designer's output.
  RunModal([](TFDetalleEtiqueta& d) { d.acAceptar->Execute(); });
  const std::vector<BandControl> rebuilt = BandControls();
  ASSERT_EQ(rebuilt.size(), 2u);
  ASSERT_TRUE(form()->SaveFormat(AnsiString("EtqArt_Disenyo.dfm")));
  // Loading replaces the form's report, so the detail band is read again from the loaded report
  // below.
  ASSERT_TRUE(form()->LoadFormat(AnsiString("EtqArt_Disenyo.dfm"), nullptr, data()));
  ASSERT_NE(form()->QuickRep, nullptr);
  band = form()->QuickRep->BandOfType(rbDetail);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(BandControls(), rebuilt);
  auto* text = dynamic_cast<TQRDBText*>(band->Controls(0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Font().Name(), u"Courier New");
  EXPECT_EQ(text->Font().Size(), 16);
  // The C_B_ prefix gives tag 2, and that tag survives saving and loading like the Courier New 16
  // font.
  EXPECT_EQ(text->Tag(), 2);
}

TEST_F(DesignerTest, RebuiltNamesStayUniqueInTheReportForm) {
  // Components elsewhere in the form bearing the names the rebuild makes.
  auto* other = new TQRLabel(form());
  // Owned by the form but not on the band; these carry names the rebuild might otherwise pick.
  other->SetName(u"LTexto_00");
  auto* otherText = new TQRDBText(form());
  otherText->SetName(u"Text_NOMBRE_x_1");
  AddText(u"QRLabel1", u"uno", 0, 0);
  AddDataText(u"Text_NOMBRE_x_0", u"NOMBRE", 0, 20);
  RunModal([](TFDetalleEtiqueta& d) { d.acAceptar->Execute(); });
  const std::vector<BandControl> controls = BandControls();
  ASSERT_EQ(controls.size(), 2u);
  // The rebuild chose names that the form did not already hold.
  EXPECT_NE(controls[0].name, u"LTexto_00");
  EXPECT_NE(controls[1].name, u"Text_NOMBRE_x_1");
  // Looking up each new name in the form finds the band's control itself.
  EXPECT_EQ(form()->FindComponent(controls[0].name), band->Controls(0));
  EXPECT_EQ(form()->FindComponent(controls[1].name), band->Controls(1));
  EXPECT_EQ(controls[1].value, u"NOMBRE");
  // The report form outlives the test, so the extra components are deleted here.
  delete other;
  delete otherText;
}

TEST_F(DesignerTest, ARecordWithoutReportShowsAnEmptyLabelAndOkChangesNothing) {
  AddDataText(u"Text_NOMBRE_x_0", u"NOMBRE", 0, 0);
  const std::vector<BandControl> before = BandControls();
  TQuickRep* report = record.FQuickRep;
  // The designer gets a record with no report, so it has no band to read from or write to.
  record.FQuickRep = nullptr;
  EXPECT_EQ(RunModal([](TFDetalleEtiqueta& d) {
              // The picture is empty, but the field list is still filled from the label window.
              EXPECT_TRUE(Labels(d.pEtiqueta).empty());
              EXPECT_EQ(static_cast<int>(Labels(d.pListaCampos).size()), data()->FieldCount());
              d.acAceptar->Execute();
            }),
            mrOk);
  // The report is put back before the check, so the band can be compared again.
  record.FQuickRep = report;
  EXPECT_EQ(BandControls(), before);
}

// --- the font box -----------------------------------------------------------------

TEST_F(DesignerTest, FontChoiceGoesToTheFontBoxAndToFieldsTakenFromTheList) {
  Show();
  // Dialog answers are queued in order: the first click gets Courier New 12 bold, and the second
  // is cancelled through nullopt.
  TScriptedServices services;
  TFontDialogRequest courier;
  courier.Name = u"Courier New";
  courier.Size = 12;
  courier.Bold = true;
  services.AnswerFontDialog(courier);
  services.AnswerFontDialog(std::nullopt);
  // The click is made by calling the handler directly, with the button as the sender.
  designer->bFuenteClick(designer->bFuente);
  ASSERT_EQ(services.FontDialogs.size(), 1u);
  // The dialog opens on the font box's current font, Arial 8.
  EXPECT_EQ(services.FontDialogs[0].Name, u"Arial");
  EXPECT_EQ(services.FontDialogs[0].Size, 8);
  EXPECT_EQ(designer->LFuente->Caption(), u"Courier New Tam.: 12");
  designer->bFuenteClick(designer->bFuente);  // cancelled: nothing changes
  // The second dialog opened on the font chosen first; the cancelled answer leaves the box as it
  // was.
  EXPECT_EQ(services.FontDialogs.back().Name, u"Courier New");
  EXPECT_EQ(designer->LFuente->Caption(), u"Courier New Tam.: 12");

  TDesignerLabel* list = ListLabel("NOMBRE");
  // Dragging a field from the list creates a new label on the picture in the chosen font.
  Drag(list, QPoint(3, 3), {{designer->pEtiqueta, QPoint(52, 33)}});
  const std::vector<TDesignerLabel*> placed = Labels(designer->pEtiqueta);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->Font().Name(), u"Courier New");
  EXPECT_EQ(placed[0]->Font().Size(), 12);
  // The bold style carries over along with the name and the size.
  EXPECT_TRUE(placed[0]->Font().HasStyle(fsBold));
  // The list label keeps its own font.
  EXPECT_EQ(list->Font().Name(), u"Arial");
}

TEST_F(DesignerTest, MovingAPlacedLabelShowsItsFontButNotItsName) {
  TQRDBText* field = AddDataText(u"Text_NOMBRE_x_0", u"NOMBRE", 48, 30);
  field->Font().SetName(u"Courier New");
  Show();
  const std::vector<TDesignerLabel*> placed = Labels(designer->pEtiqueta);
  ASSERT_EQ(placed.size(), 1u);
  // An empty path is a press and release on the label with no move.
  Drag(placed[0], QPoint(3, 3), {});
  // The font box takes on the placed label's font.
  EXPECT_EQ(designer->LFuente->Font().Name(), u"Courier New");
  // The caption still names the designer's own font, Arial size 8.
  EXPECT_EQ(designer->LFuente->Caption(), u"Arial Tam.: 8");
}

// --- drag and drop --------------------------------------------------------------------

TEST_F(DesignerTest, AFieldDraggedFromTheListIsPlacedWhereItIsReleased) {
  Show();
  TDesignerLabel* list = ListLabel("NOMBRE");
  // The list slot is remembered so the test can check that the list label has not moved.
  const QPoint slot = list->pos();
  // Grip 3, 3: over the picture at 52, 33 the label goes to 49, 30, on the
  // 5-pixel grid 45, 30, and is dropped there.
  Drag(list, QPoint(3, 3), {{designer->pEtiqueta, QPoint(52, 33)}});
  const std::vector<TDesignerLabel*> placed = Labels(designer->pEtiqueta);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->objectName(), "LField_NOMBRE_x_0");
  EXPECT_EQ(placed[0]->pos(), QPoint(45, 30));
  EXPECT_EQ(placed[0]->Caption(), u"NOMBRE");
  // The placed label copies its list label's tag, which is the field's index.
  EXPECT_EQ(placed[0]->Tag(), list->Tag());
  // The list label stays in the list; a new label goes onto the picture.
  EXPECT_EQ(list->parentWidget(), designer->pListaCampos);
  EXPECT_EQ(list->pos(), slot);
  EXPECT_EQ(list->Font().Name(), u"Arial");
}

TEST_F(DesignerTest, PlacedFieldsGetTheTagOfTheirPrefix) {
  const struct {
    const char* field;
    int tag;
  } cases[] = {{"C_B_CODIGO", 2}, {"I_M_P_PRECIO", 3}, {"NOMBRE", 0}, {"c_b_minus", 0}};
  // In each case the band is emptied, one field is dropped, and the design is accepted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    while (band->ControlCount() > 0) delete band->Controls(0);
    // The drag runs inside the modal loop, where the designer's list and picture are live.
    RunModal([this, &c](TFDetalleEtiqueta& d) {
      Drag(ListLabel(c.field), QPoint(2, 2), {{d.pEtiqueta, QPoint(20, 20)}});
      d.acAceptar->Execute();
    });
    const std::u16string field = FromQString(QString::fromLatin1(c.field));
    ASSERT_EQ(BandControls().size(), 1u);
    EXPECT_EQ(BandControls()[0].className, "TQRDBText");
    // The data text's name is "Text_", then the field, then "_x_0".
    EXPECT_EQ(BandControls()[0].name, u"Text_" + field + u"_x_0");
    EXPECT_EQ(BandControls()[0].value, field);
    // The tag comes from the prefix: C_B_ gives 2 and I_M_P_ gives 3. No prefix, or a prefix in
    // lower case, gives 0.
    EXPECT_EQ(BandControls()[0].tag, c.tag);
  }
}

TEST_F(DesignerTest, APlacedLabelMovedOverItselfStaysOnTheTwoPixelGrid) {
  AddDataText(u"Text_NOMBRE_x_0", u"NOMBRE", 48, 30);
  RunModal([this](TFDetalleEtiqueta& d) {
    TDesignerLabel* placed = Labels(d.pEtiqueta).at(0);
    // From grip 3, 3 the cursor moves 7, 5 and stays on the label: 55, 35 snapped to 54, 34.
    Drag(placed, QPoint(3, 3), {{placed, QPoint(10, 8)}});
    const std::vector<TDesignerLabel*> now = Labels(d.pEtiqueta);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->pos(), QPoint(54, 34));
    // Moving a placed label appends another "_x_" number to its name.
    EXPECT_EQ(now[0]->objectName(), "LField_NOMBRE_x_0_x_1");
    d.acAceptar->Execute();
  });
  // The rebuild gives back the first number, the new position and the field's tag.
  EXPECT_EQ(BandControls(),
            (std::vector<BandControl>{{"TQRDBText", u"Text_NOMBRE_x_0", u"NOMBRE", 54, 34, 0}}));
}

TEST_F(DesignerTest, APlacedLabelMovedAcrossThePictureKeepsItsField) {
  AddDataText(u"Text_I_M_P_PRECIO_x_0", u"I_M_P_PRECIO", 10, 10);
  Show();
  TDesignerLabel* placed = Labels(designer->pEtiqueta).at(0);
  Drag(placed, QPoint(2, 2),
       {{designer->pEtiqueta, QPoint(120, 80)}, {designer->pEtiqueta, QPoint(150, 90)}});
  const std::vector<TDesignerLabel*> now = Labels(designer->pEtiqueta);
  ASSERT_EQ(now.size(), 1u);
  // The number appended after the move is not fixed, so only the start of the name is checked.
  EXPECT_TRUE(now[0]->objectName().startsWith("LField_I_M_P_PRECIO_x_0_x_"));
  EXPECT_EQ(now[0]->Caption(), u"PRECIO");
  // The cursor left the label: 148, 88 on the 5-pixel grid.
  EXPECT_EQ(now[0]->pos(), QPoint(145, 85));
}

TEST_F(DesignerTest, FieldsDraggedOffThePictureGoBackToTheirListSlot) {
  struct Target {
    const char* what;
    std::function<At(TFDetalleEtiqueta&)> at;
  };
  // Every target lies off the picture; each one is reached after first passing through the work
  // area at 5, 200.
  const Target targets[] = {
      {"field list",
       [](TFDetalleEtiqueta& d) {
         return At{d.pListaCampos, QPoint(150, 100)};
       }},
      {"title of the list",
       [](TFDetalleEtiqueta& d) {
         return At{d.Panel2, QPoint(5, 5)};
       }},
      {"text group",
       [](TFDetalleEtiqueta& d) {
         return At{d.gbTexto, QPoint(3, 45)};
       }},
      {"text edit",
       [](TFDetalleEtiqueta& d) {
         return At{d.ETexto, QPoint(100, 10)};
       }},
      {"font group",
       [](TFDetalleEtiqueta& d) {
         return At{d.GroupBox1, QPoint(150, 45)};
       }},
      {"work area",
       [](TFDetalleEtiqueta& d) {
         return At{d.pCuerpoLeft, QPoint(5, 5)};
       }},
      {"header",
       [](TFDetalleEtiqueta& d) {
         return At{d.pCabecera, QPoint(300, 5)};
       }},
      {"footer",
       [](TFDetalleEtiqueta& d) {
         return At{d.pPie, QPoint(5, 5)};
       }},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.what);
    while (band->ControlCount() > 0) delete band->Controls(0);
    AddDataText(u"Text_C_B_CODIGO_x_0", u"C_B_CODIGO", 20, 20);
    Show();
    TDesignerLabel* placed = Labels(designer->pEtiqueta).at(0);
    // The target point is computed before the drag, as Drag maps every point at the start.
    Drag(placed, QPoint(2, 2), {{designer->pCuerpoLeft, QPoint(5, 200)}, t.at(*designer)});
    EXPECT_TRUE(Labels(designer->pEtiqueta).empty());
    // A field label dropped off the picture is moved back into the list, not deleted, so its
    // pointer is still valid.
    EXPECT_EQ(placed->parentWidget(), designer->pListaCampos);
    // It takes its field's slot, which is where the list label for that field sits.
    EXPECT_EQ(placed->pos(), ListLabel("C_B_CODIGO")->pos());
    // It goes back to the list's Arial font.
    EXPECT_EQ(placed->Font().Name(), u"Arial");
    delete designer.data();
  }
}

TEST_F(DesignerTest, TextsDraggedOffThePictureAreDeleted) {
  struct Target {
    const char* what;
    std::function<At(TFDetalleEtiqueta&)> at;
  };
  const Target targets[] = {
      {"field list",
       [](TFDetalleEtiqueta& d) {
         return At{d.pListaCampos, QPoint(150, 100)};
       }},
      {"text edit",
       [](TFDetalleEtiqueta& d) {
         return At{d.ETexto, QPoint(100, 10)};
       }},
      {"work area",
       [](TFDetalleEtiqueta& d) {
         return At{d.pCuerpoLeft, QPoint(5, 5)};
       }},
      {"footer",
       [](TFDetalleEtiqueta& d) {
         return At{d.pPie, QPoint(5, 5)};
       }},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.what);
    while (band->ControlCount() > 0) delete band->Controls(0);
    AddText(u"QRLabel1", u"Oferta", 20, 20);
    Show();
    // Held in a guarded pointer because a dropped text is deleted, and the pointer then reads as
    // null.
    QPointer<TDesignerLabel> text = Labels(designer->pEtiqueta).at(0);
    Drag(text, QPoint(2, 2), {{designer->pCuerpoLeft, QPoint(5, 200)}, t.at(*designer)});
    EXPECT_TRUE(text.isNull());
    EXPECT_TRUE(Labels(designer->pEtiqueta).empty());
    delete designer.data();
  }
}

TEST_F(DesignerTest, ADropOnAListLabelTakesFieldsOffButLeavesTexts) {
  // Straight from the picture onto a list label: the dragged label stays
  // where it was on the picture until the drop.
  const struct {
    const char* what;
    bool text;
  } cases[] = {{"field", false}, {"text", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (band->ControlCount() > 0) delete band->Controls(0);
    if (c.text)
      AddText(u"QRLabel1", u"Oferta", 30, 20);
    else
      AddDataText(u"Text_NOMBRE_x_0", u"NOMBRE", 30, 20);
    Show();
    TDesignerLabel* placed = Labels(designer->pEtiqueta).at(0);
    // The single step is straight onto the I_M_P_PRECIO list label, with no move over the work
    // area first.
    Drag(placed, QPoint(2, 2), {{ListLabel("I_M_P_PRECIO"), QPoint(3, 3)}});
    if (c.text) {
      ASSERT_EQ(Labels(designer->pEtiqueta).size(), 1u);
      // The text is still on the picture at its first position, so the drop did nothing to it.
      EXPECT_EQ(placed->parentWidget(), designer->pEtiqueta);
      EXPECT_EQ(placed->pos(), QPoint(30, 20));
    } else {
      EXPECT_TRUE(Labels(designer->pEtiqueta).empty());
      EXPECT_EQ(placed->parentWidget(), designer->pListaCampos);
      // The field goes back to its own slot, the one for NOMBRE, not to the label it was dropped
      // on.
      EXPECT_EQ(placed->pos(), ListLabel("NOMBRE")->pos());
    }
    delete designer.data();
  }
}

TEST_F(DesignerTest, ANewTextIsDraggedOutOfTheEdit) {
  Show();
  designer->ETexto->SetText(u"Oferta especial del mes");
  // Pressed at 25, 14 of the edit, the new label (at the edit's corner + 5)
  // is gripped at 20, 9. Over the picture at 3, 1 it goes to -17, -8, on
  // the 5-pixel grid -15, -5; the drop puts its left at 0 and keeps its top.
  Drag(designer->ETexto, QPoint(25, 14), {{designer->pEtiqueta, QPoint(3, 1)}});
  const std::vector<TDesignerLabel*> placed = Labels(designer->pEtiqueta);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->objectName(), "LTexto_0");
  EXPECT_EQ(placed[0]->Caption(), u"Oferta especial del mes");
  EXPECT_EQ(placed[0]->Tag(), -1);
  EXPECT_EQ(placed[0]->Font().Name(), designer->LFuente->Font().Name());
  EXPECT_EQ(placed[0]->pos(), QPoint(0, -5));
  // After a drop, the whole text of the edit is selected.
  EXPECT_EQ(designer->ETexto->SelLength(), static_cast<int>(designer->ETexto->Text().size()));

  // The next one gets the next running number; a plain click leaves nothing.
  Drag(designer->ETexto, QPoint(25, 14), {});
  Drag(designer->ETexto, QPoint(25, 14), {{designer->ETexto, QPoint(27, 15)}});  // below the threshold
  // The click and the too-short move used up running numbers 1 and 2, so this label becomes
  // LTexto_3.
  Drag(designer->ETexto, QPoint(25, 14), {{designer->pEtiqueta, QPoint(60, 60)}});
  EXPECT_EQ(Names(Labels(designer->pEtiqueta)), (std::vector<std::string>{"LTexto_0", "LTexto_3"}));
  // The labels made by the click and the short move are not left in the text group.
  EXPECT_TRUE(Labels(designer->gbTexto).empty());
  // No label numbered 1 or 2 is left anywhere in the designer.
  EXPECT_TRUE(designer->findChildren<TDesignerLabel*>(QRegularExpression("^LTexto_[12]$")).isEmpty());
}

TEST_F(DesignerTest, OnlyDesignerLabelsAreAccepted) {
  Show();
  // The font button is not a designer label, so none of the handlers may take it.
  QWidget* stranger = designer->bFuente;
  const QPoint where = stranger->pos();
  const struct {
    const char* what;
    std::function<void(bool&)> over;
  } handlers[] = {
      {"picture",
       [&](bool& a) {
         designer->pEtiquetaDragOver(designer->pEtiqueta, stranger, 5, 5, TDragState::dsDragMove, a);
       }},
      {"label",
       [&](bool& a) {
         designer->PlacedLabelDragOver(ListLabel("NOMBRE"), stranger, 5, 5, TDragState::dsDragMove, a);
       }},
      {"list",
       [&](bool& a) {
         designer->pListaCamposDragOver(designer->pListaCampos, stranger, 5, 5, TDragState::dsDragMove, a);
       }},
      {"work area",
       [&](bool& a) {
         designer->pCuerpoLeftDragOver(designer->pCuerpoLeft, stranger, 5, 5, TDragState::dsDragMove, a);
       }},
  };
  for (const auto& h : handlers) {
    SCOPED_TRACE(h.what);
    // Starts as true, so each handler must clear it for the check to pass.
    bool accept = true;
    h.over(accept);
    EXPECT_FALSE(accept);
    // The button keeps its parent and position after every drag-over handler.
    EXPECT_EQ(stranger->parentWidget(), designer->GroupBox1);
    EXPECT_EQ(stranger->pos(), where);
  }
  // The drops are also called directly; they leave the picture empty and the button where it was.
  designer->pEtiquetaDragDrop(designer->pEtiqueta, stranger, 5, 5);
  designer->pListaCamposDragDrop(designer->pListaCampos, stranger, 5, 5);
  EXPECT_TRUE(Labels(designer->pEtiqueta).empty());
  EXPECT_EQ(stranger->parentWidget(), designer->GroupBox1);
}

}  // namespace
