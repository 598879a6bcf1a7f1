// The page and label geometry of a format: the record's own rules, what it
// reads from a stored format and what it writes into the label report.
#include "labels/PaginaEtiqueta.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/Informes.h"
#include "labels/TIniEtiquetas.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/report/TPrinter.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQuickRep.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/labels/LabelFormFixture.h"

namespace {

// Built once at namespace scope, so it lasts for the whole test program; the tests reach the
// labels folder only through LabelSandbox::LabelsFolder().
const LabelSandbox sandbox;

// Every geometry field of a TPaginaEtiqueta, in the order Of fills them. Sizes are in millimetres,
// and type is the page-type index: 0 is A4 portrait and 5 is a size of its own.
struct Geometry {
  int type;
  double width, height, top, side;
  int columns, rows;
  double hPitch, vPitch, labelWidth, labelHeight;
};

// Copies the record field by field into a Geometry, so one record can be checked against another
// through ExpectGeometry.
Geometry Of(const TPaginaEtiqueta& r) {
  return {r.FPageType, r.FPageWidth,       r.FPageHeight,    r.FTopMargin,  r.FSideMargin, r.FColumns,
          r.FRows,     r.FHorizontalPitch, r.FVerticalPitch, r.FLabelWidth, r.FLabelHeight};
}

void ExpectGeometry(const TPaginaEtiqueta& r, const Geometry& g) {
  EXPECT_EQ(r.FPageType, g.type);
  EXPECT_NEAR(r.FPageWidth, g.width, 1e-9);
  EXPECT_NEAR(r.FPageHeight, g.height, 1e-9);
  EXPECT_NEAR(r.FTopMargin, g.top, 1e-9);
  EXPECT_NEAR(r.FSideMargin, g.side, 1e-9);
  EXPECT_EQ(r.FColumns, g.columns);
  EXPECT_EQ(r.FRows, g.rows);
  EXPECT_NEAR(r.FHorizontalPitch, g.hPitch, 1e-9);
  EXPECT_NEAR(r.FVerticalPitch, g.vPitch, 1e-9);
  EXPECT_NEAR(r.FLabelWidth, g.labelWidth, 1e-9);
  EXPECT_NEAR(r.FLabelHeight, g.labelHeight, 1e-9);
}

// A record nobody has set: an A4 sheet of 210 x 297 with no margins, 3 columns by 8 rows, and
// pitches and label sizes of 0.
const Geometry kConstructed = {0, 210, 297, 0, 0, 3, 8, 0, 0, 0, 0};

// Also checks that the name is empty, there is no report and the record is modifiable. A failed
// read must give back exactly this (see ACatalogueValue... and the loop below).
void ExpectConstructed(const TPaginaEtiqueta& r) {
  EXPECT_EQ(r.FFormatName, AnsiString());
  ExpectGeometry(r, kConstructed);
  EXPECT_EQ(r.FQuickRep, nullptr);
  EXPECT_TRUE(r.FModifiable);
}

TEST(TPaginaEtiqueta, ANewRecordIsAnA4SheetOfThreeByEight) {
  TPaginaEtiqueta r;
  ExpectConstructed(r);
  EXPECT_STREQ(TPaginaEtiqueta::kPageTypeNames[1], "A4 Horizontal (29,7 x 21 cm)");
  EXPECT_STREQ(TPaginaEtiqueta::kPageTypeNames[5], "A Medida");
}

// Each case applies its calls in turn to a fresh record. {4, 0} shows that type 0 restores the A4
// sizes. {3, 7} and {3, -1} show that an unknown type falls back to type 0 with A4 sizes. {3, 5}
// shows that type 5 keeps the 210 x 148 left by type 3.
TEST(TPaginaEtiqueta, PageTypesSetTheirSizes) {
  struct Case {
    std::vector<int> calls;
    int type;
    double width, height;
  };
  const Case cases[] = {
      {{1}, 1, 297, 210},     {{2}, 2, 148, 210},    {{3}, 3, 210, 148},
      {{4}, 4, 182, 257},     {{4, 0}, 0, 210, 297}, {{3, 7}, 0, 210, 297},
      {{3, -1}, 0, 210, 297}, {{3, 5}, 5, 210, 148},  // a size of its own keeps the sizes it has
  };
  for (const Case& c : cases) {
    TPaginaEtiqueta r;
    for (int t : c.calls) r.SetPageType(t);
    SCOPED_TRACE(::testing::PrintToString(c.calls));
    EXPECT_EQ(r.FPageType, c.type);
    EXPECT_EQ(r.FPageWidth, c.width);
    EXPECT_EQ(r.FPageHeight, c.height);
  }
}

// Page sizes and margins are clamped to 0 from below, and columns and rows to 1. Label sizes are
// not clamped, and nothing has an upper bound.
TEST(TPaginaEtiqueta, SettersKeepValuesInRange) {
  TPaginaEtiqueta r;
  r.SetPageWidth(-0.5);
  r.SetPageHeight(-1);
  r.SetTopMargin(-2);
  r.SetSideMargin(-3);
  r.SetColumns(0);
  r.SetRows(-3);
  r.SetLabelHeight(-4);  // label sizes are stored as given
  EXPECT_EQ(r.FPageWidth, 0);
  EXPECT_EQ(r.FPageHeight, 0);
  EXPECT_EQ(r.FTopMargin, 0);
  EXPECT_EQ(r.FSideMargin, 0);
  EXPECT_EQ(r.FColumns, 1);
  EXPECT_EQ(r.FRows, 1);
  EXPECT_EQ(r.FLabelHeight, -4);
  r.SetColumns(4);
  r.SetRows(12);
  r.SetPageWidth(1000);  // no upper bound
  EXPECT_EQ(r.FColumns, 4);
  EXPECT_EQ(r.FRows, 12);
  EXPECT_EQ(r.FPageWidth, 1000);
}

// A pitch set below the current label size is raised to it (10 becomes 50, 29.9 becomes 30). A
// label size set later does not revisit the pitch.
TEST(TPaginaEtiqueta, PitchesAreNeverBelowTheLabelSizeOfTheMoment) {
  TPaginaEtiqueta r;
  r.SetLabelWidth(50);
  r.SetHorizontalPitch(10);
  EXPECT_EQ(r.FHorizontalPitch, 50);
  r.SetHorizontalPitch(70);
  EXPECT_EQ(r.FHorizontalPitch, 70);
  r.SetLabelWidth(80);  // a later label size leaves the pitch
  EXPECT_EQ(r.FHorizontalPitch, 70);
  EXPECT_EQ(r.FLabelWidth, 80);

  r.SetLabelHeight(30);
  r.SetVerticalPitch(29.9);
  EXPECT_EQ(r.FVerticalPitch, 30);
  r.SetVerticalPitch(1e6);
  EXPECT_EQ(r.FVerticalPitch, 1e6);
}

// Every field of the source is set away from its constructed value, including type 5 with its own
// sizes and FModifiable false, so a field that Assign skipped would show.
TEST(TPaginaEtiqueta, AssignCopiesEveryField) {
  // Exists only to give FQuickRep a distinct non-null address; the copy must hold that same
  // pointer.
  TQuickRep report(nullptr);
  TPaginaEtiqueta source;
  source.FFormatName = "Precios";
  source.SetPageType(5);
  source.SetPageWidth(100);
  source.SetPageHeight(150);
  source.SetTopMargin(4);
  source.SetSideMargin(6);
  source.SetColumns(2);
  source.SetRows(5);
  source.SetLabelWidth(44);
  source.SetLabelHeight(28);
  source.SetHorizontalPitch(46);
  // 28.4 is above the label height of 28, so the pitch is kept as given.
  source.SetVerticalPitch(28.4);
  source.FQuickRep = &report;
  source.FModifiable = false;
  TPaginaEtiqueta copy;
  copy.Assign(source);
  EXPECT_EQ(copy.FFormatName, AnsiString("Precios"));
  ExpectGeometry(copy, Of(source));
  EXPECT_EQ(copy.FQuickRep, &report);
  EXPECT_FALSE(copy.FModifiable);
}

// Formats in the catalogue, read and written through a label report form.
class PageRecords : public ::testing::Test {
 protected:
  // A fresh report form for each test. Printer index 1 and 2 copies are set so tests can check
  // that the report takes the printer's settings.
  void SetUp() override {
    form = std::make_unique<TFImpresionEtiquetas>(nullptr);
    printer.SetPrinterIndex(1);
    printer.SetCopies(2);
  }

