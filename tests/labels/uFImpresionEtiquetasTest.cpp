// The label report form: its built-in content, and format files saved and
// loaded through it (where they are looked for, what a failure leaves in the
// form, what the caller is told).
#include "labels/uFImpresionEtiquetas.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "common/Dbfiltro.h"
#include "common/Informes.h"
#include "labels/PaginaEtiqueta.h"
#include "platform/classes/TClassInfo.h"
#include "platform/classes/TFormStreamer.h"
#include "platform/report/TPrinter.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQuickRep.h"
#include "platform/rtl/Exception.h"
#include "tests/labels/LabelFormFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SaveFaults.h"

namespace fs = std::filesystem;

namespace {

// Built once for the whole test program; its root receives the strict check's report, while the
// labels folder that LoadFormat and SaveFormat use for bare names comes from the static
// LabelSandbox::LabelsFolder().
const LabelSandbox sandbox;

// A component that no class description covers: the form cannot be written with it.
class TUnstreamable : public TComponent {
 public:
  using TComponent::TComponent;
  // The streamer looks classes up by this name and finds no description, so while such a component
  // is owned by the form, SaveFormat gives false and writes nothing.
  const char* ClassName() const override { return "TUnstreamable"; }
};

// Each test gets a fresh form with no owner and a printer set to index 0 and 3 copies; the
// built-in report has 1 copy, so finding 3 on the report proves the printer's choice was copied
// during binding.
class LabelReportForm : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TFImpresionEtiquetas>(nullptr);
    printer.SetPrinterIndex(0);
    printer.SetCopies(3);
  }

  // Joins a bare name to the labels folder, the same place LoadFormat and SaveFormat use for a
  // name without a path.
  static fs::path InLabels(const std::string& name) { return LabelSandbox::LabelsFolder() / name; }

  // A format file with one data field, in the labels folder.
  static std::string WriteFormat(const std::string& name, const FormatSpec& spec = SimpleFormat()) {
    // The text is returned so a test can later compare the file's bytes with what was written.
    const std::string text = FormatFileText(spec);
    WriteTextFile(InLabels(name), text);
    return text;
  }
  // The title "Sencilla" tells a format read from a file apart from the built-in report, whose
  // title is "Etiquetas"; the one control is a TQRDBText named Nombre on the field NOMBRE.
  static FormatSpec SimpleFormat() {
    FormatSpec spec;
    spec.title = u"Sencilla";
    spec.controls = {{"TQRDBText", "Nombre", 0, u"NOMBRE", u""}};
    return spec;
  }

  // Bound for printing: the label data set, a job on the report, the printer's choice.
  void ExpectBound() {
    // An ASSERT here only returns from this helper, so the calling test goes on after a null
    // report or job.
    ASSERT_NE(form->QuickRep, nullptr);
    EXPECT_EQ(form->FBoundDataSet, window.data);
    EXPECT_EQ(form->QuickRep->DataSet(), window.data);
    ASSERT_NE(form->FReportJob, nullptr);
    EXPECT_EQ(form->FReportJob->FReport, form->QuickRep);
    // The job must use the form's own filter, owned by FReportFilter, not a copy.
    EXPECT_EQ(form->FReportJob->FFilter, form->FReportFilter.get());
    EXPECT_EQ(form->QuickRep->PrinterSettings().PrinterIndex(), 0);
    // Index 0 and 3 copies are the fixture printer's settings, not the report's defaults.
    EXPECT_EQ(form->QuickRep->PrinterSettings().Copies(), 3);
    ASSERT_NE(form->DetailBand, nullptr);
    EXPECT_EQ(form->DetailBand->BeforePrint.HandlerName(), "DetailBandBeforePrint");
  }

  // Members are destroyed in reverse order, so the form goes before the printer and the window
  // whose data set it may still reference.
  LabelWindowStandIn window;
  TPrinter printer;
  std::unique_ptr<TFImpresionEtiquetas> form;
};

