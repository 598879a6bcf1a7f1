// The import dialog on a real label window: picking format files, the close
// checks of OK, handing the name back, and the window's import action that
// records the format and saves it in the labels folder.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "labels/EtiquetasLIB.h"
#include "labels/PaginaEtiqueta.h"
#include "labels/TIniEtiquetas.h"
#include "labels/uFImportarEtiqueta.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/classes/TStringList.h"
#include "platform/report/TQuickRep.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TCustomEdit.h"
#include "tests/labels/LabelWindowFixture.h"
#include "tests/support/FileBytes.h"

namespace {

const LabelSandbox sandbox;

namespace fs = std::filesystem;

struct Box {
  std::u16string text;
  std::u16string caption;
  TMsgIcon icon;
};

class ImportDialog : public testing::Test, public LabelWindowTest {
 protected:
  void SetUp() override {
    window = MakeWindow();
    fs::create_directories(elsewhere);
  }

  // A format file outside the labels folder, as a user brings one.
  UnicodeString Source(const std::string& fileName, const std::u16string& title) {
    const fs::path path = elsewhere / fileName;
    WriteTextFile(path, FormatFileText(SheetFormat(title, 3, 70, 37)));
    return path.u16string();
  }
  UnicodeString Garbage(const std::string& fileName) {
    const fs::path path = elsewhere / fileName;
    WriteTextFile(path, "this is no format file\r\n");
    return path.u16string();
  }

  // The user picks `file` (nullopt: cancels the file dialog).
  void Pick(TFImportarEtiqueta& dialog, std::optional<UnicodeString> file) {
    services.AnswerFileDialog(std::move(file));
    dialog.fe_NombreFichero->DoClick();
  }

  std::vector<Box> Boxes() const {
    std::vector<Box> boxes;
    for (const TMessageBoxRequest& r : services.MessageBoxes) boxes.push_back({r.Text, r.Caption, r.Icon});
    return boxes;
  }

  static UnicodeString Title() {
    return FImpresionEtiquetas->QuickRep ? FImpresionEtiquetas->QuickRep->ReportTitle() : u"(no report)";
  }

  // Whether the label report form holds a component of that name.
  static bool Holds(const char16_t* name) { return FImpresionEtiquetas->FindComponent(name) != nullptr; }

  fs::path elsewhere = sandbox.root / "elsewhere";
  std::unique_ptr<TFEtiquetasLIB> window;
};

void ExpectBoxes(const std::vector<Box>& actual, const std::vector<Box>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].text, expected[i].text) << i;
    EXPECT_EQ(actual[i].caption, expected[i].caption) << i;
    EXPECT_EQ(actual[i].icon, expected[i].icon) << i;
  }
}

const Box kNoFile{u"Fichero a importar no informado...", u"Aviso", TMsgIcon::Warning};
const Box kNoName{u"Hay que asignar un nombre a la etiqueta...", u"Aviso", TMsgIcon::Warning};
const Box kTaken{u"Ya existe una etiqueta con este nombre...", u"Aviso", TMsgIcon::Warning};
const Box kNoFileName{u"El nombre no puede formar un nombre de fichero...", u"Aviso", TMsgIcon::Warning};
const Box kBadFile{u"Error al cargar formato de etiqueta...", u"Error", TMsgIcon::Error};