  // Writes the format file under the name the catalogue derives, then maps the format name to that
  // file. The loops below reuse one name, and each Store replaces what the previous one wrote.
  void Store(const std::string& name, const FormatSpec& spec) {
    const AnsiString fileName = TIniEtiquetas::FormatFileName(AnsiString(name));
    WriteTextFile(LabelSandbox::LabelsFolder() / fileName.ToUtf8(), FormatFileText(spec));
    catalogue.WriteFormat(AnsiString(name), fileName);
  }

  // Every read goes through the same form, so each one replaces the format the form held before.
  std::unique_ptr<TPaginaEtiqueta> Read(const std::string& name) {
    return ReadPageRecord(AnsiString(name), catalogue, &printer, window.data, *form);
  }

  LabelWindowStandIn window;
  TPrinter printer;
  TIniEtiquetas catalogue{TVistaPaths::Instance()->LabelsFilePath("etiquetas.ini")};
  std::unique_ptr<TFImpresionEtiquetas> form;
};

// Margins and column space in the file are in tenths of a millimetre. In the first case the side
// margin is 50 -> 5 and the gap is 25 -> 2.5. The label width is (210 - 2 x 5 - 2 x 2.5) / 3 = 65,
// the pitch is 65 + 2.5 = 67.5, and the rows are 297 / 37 = 8.02, truncated to 8.
TEST_F(PageRecords, GeometryIsDerivedFromThePageAndTheLabelHeight) {
  struct Case {
    const char* what;
    FormatSpec spec;
    Geometry expected;
  };
  // Each case starts from FormatSpec's defaults plus one data field, then applies only its own
  // change.
  auto spec = [](auto&& change) {
    FormatSpec f;
    f.controls = {{"TQRDBText", "Nombre", 0, u"NOMBRE", u""}};
    change(f);
    return f;
  };
  // Page.Values hold the paper's own size, as the writer puts them.
  const Case cases[] = {
      {"three columns with a gap",
       spec([](FormatSpec& f) { f.columns = 3, f.left = f.right = 50, f.columnSpace = 25, f.hint = u"37"; }),
       {0, 210, 297, 0, 5, 3, 8, 67.5, 297.0 / 8, 65, 37}},
      {"rows truncated, the vertical pitch above the label",
       spec([](FormatSpec& f) { f.top = f.bottom = 105, f.hint = u"35"; }),
       {0, 210, 297, 10.5, 0, 1, 7, 210, 276.0 / 7, 210, 35}},
      // A file made by hand or elsewhere: the rows that the page prints, down
      // to its own bottom margin ((297 - 2 x 10) / 34 would give 8).
      {"a bottom margin unlike the top one",
       spec([](FormatSpec& f) { f.top = 100, f.bottom = 300, f.hint = u"34", f.bandHeight = 340; }),
       {0, 210, 297, 10, 0, 1, 7, 210, 257.0 / 7, 210, 34}},
      {"a label taller than the page",
       spec([](FormatSpec& f) { f.hint = u"400"; }),
       {0, 210, 297, 0, 0, 1, 1, 210, 400, 210, 400}},
      {"a label height of 0",
       spec([](FormatSpec& f) { f.hint = u"0"; }),
       {0, 210, 297, 0, 0, 1, 1, 210, 297, 210, 0}},
      {"A5 landscape",
       spec([](FormatSpec& f) {
         // Width and length are in tenths of a millimetre: 2100 x 1480 is A5 landscape, type 3.
         // The rows are 148 / 20 = 7.4, truncated to 7.
         f.paper = "A5", f.orientation = "poLandscape", f.width = 2100, f.length = 1480, f.hint = u"20";
       }),
       {3, 210, 148, 0, 0, 1, 7, 210, 148.0 / 7, 210, 20}},
      {"B5 portrait",
       spec([](FormatSpec& f) { f.paper = "B5", f.width = 1820, f.length = 2570, f.hint = u"25,5"; }),
       {4, 182, 257, 0, 0, 1, 10, 182, 25.7, 182, 25.5}},
      {"B5 landscape matches no type but keeps the page's sizes",
       spec([](FormatSpec& f) {
         // 257 x 182 matches no page type, so the type is 0 while the sizes stay. The rows are 182
         // / 20 = 9.1, truncated to 9.
         f.paper = "B5", f.orientation = "poLandscape", f.width = 2570, f.length = 1820, f.hint = u"20";
       }),
       {0, 257, 182, 0, 0, 1, 9, 257, 182.0 / 9, 257, 20}},
      {"Letter matches no type",
       spec([](FormatSpec& f) { f.paper = "Letter", f.width = 2159, f.length = 2794, f.hint = u"20"; }),
       {0, 215.9, 279.4, 0, 0, 1, 13, 215.9, 279.4 / 13, 215.9, 20}},
      {"a custom paper in landscape",
       spec([](FormatSpec& f) {
         // A custom paper is type 5 with its own 150 x 100. The rows are 100 / 30 = 3.3, truncated
         // to 3, at a pitch of 100 / 3.
         f.paper = "Custom", f.orientation = "poLandscape", f.width = 1500, f.length = 1000, f.hint = u"30";
       }),
       {5, 150, 100, 0, 0, 1, 3, 150, 100.0 / 3, 150, 30}},
  };
  TFormatSettingsScope spanish(TFormatSettings::Spanish());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store("geo", c.spec);
    const auto r = Read("geo");
    // The record's name comes from the report title stored in the file, not from the catalogue key
    // "geo". ACatalogueValue... shows a title of "Fuera" becoming the name.
    EXPECT_EQ(r->FFormatName, AnsiString("Prueba"));
    ExpectGeometry(*r, c.expected);
    // The record points at the report the read leaves in the form.
    EXPECT_EQ(r->FQuickRep, form->QuickRep);
    EXPECT_TRUE(r->FModifiable);
  }
}