TEST_F(LabelReportForm, IsBuiltFromItsFormFile) {
  EXPECT_EQ(form->Name(), u"FImpresionEtiquetas");
  // Tag 0 here is later compared with tag 1 after a hand-made file loads, and with 0 again after a
  // clear.
  EXPECT_EQ(form->Tag(), 0);  // the file says 1, a hand-made format; the form starts as none
  EXPECT_EQ(form->Caption(), u"FImpresionEtiquetas");
  EXPECT_EQ(form->ClientWidth(), 788);
  EXPECT_EQ(form->ClientHeight(), 516);
  EXPECT_EQ(form->Font().Name(), u"MS Sans Serif");
  EXPECT_EQ(form->OnCreate.HandlerName(), "FormCreate");
  EXPECT_EQ(form->OnDestroy.HandlerName(), "FormDestroy");
  EXPECT_EQ(form->FStartRow, 1);
  EXPECT_EQ(form->FStartColumn, 1);
  EXPECT_EQ(form->FBlankCount, 0);
  // FReportJob and FBoundDataSet stay null until a LoadFormat call binds the report.
  EXPECT_NE(form->FReportFilter, nullptr);  // made by FormCreate
  EXPECT_EQ(form->FReportJob, nullptr);
  EXPECT_EQ(form->FBoundDataSet, nullptr);

  TQuickRep* rep = form->QuickRep;
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(rep->Parent(), form.get());
  // The built-in page is A4 portrait with one column and every margin and the column space at
  // zero.
  EXPECT_EQ(rep->Page().PaperSize(), A4);
  EXPECT_EQ(rep->Page().Orientation(), poPortrait);
  EXPECT_EQ(rep->Page().Columns(), 1);
  for (double v : {rep->Page().TopMargin(), rep->Page().BottomMargin(), rep->Page().LeftMargin(),
                   rep->Page().RightMargin(), rep->Page().ColumnSpace()})
    EXPECT_EQ(v, 0.0);
  EXPECT_EQ(rep->Units(), MM);
  EXPECT_EQ(rep->ReportTitle(), u"Etiquetas");
  EXPECT_EQ(rep->Functions().Names(),
            (std::vector<UnicodeString>{u"PAGENUMBER", u"COLUMNNUMBER", u"REPORTTITLE"}));
  EXPECT_TRUE(rep->PrintIfEmpty());
  // One copy here, against the fixture printer's 3, is what lets ExpectBound see that binding took
  // place.
  EXPECT_EQ(rep->PrinterSettings().Copies(), 1);
  EXPECT_EQ(rep->BeforePrint.HandlerName(), "QuickRepBeforePrint");

  TQRBand* band = form->DetailBand;
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->Name(), u"DetailBand");
  EXPECT_EQ(band->BandType(), rbDetail);
  EXPECT_EQ(band->Color(), colors::clWhite);
  // The height may differ from 27 by up to 0.1, while the width must equal the A4 width of 210 mm
  // almost exactly.
  EXPECT_NEAR(band->Size().Height(), 27, 0.1);
  EXPECT_NEAR(band->Size().Width(), 210, 1e-9);
  EXPECT_EQ(band->BeforePrint.HandlerName(), "DetailBandBeforePrint");

  struct Field {
    TQRDBText* control;
    const char16_t* name;
    const char16_t* field;
    int tag;
  };
  // Each field is checked for its name, data field and tag; the tags differ (0, 0, 2, 1) and are
  // compared exactly.
  const Field fields[] = {{form->QRDBText1, u"QRDBText1", u"ARTICULO_", 0},
                          {form->QRDBText2, u"QRDBText2", u"NOMBRE", 0},
                          {form->QRDBText3, u"QRDBText3", u"CODIGO_", 2},
                          {form->QRDBText4, u"QRDBText4", u"TARIFA1", 1}};
  for (const Field& f : fields) {
    ASSERT_NE(f.control, nullptr);
    EXPECT_EQ(f.control->Name(), f.name);
    EXPECT_EQ(f.control->DataField(), f.field);
    EXPECT_EQ(f.control->Tag(), f.tag);
    EXPECT_EQ(f.control->ParentBand(), band);
  }
  // The field with tag 2 prints in a barcode font for the EAN-13 standard, and the one with tag 1
  // is right-aligned.
  EXPECT_EQ(form->QRDBText3->Font().Name(), u"EAN-13 Half Height");
  EXPECT_EQ(form->QRDBText4->Alignment(), TAlignment::taRightJustify);
}