TEST_F(ImportDialog, FormAsBuiltAndAsShown) {
  TPaginaEtiqueta record;
  TFImportarEtiqueta dialog(nullptr, &record);
  EXPECT_EQ(dialog.Caption(), u"Importación Etiqueta");
  EXPECT_EQ(dialog.ClientWidth(), 520);
  EXPECT_EQ(dialog.ClientHeight(), 178);
  EXPECT_EQ(dialog.Titulo->text().toStdU16String(), u"Importación Etiqueta");
  EXPECT_EQ(dialog.TabOrder(dialog.fe_NombreFichero), 0);
  EXPECT_EQ(dialog.TabOrder(dialog.ENombre), 1);
  EXPECT_EQ(dialog.acCancelar->Hint(), u"Cerrar...");
  // No typing into the file name: only the button chooses it.
  EXPECT_TRUE(dialog.fe_NombreFichero->Edit()->ReadOnly());
  EXPECT_EQ(dialog.FCallerPage, &record);

  dialog.fe_NombreFichero->SetFileName(u"/tmp/x.dfm");
  dialog.ENombre->SetText(u"x");
  dialog.show();
  EXPECT_EQ(dialog.fe_NombreFichero->FileName(), u"");
  EXPECT_EQ(dialog.ENombre->Text(), u"");

  Pick(dialog, std::nullopt);
  ASSERT_EQ(services.FileDialogs.size(), 1u);
  const TFileDialogRequest& asked = services.FileDialogs[0];
  EXPECT_EQ(asked.Title, u"Abrir");
  EXPECT_EQ(asked.Filter, u"Formatos (*.dfm)|*.dfm");
  EXPECT_EQ(asked.DefaultExt, u"dfm");
  EXPECT_TRUE(asked.FileMustExist);
  EXPECT_EQ(fs::path(asked.InitialDir), LabelSandbox::LabelsFolder());
}

// The captions are placed for the form's font; in it they end clear of their
// edits (a wider stand-in font runs "Nombre Etiqueta:" into its edit).
TEST_F(ImportDialog, CaptionsEndBeforeTheirEdits) {
  TPaginaEtiqueta record;
  TFImportarEtiqueta dialog(nullptr, &record);
  const std::pair<QLabel*, QWidget*> pairs[] = {{dialog.Label1, dialog.fe_NombreFichero},
                                                {dialog.Label2, dialog.ENombre}};
  for (const auto& [caption, edit] : pairs) {
    const int end = caption->x() + QFontMetrics(caption->font()).horizontalAdvance(caption->text());
    EXPECT_LE(end + 4, edit->x()) << caption->text().toStdString();
  }
}