// The band height 372.5 is in tenths, giving a label height of 37.25. The rows are 297 / 37.25 =
// 7.97, truncated to 7.
TEST_F(PageRecords, AnEmptyHintIsTakenFromTheDetailBand) {
  TFormatSettingsScope spanish(TFormatSettings::Spanish());
  FormatSpec f;
  f.hint = u"";
  f.bandHeight = 372.5;
  Store("sin_hint", f);
  const auto r = Read("sin_hint");
  EXPECT_NEAR(r->FLabelHeight, 37.25, 1e-9);
  EXPECT_EQ(r->FRows, 7);
  // The report in memory keeps it, written with the locale's separator.
  EXPECT_EQ(form->QuickRep->Hint(), u"37,25");
}

TEST_F(PageRecords, AReadLeavesTheFormatInTheFormWithoutAJob) {
  FormatSpec f;
  f.formTag = 1;
  Store("a_mano", f);
  // Start row and column are moved off 1 so the read can be seen to reset them.
  form->SetStartRow(4);
  form->SetStartColumn(2);
  const auto r = Read("a_mano");
  EXPECT_FALSE(r->FModifiable);  // a hand-made format
  EXPECT_EQ(form->Tag(), 1);
  EXPECT_EQ(form->FStartRow, 1);
  EXPECT_EQ(form->FStartColumn, 1);
  EXPECT_EQ(form->FReportJob, nullptr);
  EXPECT_EQ(form->FBoundDataSet, nullptr);
  ASSERT_NE(form->QuickRep, nullptr);
  EXPECT_EQ(form->QuickRep->ReportTitle(), u"Prueba");
  EXPECT_EQ(form->QuickRep->DataSet(), window.data);  // the report keeps its data set
  EXPECT_EQ(form->QuickRep->PrinterSettings().Copies(), 2);
}