// The size check comes first so that classes[6], the seventh registration, is never read past the
// end.
TEST_F(LabelReportForm, ItsClassIsRegisteredSeventhWithItsFourHandlers) {
  const std::vector<std::string> classes = RegisteredClasses();
  ASSERT_GT(classes.size(), 6u);
  EXPECT_EQ(classes[6], "TFImpresionEtiquetas");
  // These four must be findable by name because format files refer to them by name, for example
  // OnCreate = FormCreate.
  for (const char* handler : {"FormCreate", "FormDestroy", "QuickRepBeforePrint", "DetailBandBeforePrint"})
    EXPECT_NE(FindMethod("TFImpresionEtiquetas", handler), nullptr) << handler;
  // The print hooks are not published: no format file may name them.
  for (const char* hook : {"BarcodeOnPrint", "AmountOnPrint", "BlankLabelOnPrint"})
    EXPECT_EQ(FindMethod("TFImpresionEtiquetas", hook), nullptr) << hook;
}

TEST_F(LabelReportForm, SavedFormatLoadsBackTheSame) {
  form->SetTag(0);
  // The euro sign and the other non-default values show that non-ASCII text and changed page
  // settings survive the written text.
  form->QuickRep->SetReportTitle(u"Precios \u20ac 70x37");
  form->QuickRep->SetHint(u"37");
  form->QuickRep->Page().SetColumns(3);
  form->QuickRep->Page().SetLeftMargin(5);
  form->QRDBText4->SetMask(u"#,##0.00 \u20ac");
  // A missing file gives false but still binds, which provides a job so the save below can be
  // shown to release it.
  ASSERT_FALSE(form->LoadFormat("no_such_file.dfm", &printer, window.data));  // binds the built-in report
  ASSERT_NE(form->FReportJob, nullptr);

  ASSERT_TRUE(form->SaveFormat("EtqArt_Precios.dfm"));
  EXPECT_EQ(form->FReportJob, nullptr);  // a save releases the job
  EXPECT_EQ(form->FBoundDataSet, nullptr);
  const std::string saved = ReadBytes(InLabels("EtqArt_Precios.dfm"));
  // rfind at position 0 is a starts-with test; the root line must end in CR LF.
  EXPECT_EQ(saved.rfind("object FImpresionEtiquetas: TFImpresionEtiquetas\r\n", 0), 0u);
  // The label data set is written as a reference by name to a component of another form.
  EXPECT_NE(saved.find("DataSet = FEtiquetasLIB.Memdata"), std::string::npos);
  // The file holds exactly the streamer's text for the form as it is now, with nothing added
  // before or after.
  EXPECT_EQ(saved, TFormStreamer::WriteComponentToText(*form));

  // A second form with no owner reads the file; writing it out again must give the same bytes.
  TFImpresionEtiquetas again(nullptr);
  ASSERT_TRUE(again.LoadFormat("EtqArt_Precios.dfm", &printer, window.data));
  EXPECT_EQ(TFormStreamer::WriteComponentToText(again), saved);
  ASSERT_NE(again.QRDBText4, nullptr);
  EXPECT_EQ(again.QRDBText4->Mask(), u"#,##0.00 \u20ac");
  EXPECT_EQ(again.QuickRep->Hint(), u"37");
  EXPECT_EQ(again.QuickRep->ReportTitle(), u"Precios \u20ac 70x37");
}