TEST_F(ImportDialog, PickingFiles) {
  TPaginaEtiqueta record;
  TFImportarEtiqueta dialog(nullptr, &record);
  dialog.show();
  const UnicodeString good = Source("Origen.dfm", u"Estantes");
  const UnicodeString other = Source("Otro.dfm", u"Cajas");
  const UnicodeString bad = Garbage("Roto.dfm");
  const UnicodeString gone = (elsewhere / "no-esta.dfm").u16string();

  struct Step {
    const char* what;
    std::optional<UnicodeString> pick;
    std::u16string shownFile, proposedName;
    std::vector<Box> boxes;
  };
  const Step steps[] = {
      {"cancelled, nothing yet", std::nullopt, u"", u"", {}},
      {"a format file proposes its title", good, good, u"Estantes", {}},
      {"not a format file", bad, good, u"Estantes", {kBadFile}},
      {"a file that is gone", gone, good, u"Estantes", {kBadFile}},
      {"cancelled after a pick", std::nullopt, good, u"Estantes", {}},
      {"another format file", other, other, u"Cajas", {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    services.ClearRecords();
    Pick(dialog, s.pick);
    EXPECT_EQ(dialog.fe_NombreFichero->FileName(), s.shownFile);
    EXPECT_EQ(dialog.ENombre->Text(), s.proposedName);
    ExpectBoxes(Boxes(), s.boxes);
  }
  // The last good pick is in the label report form, bound to the label data set.
  EXPECT_EQ(Title(), u"Cajas");
  EXPECT_EQ(FImpresionEtiquetas->FBoundDataSet, window->FLabelDataSet);
  EXPECT_EQ(record.FFormatName, AnsiString());
}

TEST_F(ImportDialog, CloseChecksOfOk) {
  AddFormat("Estantes", SheetFormat(u"Estantes", 3, 70, 37));
  const UnicodeString good = Source("Origen.dfm", u"ESTANTES");
  const UnicodeString vanishing = Source("Vuela.dfm", u"Vuela");

  struct Case {
    const char* what;
    std::optional<UnicodeString> pick;
    bool removeFile;
    std::u16string name;  // typed over the proposal; "-" keeps it
    std::vector<Box> boxes;
  };
  const Case cases[] = {
      {"nothing given", std::nullopt, false, u"", {kNoFile, kNoName}},
      {"no file, a name", std::nullopt, false, u"Nuevo", {kNoFile}},
      {"a name taken in other letter case", good, false, u"-", {kTaken}},
      {"a name taken, typed", good, false, u"estantes", {kTaken}},
      {"the name emptied", good, false, u"", {kNoName}},
      {"a name that can be no file", good, false, u"x/y", {kNoFileName}},
      {"the file vanished and the name taken",
       vanishing,
       true,
       u"Estantes",
       {{u"Fichero " + vanishing + u" no encontrado...", u"Error", TMsgIcon::Error}, kTaken}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services.ClearRecords();
    TPaginaEtiqueta record;
    TFImportarEtiqueta dialog(nullptr, &record);
    dialog.show();
    if (c.pick) Pick(dialog, c.pick);
    if (c.removeFile) fs::remove(fs::path(*c.pick));
    if (c.name != u"-") dialog.ENombre->SetText(c.name);
    dialog.acAceptar->Execute();
    ExpectBoxes(Boxes(), c.boxes);
    EXPECT_EQ(dialog.ModalResult(), mrNone);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(record.FFormatName, AnsiString());
    // Cancel asks nothing, whatever the dialog holds.
    services.ClearRecords();
    dialog.acCancelar->Execute();
    EXPECT_EQ(dialog.ModalResult(), mrCancel);
    EXPECT_TRUE(services.MessageBoxes.empty());
    EXPECT_EQ(record.FFormatName, AnsiString());
  }
}

TEST_F(ImportDialog, OkHandsTheNameBackAndRetitlesTheReport) {
  AddFormat("Estantes", SheetFormat(u"Estantes", 3, 70, 37));
  const UnicodeString good = Source("Origen.dfm", u"Estantes");
  TPaginaEtiqueta record;
  record.SetRows(5);
  TFImportarEtiqueta dialog(nullptr, &record);
  QMetaObject::invokeMethod(
      &dialog,
      [&] {
        Pick(dialog, good);
        dialog.acAceptar->Execute();  // refused: the name is taken
        dialog.ENombre->SetText(u"Estantes grandes");
        dialog.acAceptar->Execute();
      },
      Qt::QueuedConnection);
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  ExpectBoxes(Boxes(), {kTaken});
  EXPECT_EQ(record.FFormatName, AnsiString("Estantes grandes"));
  EXPECT_EQ(record.FRows, 5);  // the rest of the record passes through
  EXPECT_EQ(Title(), u"Estantes grandes");
  EXPECT_EQ(dialog.CloseAction(), TCloseAction::caFree);
}

TEST_F(ImportDialog, CancelHandsNothingBack) {
  const UnicodeString good = Source("Origen.dfm", u"Estantes");
  struct Case {
    const char* what;
    std::function<void(TFImportarEtiqueta&)> close;
  };
  const Case cases[] = {
      {"Cancelar", [](TFImportarEtiqueta& d) { d.acCancelar->Execute(); }},
      {"close box", [](TFImportarEtiqueta& d) { d.close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPaginaEtiqueta record;
    TFImportarEtiqueta dialog(nullptr, &record);
    QMetaObject::invokeMethod(
        &dialog,
        [&] {
          Pick(dialog, good);
          dialog.ENombre->SetText(u"Otro nombre");
          c.close(dialog);
        },
        Qt::QueuedConnection);
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(record.FFormatName, AnsiString());
    // The form keeps what the pick loaded, under the file's own title.
    EXPECT_EQ(Title(), u"Estantes");
    EXPECT_EQ(dialog.CloseAction(), TCloseAction::caFree);
  }
}

TEST_F(ImportDialog, OkAfterAFailedPickSavesTheFileShown) {
  // Two controls in the file shown; the failed pick empties the report form.
  FormatSpec spec = SheetFormat(u"Estantes", 3, 70, 37);
  spec.controls.push_back({"TQRLabel", "Texto", 0, u"Oferta", u""});
  const fs::path shown = elsewhere / "Origen.dfm";
  WriteTextFile(shown, FormatFileText(spec));
  TPaginaEtiqueta record;
  TFImportarEtiqueta dialog(nullptr, &record);
  dialog.show();
  Pick(dialog, shown.u16string());
  Pick(dialog, Garbage("Roto.dfm"));
  ASSERT_EQ(dialog.fe_NombreFichero->FileName(), shown.u16string());
  dialog.ENombre->SetText(u"Nuevo");
  dialog.acAceptar->Execute();
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_EQ(Title(), u"Nuevo");
  EXPECT_TRUE(Holds(u"Nombre"));
  EXPECT_TRUE(Holds(u"Texto"));
  EXPECT_EQ(record.FFormatName, AnsiString("Nuevo"));
}

// ---- the window's import action ----------------------------------------------

class ImportAction : public ImportDialog {
 protected:
  // Runs the window's import action; inside it the user picks `file`, types
  // `name` and accepts (or cancels).
  void Import(const UnicodeString& file, const std::u16string& name, bool accept = true) {
    OnNextModal([&, accept](QWidget& modal) {
      auto* dialog = qobject_cast<TFImportarEtiqueta*>(&modal);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(FImportarEtiqueta, dialog);
      Pick(*dialog, file);
      dialog->ENombre->SetText(name);
      (accept ? dialog->acAceptar : dialog->acCancelar)->Execute();
    });
    window->acEtiquetaImportar->Execute();
    EXPECT_EQ(FImportarEtiqueta, nullptr);  // freed once closed
  }

  std::vector<std::u16string> Rows() const {
    std::vector<std::u16string> rows;
    for (int i = 0; i < window->RowCount(); ++i) rows.push_back(window->RowText(i, 0));
    return rows;
  }
};

TEST_F(ImportAction, RecordsSavesAndListsTheFormat) {
  struct Case {
    const char* what;
    std::vector<std::string> existing;
    std::u16string name;
    std::vector<std::u16string> rows;
    const char* defaultAfter;
  };
  const Case cases[] = {
      // The only format of the list becomes the default.
      {"first format", {}, u"Góndola 3x8", {u"Góndola 3x8"}, "Góndola 3x8"},
      {"beside another", {"Cajas"}, u"Nuevo", {u"Cajas", u"Nuevo"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(LabelSandbox::LabelsFolder() / "etiquetas.ini");
    for (const std::string& name : c.existing)
      AddFormat(name, SheetFormat(AnsiString(name.c_str()).ToUnicode(), 2, 50, 30));
    window.reset();  // one window at a time: it owns the label report form
    window = MakeWindow();
    window->RefreshFormatList();
    Import(Source("Origen.dfm", u"Estantes"), c.name);

    const AnsiString name = AnsiString::FromUnicode(c.name);
    const AnsiString fileName = TIniEtiquetas::FormatFileName(name);
    EXPECT_EQ(Catalogue().Formats()->Values(name), fileName.ToUnicode());
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(window->SelectedCaption(), name);
    EXPECT_EQ(window->cbPredeterminado->isChecked(), *c.defaultAfter != 0);
    EXPECT_EQ(Catalogue().GetDefaultFormat(), AnsiString(c.defaultAfter));
    // The file in the labels folder holds the format under its new title.
    const fs::path saved = LabelSandbox::LabelsFolder() / fileName.ToUtf8();
    ASSERT_TRUE(fs::exists(saved));
    auto record = ReadPageRecord(name, *window->FIniEtiquetas, window->FPrinter, window->FLabelDataSet,
                                 *FImpresionEtiquetas);
    EXPECT_EQ(record->FFormatName, name);
    EXPECT_EQ(record->FColumns, 3);
    EXPECT_EQ(window->RowText(window->SelectedRow(), 1), u"3 x 8");
    // The source file is left as it was.
    EXPECT_NE(ReadBytes(elsewhere / "Origen.dfm").find("'Estantes'"), std::string::npos);
  }
}

TEST_F(ImportAction, AFormatOfAnotherInstallationComesInWithAllItHolds) {
  // Saved by the original system on a later class library: scroll bars and
  // border icons of the form, later report engine settings, explicit bounds.
  const fs::path source = fs::path(TEST_SOURCE_DIR) / "fixtures" / "EtqArt_Gondola.dfm";
  Import(source.u16string(), u"Góndola pasillo 4");
  EXPECT_TRUE(services.MessageBoxes.empty());
  EXPECT_EQ(Rows(), std::vector<std::u16string>{u"Góndola pasillo 4"});
  // Written back as it came, under its new title.
  std::string expected = ReadBytes(source);
  const std::string title = "ReportTitle = 'G'#243'ndola 3x7'";
  expected.replace(expected.find(title), title.size(), "ReportTitle = 'G'#243'ndola pasillo 4'");
  EXPECT_EQ(ReadBytes(LabelSandbox::LabelsFolder() / "EtqArt_Góndola pasillo 4.dfm"), expected);
}

TEST_F(ImportAction, NothingIsStoredWithoutOkOrAFileName) {
  AddFormat("Cajas", SheetFormat(u"Cajas", 2, 50, 30));
  window->RefreshFormatList();
  const UnicodeString source = Source("Origen.dfm", u"Estantes");
  struct Case {
    const char* what;
    std::u16string name;
    bool accept;
  };
  const Case cases[] = {
      {"cancelled", u"Nuevo", false},
      // Names that cannot be one file of the labels folder: the dialog says so
      // and stays open, until it is closed without OK.
      {"a folder part", u"../fuera", true},
      {"a backslash", u"sub\\fuera", true},
      {"dots only", u"..", true},
      {"a slash", u"x/y", true},
  };
  std::vector<fs::path> filesBefore;
  for (const auto& entry : fs::directory_iterator(LabelSandbox::LabelsFolder()))
    filesBefore.push_back(entry.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services.ClearRecords();
    Import(source, c.name, c.accept);
    EXPECT_EQ(services.MessageTexts(),
              c.accept ? std::vector<UnicodeString>{kNoFileName.text} : std::vector<UnicodeString>{});
    EXPECT_EQ(Rows(), std::vector<std::u16string>{u"Cajas"});
    EXPECT_EQ(Catalogue().Formats()->Count(), 1);
    std::vector<fs::path> filesAfter;
    for (const auto& entry : fs::directory_iterator(LabelSandbox::LabelsFolder()))
      filesAfter.push_back(entry.path());
    EXPECT_EQ(filesAfter.size(), filesBefore.size());
    EXPECT_FALSE(fs::exists(sandbox.root / "machine" / "EtqArt_fuera.dfm"));
    EXPECT_FALSE(fs::exists(LabelSandbox::LabelsFolder().parent_path() / "EtqArt_.."));
  }
}

TEST_F(ImportAction, AFormatFileThatCannotBeWrittenIsReportedInTheErrorBox) {
  // A folder where the new format file would go.
  fs::create_directories(LabelSandbox::LabelsFolder() / "EtqArt_Bloqueado.dfm" / "dentro");
  Import(Source("Origen.dfm", u"Estantes"), u"Bloqueado");
  ASSERT_EQ(services.MessageBoxes.size(), 1u);
  EXPECT_EQ(services.MessageBoxes[0].Caption, u"Error");
  EXPECT_EQ(services.MessageBoxes[0].Icon, TMsgIcon::Error);
  // What was done before the failure stays done; the folder is untouched.
  EXPECT_EQ(Catalogue().Formats()->Values(AnsiString("Bloqueado")), u"EtqArt_Bloqueado.dfm");
  EXPECT_TRUE(fs::is_directory(LabelSandbox::LabelsFolder() / "EtqArt_Bloqueado.dfm" / "dentro"));
}

}  // namespace