// Five ways to fail: a format not in the catalogue, a missing file in the labels folder, a file
// that is no format, a missing file named by a full path, and an empty catalogue value.
TEST_F(PageRecords, AFormatThatCannotBeReadGivesTheRecordAsConstructed) {
  Store("buena", FormatSpec{});
  WriteTextFile(LabelSandbox::LabelsFolder() / "EtqArt_mala.dfm", "no es un formato\r\n");
  catalogue.WriteFormat("mala", "EtqArt_mala.dfm");
  catalogue.WriteFormat("perdida", "EtqArt_perdida.dfm");
  // A folder outside the labels folder; no file is ever made in it.
  TempDir elsewhere;
  catalogue.WriteFormat("perdida_fuera", AnsiString((elsewhere / "EtqArt_perdida.dfm").string()));
  catalogue.WriteFormat("vacia", "");

  for (const char* name : {"no_catalogada", "perdida", "mala", "perdida_fuera", "vacia"}) {
    SCOPED_TRACE(name);
    // A good read first leaves a report in the form, so the failing read is seen not to hand that
    // report back.
    ASSERT_NE(Read("buena")->FQuickRep, nullptr);
    const auto r = Read(name);
    ExpectConstructed(*r);
    EXPECT_EQ(form->FReportJob, nullptr);
  }
}