TEST_F(LabelReportForm, LoadsABareNameFromTheLabelsFolderAndAPathAsGiven) {
  TempDir elsewhere;
  FormatSpec inFolder = SimpleFormat();
  inFolder.title = u"En la carpeta";
  WriteFormat("EtqArt_uno.dfm", inFolder);
  FormatSpec outside = SimpleFormat();
  outside.title = u"Importada";
  // The same file name outside the labels folder carries another title, so the title shows which
  // of the two was read.
  WriteTextFile(elsewhere / "EtqArt_uno.dfm", FormatFileText(outside));
  fs::create_directories(elsewhere / "sub");
  WriteTextFile(elsewhere / "sub" / "otra.dfm", FormatFileText(outside));

  struct Case {
    std::string name;
    const char16_t* title;
  };
  const Case cases[] = {
      {"EtqArt_uno.dfm", u"En la carpeta"},
      {(elsewhere / "EtqArt_uno.dfm").string(), u"Importada"},
      {elsewhere.Path().string() + "\\sub\\otra.dfm", u"Importada"},  // a caller's '\' separates too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SCOPED_TRACE names the case, and the ASSERT ends the test at the first case that fails to
    // load.
    ASSERT_TRUE(form->LoadFormat(AnsiString(c.name), &printer, window.data));
    EXPECT_EQ(form->QuickRep->ReportTitle(), c.title);
    // Every successful load binds the report again.
    ExpectBound();
  }
}

TEST_F(LabelReportForm, AMissingFileKeepsTheFormatLoadedAndBindsItAgain) {
  WriteFormat("EtqArt_uno.dfm");
  ASSERT_TRUE(form->LoadFormat("EtqArt_uno.dfm", &printer, window.data));
  TQuickRep* loaded = form->QuickRep;
  // With the job released, the bound state ExpectBound finds after each failed load can only come
  // from that failed load.
  form->ReleaseReportJob();
  printer.SetCopies(3);

  // The three cases are a bare name absent from the folder, an absolute path in a folder that does
  // not exist, and an empty name; each gives false and keeps the same report object.
  for (const char* missing : {"EtqArt_ninguno.dfm", "/nowhere/EtqArt_uno.dfm", ""}) {
    SCOPED_TRACE(missing);
    EXPECT_FALSE(form->LoadFormat(missing, &printer, window.data));
    EXPECT_EQ(form->QuickRep, loaded);
    EXPECT_EQ(form->QuickRep->ReportTitle(), u"Sencilla");
    ExpectBound();
  }
}