TEST_F(PageRecords, ACatalogueValueWithAFolderPartNamesItsFile) {
  // Catalogues written by other installations may name a file elsewhere.
  TempDir elsewhere;
  FormatSpec f;
  f.title = u"Fuera";
  f.columns = 2;
  f.hint = u"37";
  WriteTextFile(elsewhere / "EtqArt_Fuera.dfm", FormatFileText(f));
  catalogue.WriteFormat("Fuera", AnsiString((elsewhere / "EtqArt_Fuera.dfm").string()));
  const auto r = Read("Fuera");
  EXPECT_EQ(r->FFormatName, AnsiString("Fuera"));
  // Two columns with no margins or gap give a label width and pitch of 210 / 2 = 105. The rows are
  // 297 / 37 = 8.02, truncated to 8.
  ExpectGeometry(*r, {0, 210, 297, 0, 0, 2, 8, 105, 297.0 / 8, 105, 37});
}

// 37.125 x 8 is exactly 297, so reading the hint right gives 8 rows under either separator.
TEST_F(PageRecords, AHintReadsWithEitherDecimalSeparator) {
  // A format written under one locale, read under the other: another login,
  // another user, another machine.
  const struct {
    const char* what;
    TFormatSettings settings;
    std::u16string hint;
    double height;
  } cases[] = {
      {"a comma read where the separator is a point", TFormatSettings::Invariant(), u"37,125", 37.125},
      {"a point read where the separator is a comma", TFormatSettings::Spanish(), u"37.125", 37.125},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FormatSpec f;
    f.hint = c.hint;
    Store("separador", f);
    // Entered after Store, so only the read runs under the case's separator.
    TFormatSettingsScope settings(c.settings);
    const auto r = Read("separador");
    EXPECT_DOUBLE_EQ(r->FLabelHeight, c.height);
    EXPECT_EQ(r->FRows, 8);
  }
}

// A word, a second separator and a semicolon each raise EConvertError, and no report job is left
// behind.
TEST_F(PageRecords, AHintThatIsNoNumberRaises) {
  for (const char16_t* hint : {u"treinta", u"35,5.2", u"35;5"}) {
    FormatSpec f;
    f.hint = hint;
    Store("raro", f);
    TFormatSettingsScope spanish(TFormatSettings::Spanish());
    EXPECT_THROW(Read("raro"), EConvertError);
    EXPECT_EQ(form->FReportJob, nullptr);
  }
}

// Tells whether a component it watches is gone.
class Watcher : public TComponent {
 public:
  // Registers with the watched component, so destroying that component calls Notification on this
  // watcher.
  explicit Watcher(TComponent* watched) : TComponent(nullptr), watched_(watched) {
    watched->FreeNotification(this);
  }
  // Unregisters if the watched component is still alive, so it will not notify a watcher that no
  // longer exists.
  ~Watcher() override {
    if (watched_) watched_->RemoveFreeNotification(this);
  }
  bool Gone() const { return watched_ == nullptr; }