TEST_F(LabelReportForm, AFileThatIsNoValidFormatGivesFalseAndKeepsWhatWasRead) {
  const std::string good = FormatFileText(SimpleFormat());
  // Only the first occurrence is replaced; if the text is not found, find gives npos and
  // std::string::replace throws std::out_of_range, ending the test.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case {
    const char* what;
    std::string text;
    // True when the error is met after the report has been built from the file, which leaves the
    // form holding the partly read report titled Sencilla; false when the form ends up empty with
    // tag 0.
    bool reportKept;
  };
  const Case cases[] = {
      {"plain text", "Esto no es un formato\r\n", false},
      {"empty file", "", false},
      {"cut short", good.substr(0, good.size() / 2), false},  // a syntax error creates nothing
      {"a class that is not registered", replace("object Nombre: TQRDBText", "object Nombre: TButton"), true},
      {"a property the class lacks", replace("BandType = rbDetail", "BandType = rbDetail\r\n      Bogus = 1"),
       true},
      {"a handler the form does not publish",
       replace("DataField = 'NOMBRE'", "DataField = 'NOMBRE'\r\n        OnPrint = AmountOnPrint"), true},
      // The form that wrote a file elsewhere may have had handlers of its own.
      {"a form handler the form does not publish",
       replace("OnCreate = FormCreate", "OnCreate = FormCreate\r\n  OnClose = FormClose"), false},
      {"a property without meaning here, of the wrong kind",
       replace("BandType = rbDetail", "BandType = rbDetail\r\n      ExplicitWidth = 'ancho'"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the built-in report, bound, so that what the failure keeps or clears
    // can be seen.
    ASSERT_FALSE(form->LoadFormat("no_such_file.dfm", &printer, window.data));  // something bound
    WriteTextFile(InLabels("EtqArt_mala.dfm"), c.text);
    // Tag 1 before the load lets the empty cases show that the tag was reset to 0.
    form->SetTag(1);
    EXPECT_FALSE(form->LoadFormat("EtqArt_mala.dfm", &printer, window.data));
    // The form's name survives every failure, whatever the file holds.
    EXPECT_EQ(form->Name(), u"FImpresionEtiquetas");
    if (c.reportKept) {
      ASSERT_NE(form->QuickRep, nullptr);
      EXPECT_EQ(form->QuickRep->ReportTitle(), u"Sencilla");
      ExpectBound();
    } else {
      EXPECT_EQ(form->ComponentCount(), 0);
      EXPECT_EQ(form->QuickRep, nullptr);
      EXPECT_EQ(form->DetailBand, nullptr);
      EXPECT_EQ(form->FReportJob, nullptr);
      EXPECT_EQ(form->Tag(), 0);
    }
  }
}

// A label format as another installation saved it, on a later class library:
// the form's scroll bars and border icons, the report's memory limit and
// progress, the fields' export settings, a font's quality, explicit bounds.
fs::path OtherInstallationsFormat() {
  // TEST_SOURCE_DIR is supplied by the build, so the fixture is read from the source tree and is
  // never written.
  return fs::path(TEST_SOURCE_DIR) / "fixtures" / "EtqArt_Gondola.dfm";
}

TEST_F(LabelReportForm, AFormatSavedByAnotherInstallationIsSavedAsItWas) {
  // No printer is given; loading still succeeds and binds the data set, as QRDBText3's DataSet
  // shows.
  ASSERT_TRUE(form->LoadFormat(AnsiString(OtherInstallationsFormat().string()), nullptr, window.data));
  ASSERT_NE(form->QuickRep, nullptr);
  EXPECT_EQ(form->QuickRep->ReportTitle(), u"G\u00f3ndola 3x7");
  EXPECT_EQ(form->QuickRep->Hint(), u"38,1");
  EXPECT_EQ(form->QuickRep->Page().Columns(), 3);
  EXPECT_EQ(form->QuickRep->BeforePrint.HandlerName(), "QuickRepBeforePrint");
  ASSERT_NE(form->QRDBText3, nullptr);
  EXPECT_EQ(form->QRDBText3->Tag(), 2);
  EXPECT_EQ(form->QRDBText3->Font().Name(), u"EAN-13 Half Height");
  EXPECT_EQ(form->QRDBText3->DataSet(), window.data);

  ASSERT_TRUE(form->SaveFormat("EtqArt_Gondola.dfm"));
  // The comparison is byte for byte, so every property of the fixture, the ones listed above
  // included, is written back with the same order, spelling and line ends.
  EXPECT_EQ(ReadBytes(InLabels("EtqArt_Gondola.dfm")), ReadBytes(OtherInstallationsFormat()));
}

// The written size is the height times 72/96, with halves rounded up: -10 gives 7.5, written 8;
// -14 gives 10.5, written 11; -11 gives 8.25, written 8; -13 gives 9.75, written 10.
TEST_F(LabelReportForm, AFontKeepsItsHeightThroughSaveAndLoad) {
  // Every field writes its point size after its font; the size of a height
  // of -6 pixels is 4.5 points, written as 5.
  struct Case {
    int height;
    int writtenSize;
    int loaded;
  };
  // In the last case a size of 12 points gives 12*96/72 = 16 pixels, so the loaded height is -16,
  // not the -11 in the file.
  const Case cases[] = {
      {-6, 5, -6},
      {-10, 8, -10},
      {-14, 11, -14},
      {-11, 8, -11},
      {-13, 10, -13},
      // A size the height does not round to (a file written by hand): the
      // size, read last, gives the height.
      {-11, 12, -16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    FormatSpec spec = SimpleFormat();
    // FontSize comes last, so it is read after Font.Height and decides the height when the two
    // disagree.
    spec.controls[0].lines = {"Font.Height = " + std::to_string(c.height), "Font.Name = 'Arial'",
                              "ParentFont = False", "FontSize = " + std::to_string(c.writtenSize)};
    WriteFormat("EtqArt_letra.dfm", spec);
    ASSERT_TRUE(form->LoadFormat("EtqArt_letra.dfm", &printer, window.data));
    auto* field = dynamic_cast<TQRDBText*>(form->FindComponent(u"Nombre"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Font().Height(), c.loaded);
    // Saving and loading again must give the same height, so the size written back always agrees
    // with the height loaded.
    ASSERT_TRUE(form->SaveFormat("EtqArt_letra_guardada.dfm"));
    ASSERT_TRUE(form->LoadFormat("EtqArt_letra_guardada.dfm", &printer, window.data));
    field = dynamic_cast<TQRDBText*>(form->FindComponent(u"Nombre"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Font().Height(), c.loaded);
  }
}

TEST_F(LabelReportForm, TheFormatsItSavesPassTheStrictFormCheck) {
  // The check has no label window: the handlers and the reference to the
  // label data set stay unresolved, and must come back as they were.
  const std::string tool = std::string(std::getenv("PROJECT_BINARY_DIR")) + "/formcheck";
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* result;
  };
  const Case cases[] = {
      {"the built-in format", [] {}, "ok, 4 handlers and 1 reference not resolved"},
      {"a new report",
       [&] {
         TPaginaEtiqueta record;
         record.FFormatName = "Nueva";
         record.SetLabelWidth(70);
         record.SetLabelHeight(37);
         ApplyPageRecord(*form, record, &printer, window.data);
       },
       "ok, 3 handlers and 1 reference not resolved"},
      {"another installation's format",
       [&] { form->LoadFormat(AnsiString(OtherInstallationsFormat().string()), &printer, window.data); },
       "ok, 4 handlers and 1 reference not resolved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    ASSERT_TRUE(form->SaveFormat("EtqArt_comprobada.dfm"));
    const fs::path saved = InLabels("EtqArt_comprobada.dfm");
    const fs::path out = sandbox.root / "formcheck.txt";
    // std::system returns 0 only when the checker exits with 0; the paths are quoted for the
    // shell, and the output goes to a file.
    EXPECT_EQ(std::system((tool + " --strict '" + saved.string() + "' > '" + out.string() + "'").c_str()), 0);
    // The checker's whole output must be one line: the path, a colon and the result.
    EXPECT_EQ(ReadBytes(out), saved.string() + ": " + c.result + "\n");
  }
}

TEST_F(LabelReportForm, AFileThatCannotBeOpenedRaisesAfterTheFormIsCleared) {
  // A socket exists as a file but cannot be opened for reading, whoever asks.
  const fs::path socketPath = InLabels("EtqArt_socket.dfm");
  // Binding an AF_UNIX socket to the path creates a socket entry in the labels folder.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // strcpy needs the path and its terminator to fit in sun_path, hence the length is checked
  // first.
  ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  // A bound report first, so that clearing the form before the exception can be seen.
  ASSERT_FALSE(form->LoadFormat("no_such_file.dfm", &printer, window.data));
  EXPECT_THROW(form->LoadFormat("EtqArt_socket.dfm", &printer, window.data), EFOpenError);
  // The exception comes after the form has been emptied: no report, no components, no job and no
  // data set.
  EXPECT_EQ(form->QuickRep, nullptr);
  EXPECT_EQ(form->ComponentCount(), 0);
  EXPECT_EQ(form->FReportJob, nullptr);
  EXPECT_EQ(form->FBoundDataSet, nullptr);
  ::close(fd);
}

TEST_F(LabelReportForm, AHandMadeFormatLoadsWithItsTag) {
  FormatSpec spec = SimpleFormat();
  spec.formTag = 1;
  // The file's root name differs from the form's; the load keeps the form's name and takes only
  // the tag.
  spec.rootName = "FOtroNombre";  // a file written by another tool
  WriteFormat("EtqArt_mano.dfm", spec);
  ASSERT_TRUE(form->LoadFormat("EtqArt_mano.dfm", &printer, window.data));
  EXPECT_EQ(form->Tag(), 1);
  // The form keeps its own name, by which other forms' files refer to it.
  EXPECT_EQ(form->Name(), u"FImpresionEtiquetas");
  ASSERT_TRUE(form->SaveFormat("EtqArt_mano2.dfm"));
  // The saved file starts with the form's own name and class, not the file's root name.
  EXPECT_EQ(
      ReadBytes(InLabels("EtqArt_mano2.dfm")).rfind("object FImpresionEtiquetas: TFImpresionEtiquetas", 0),
      0u);
}

TEST_F(LabelReportForm, AFailedSaveKeepsTheOldFile) {
  const std::string old = WriteFormat("EtqArt_vieja.dfm");
  // Streaming fails: false, the old file as it was.
  new TUnstreamable(form.get());
  // The unstreamable component is owned by the form; the failed load of a missing file binds the
  // built-in report again.
  ASSERT_FALSE(form->LoadFormat("no_such_file.dfm", &printer, window.data));
  // The form cannot be streamed, so SaveFormat gives false, leaves the old file as it was, and the
  // job is still released.
  EXPECT_FALSE(form->SaveFormat("EtqArt_vieja.dfm"));
  EXPECT_EQ(ReadBytes(InLabels("EtqArt_vieja.dfm")), old);
  EXPECT_EQ(form->FReportJob, nullptr);
  // Seven components: QuickRep, DetailBand, the four QRDBText fields and the unstreamable one.
  EXPECT_EQ(form->ComponentCount(), 7);  // the form itself is untouched

  // Nothing is left beside it either.
  int entries = 0;
  // Only the old file may start with "EtqArt_vieja"; no file written during the save is left with
  // that prefix.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(LabelSandbox::LabelsFolder()))
    if (e.path().filename().string().rfind("EtqArt_vieja", 0) == 0) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(LabelReportForm, AFileThatCannotBeCreatedRaises) {
  // A folder stands at the file's path, so the file cannot be created; the folder is left in
  // place.
  fs::create_directories(InLabels("EtqArt_carpeta.dfm"));  // a folder where the file should go
  ASSERT_FALSE(form->LoadFormat("no_such_file.dfm", &printer, window.data));
  EXPECT_THROW(form->SaveFormat("EtqArt_carpeta.dfm"), EFCreateError);
  EXPECT_TRUE(fs::is_directory(InLabels("EtqArt_carpeta.dfm")));

  // A name must stay a file of the labels folder.
  TempDir elsewhere;
  // A parent-relative name, an absolute path outside the folder, a backslash in the name, ".." and
  // an empty name are each refused with EFCreateError.
  for (const std::string& name :
       {std::string("../EtqArt_fuera.dfm"), (elsewhere / "EtqArt_fuera.dfm").string(),
        std::string("a\\b.dfm"), std::string(".."), std::string("")}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(form->SaveFormat(AnsiString(name)), EFCreateError);
  }
  // Nothing is written outside the labels folder, neither in the other folder nor in the one above
  // the labels folder.
  EXPECT_FALSE(fs::exists(elsewhere / "EtqArt_fuera.dfm"));
  EXPECT_FALSE(fs::exists(LabelSandbox::LabelsFolder().parent_path() / "EtqArt_fuera.dfm"));
}

// Runs the test once for each entry of kSaveFaults, with case names made by SaveFaultTestName.
class LabelReportFormSaveFault : public LabelReportForm, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(LabelReportFormSaveFault, IsACreateErrorAndKeepsTheOldFile) {
  WriteFormat("EtqArt_Sencilla.dfm");
  ASSERT_TRUE(form->LoadFormat("EtqArt_Sencilla.dfm", &printer, window.data));
  // The file lies in the labels folder, which the file system faults cover.
  const fs::path path = InLabels("EtqArt_Fallo.dfm");
  // SaveUnder is given the fault, the target path and the text of a simple format; the lambda runs
  // the save through RaisedBy, so an exception becomes part of the outcome.
  const SaveFaultOutcome o = SaveUnder(GetParam(), path, FormatFileText(SimpleFormat()), [&] {
    return RaisedBy([&] { form->SaveFormat("EtqArt_Fallo.dfm"); });
  });
  // The path is removed before any skip, because GTEST_SKIP returns from the test at once.
  fs::remove_all(path);
  if (!o.skipped.empty()) GTEST_SKIP() << o.skipped;
  // Every fault must be reported as EFCreateError with this message, and the old file must be
  // kept.
  ExpectRefusedAndKept(o, "EFCreateError: Cannot create file");
}

INSTANTIATE_TEST_SUITE_P(EveryFault, LabelReportFormSaveFault, ::testing::ValuesIn(kSaveFaults),
                         SaveFaultTestName);

TEST_F(LabelReportForm, ClearFormatEmptiesTheFormAndReleasesTheJob) {
  ASSERT_FALSE(form->LoadFormat("no_such_file.dfm", &printer, window.data));
  form->SetTag(1);
  // The filter's address is kept to show that clearing keeps the same filter object.
  TDBFiltro* filter = form->FReportFilter.get();
  form->ClearFormat();
  EXPECT_EQ(form->Tag(), 0);
  EXPECT_EQ(form->ComponentCount(), 0);
  EXPECT_EQ(form->QuickRep, nullptr);
  EXPECT_EQ(form->DetailBand, nullptr);
  EXPECT_EQ(form->QRDBText1, nullptr);
  EXPECT_EQ(form->FReportJob, nullptr);
  EXPECT_EQ(form->FBoundDataSet, nullptr);
  EXPECT_EQ(form->FReportFilter.get(), filter);
  // Nothing to bind afterwards: a missing file leaves the form empty.
  EXPECT_FALSE(form->LoadFormat("no_such_file.dfm", &printer, window.data));
  // No report means nothing to bind, so no job is made.
  EXPECT_EQ(form->FReportJob, nullptr);
}

TEST_F(LabelReportForm, TheFilterOfTheReportJobLivesAsLongAsTheForm) {
  // A file may bind the form's create and destroy handlers to report events
  // of the same kind; a print must then neither free nor replace the filter.
  EnsureGuiApp();
  FormatSpec spec = SimpleFormat();
  // The report's after-print and after-preview events run the form's destroy and create handlers.
  spec.reportLines = {"AfterPrint = FormDestroy", "AfterPreview = FormCreate"};
  WriteFormat("EtqArt_eventos.dfm", spec);
  ASSERT_TRUE(form->LoadFormat("EtqArt_eventos.dfm", &printer, window.data));
  // One label is added so the report has a record to lay out.
  window.AddLabel(u"a", u"", 1);
  TDBFiltro* filter = form->FReportFilter.get();
  TQRPrinter pages;
  // Laying the report out runs it; AfterPreview is then called directly, so both bound handlers
  // run.
  QRLayoutEngine::Generate(*form->QuickRep, pages);
  form->QuickRep->AfterPreview(form->QuickRep);
  EXPECT_EQ(form->FReportFilter.get(), filter);
  ASSERT_NE(form->FReportJob, nullptr);
  EXPECT_EQ(form->FReportJob->FFilter, filter);

  bool asked = false;
  // The hook records that it was reached and stops the run by setting FContinue to false.
  form->FReportJob->FOnBeforeRun = [&](TInforme* run) {
    asked = true;
    run->FContinue = false;
  };
  TInformes runner;
  runner.Execute(form->FReportJob.get());  // the filter runs first
  // The hook was reached, so the job ran through the same filter the form still owns.
  EXPECT_TRUE(asked);
}

TEST_F(LabelReportForm, ALabelDataSetFreedWhileBoundIsForgotten) {
  // The data set has no owner; deleting it must make the form drop every pointer to it.
  auto* data = new TJvMemoryData(nullptr);
  ASSERT_FALSE(form->LoadFormat("no_such_file.dfm", &printer, data));
  EXPECT_EQ(form->FBoundDataSet, data);
  delete data;
  // Both the form's record of the data set and the report's data set are cleared by the delete.
  EXPECT_EQ(form->FBoundDataSet, nullptr);
  EXPECT_EQ(form->QuickRep->DataSet(), nullptr);
}

}  // namespace