 protected:
  // Only the watched component's removal clears the pointer; other notifications leave it as it
  // is.
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == watched_) watched_ = nullptr;
  }

 private:
  TComponent* watched_;
};

// With no FQuickRep on the record, the form drops the old report along with its fields and builds
// a new one. The new report has a report job, the printer's settings and one empty detail band.
TEST_F(PageRecords, ApplyingARecordWithoutReportBuildsANewOne) {
  FormatSpec f;
  f.formTag = 1;
  f.controls = {{"TQRDBText", "Nombre", 0, u"NOMBRE", u""}, {"TQRLabel", "Texto", -1, u"Oferta", u""}};
  Store("vieja", f);
  ASSERT_NE(Read("vieja")->FQuickRep, nullptr);
  const Watcher old(form->QuickRep);

  TPaginaEtiqueta record;
  record.FFormatName = "Nueva";
  record.SetColumns(2);
  record.SetLabelWidth(100);
  record.SetLabelHeight(30);
  record.SetHorizontalPitch(105);
  ApplyPageRecord(*form, record, &printer, window.data);

  EXPECT_EQ(form->Tag(), 0);
  EXPECT_EQ(form->FindComponent(u"Nombre"), nullptr);
  EXPECT_EQ(form->FindComponent(u"Texto"), nullptr);
  TQuickRep* rep = form->QuickRep;
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(record.FQuickRep, rep);
  EXPECT_EQ(rep->Name(), u"QuickRep");
  EXPECT_EQ(rep->Owner(), form.get());
  EXPECT_EQ(rep->Parent(), form.get());
  // The old report went (the new one may well take its address).
  EXPECT_TRUE(old.Gone());
  EXPECT_EQ(rep->Units(), MM);
  EXPECT_EQ(rep->DataSet(), window.data);
  EXPECT_EQ(form->FBoundDataSet, window.data);
  ASSERT_NE(form->FReportJob, nullptr);
  EXPECT_EQ(form->FReportJob->FReport, rep);
  EXPECT_EQ(rep->PrinterSettings().PrinterIndex(), 1);
  EXPECT_EQ(rep->PrinterSettings().Copies(), 2);
  const auto bands = rep->BandList();
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0]->Name(), u"DetailBand");
  EXPECT_EQ(bands[0]->BandType(), rbDetail);
  EXPECT_EQ(bands[0]->ControlCount(), 0);
  EXPECT_EQ(form->DetailBand, bands[0]);
  // Just the new report and its detail band; nothing of the old format is left in the form.
  EXPECT_EQ(form->ComponentCount(), 2);

  EXPECT_EQ(rep->ReportTitle(), u"Nueva");
  EXPECT_EQ(rep->Page().PaperSize(), A4);
  EXPECT_EQ(rep->Page().Columns(), 2);
  // The column space is the pitch less the label width: 105 - 100 = 5.
  EXPECT_DOUBLE_EQ(rep->Page().ColumnSpace(), 5);
  EXPECT_DOUBLE_EQ(bands[0]->Size().Width(), 100);
  EXPECT_DOUBLE_EQ(bands[0]->Size().Height(), 30);
  // The hint holds the label height of 30, which has no fraction, so it reads the same in any
  // locale.
  EXPECT_EQ(rep->Hint(), u"30");
  EXPECT_EQ(rep->BeforePrint.HandlerName(), "QuickRepBeforePrint");
}

// The record comes from a read and so holds the form's own report. Applying it changes that report
// in place: the same pointer, the fields kept, and no job made. Type 5 makes the paper Custom, 100
// x 60.
TEST_F(PageRecords, ApplyingARecordThatHasAReportUpdatesTheFormsReportInPlace) {
  FormatSpec f;
  f.controls = {{"TQRDBText", "Nombre", 0, u"NOMBRE", u""}};
  Store("existente", f);
  auto record = Read("existente");
  TQuickRep* rep = form->QuickRep;
  record->SetPageType(5);
  record->SetPageWidth(100);
  record->SetPageHeight(60);
  ApplyPageRecord(*form, *record, &printer, window.data);
  EXPECT_EQ(form->QuickRep, rep);
  EXPECT_NE(form->FindComponent(u"Nombre"), nullptr);
  EXPECT_EQ(form->FReportJob, nullptr);  // nothing else of the form changes
  EXPECT_EQ(rep->Page().PaperSize(), Custom);
  EXPECT_DOUBLE_EQ(rep->Page().Width(), 100);
  EXPECT_DOUBLE_EQ(rep->Page().Length(), 60);
}

TEST_F(PageRecords, RecordsComeBackFromTheFilesTheyAreSavedIn) {
  struct Case {
    const char* name;
    int type;
    double width, height, top, side;
    int columns;
    double labelWidth, labelHeight, hPitch;
    int rows;
    double vPitch;
  };
  // Rows and vertical pitch are not set on the record; the read derives them. The saved file
  // carries the top margin as the bottom margin too. So A4 3x8 gives (297 - 2 x 10.5) / 35 = 7.9,
  // which is 7 rows at a pitch of 276 / 7. The wide-pitch case gives 297 / 30 = 9.9, which is 9
  // rows at 33.
  const Case cases[] = {
      {"A4 3x8", 0, 210, 297, 10.5, 5, 3, 65, 35, 67.5, 7, 276.0 / 7},
      {"A4 landscape", 1, 297, 210, 5, 4, 4, 70.75, 40, 72.75, 5, 40},
      {"B5", 4, 182, 257, 0, 1, 2, 89, 25.5, 91, 10, 25.7},
      {"own size", 5, 100, 150, 2, 2, 1, 96, 36.5, 96, 4, 36.5},
      // A pitch past the usable width divided by the columns is kept: the
      // record sets no bound, so a format read and written back stays the same.
      {"wide pitch", 0, 210, 297, 0, 0, 3, 130.0 / 3, 30, 130.0 / 3 + 40, 9, 33},
  };
  // The save and the read run under the same locale, once with each decimal separator.
  for (bool spanish : {false, true}) {
    TFormatSettingsScope settings(spanish ? TFormatSettings::Spanish() : TFormatSettings::Invariant());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (spanish ? ", decimal comma" : ", decimal point"));
      TPaginaEtiqueta record;
      record.FFormatName = AnsiString(c.name);
      record.SetPageType(c.type);
      // Only type 5 takes sizes of its own; the other types get theirs from SetPageType.
      if (c.type == 5) {
        record.SetPageWidth(c.width);
        record.SetPageHeight(c.height);
      }
      record.SetTopMargin(c.top);
      record.SetSideMargin(c.side);
      record.SetColumns(c.columns);
      record.SetLabelWidth(c.labelWidth);
      record.SetLabelHeight(c.labelHeight);
      record.SetHorizontalPitch(c.hPitch);
      ApplyPageRecord(*form, record, &printer, window.data);
      const AnsiString fileName = TIniEtiquetas::FormatFileName(AnsiString(c.name));
      ASSERT_TRUE(form->SaveFormat(fileName));
      catalogue.WriteFormat(AnsiString(c.name), fileName);
      // Empties the form, so the read must rebuild the format from the saved file, not from what
      // is still in memory.
      form->ClearFormat();

      const auto back = Read(c.name);
      EXPECT_EQ(back->FFormatName, AnsiString(c.name));
      const Geometry derived = {c.type, c.width,  c.height, c.top,        c.side,       c.columns,
                                c.rows, c.hPitch, c.vPitch, c.labelWidth, c.labelHeight};
      ExpectGeometry(*back, derived);

      // Written back unchanged, the format reads the same again.
      ApplyPageRecord(*form, *back, &printer, window.data);
      ASSERT_TRUE(form->SaveFormat(fileName));
      const auto again = Read(c.name);
      ExpectGeometry(*again, derived);
    }
  }
}

}  // namespace
