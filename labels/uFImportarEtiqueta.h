#pragma once
// The import dialog: brings a label format file from anywhere on disk into
// the catalogue under a new name. A picked file is loaded at once into the
// label report form and its report title proposed as the name; on OK the
// report takes the chosen name as its title and the name goes back in the
// caller's record. ImportLabelFormat, the label window's import action, then
// records the format in the catalogue and saves it in the labels folder.

#include <QWidget>
#include <functional>
#include <memory>

#include "labels/EtiquetasLIB.h"
#include "platform/rtl/AnsiString.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/TApplicationServices.h"
#include "platform/ui/TDialogForm.h"

class QFrame;
class QLabel;
class QToolButton;
class TAction;
class TActionList;
class TCustomEdit;
class TFEtiquetasLIB;
class TPaginaEtiqueta;
class TdxButton;

// A file name edit: the name shown in an edit beside a button that opens the
// file dialog (through the application services). Without direct input the
// name is chosen only through the button. OnAfterDialog receives the name
// chosen (empty when the dialog was cancelled) and decides, with `accept`,
// whether the edit takes it.
class TImportFileNameEdit : public QWidget {
  Q_OBJECT
 public:
  using TAfterDialogEvent = std::function<void(QObject* sender, UnicodeString& name, bool& accept)>;

  explicit TImportFileNameEdit(QWidget* parent = nullptr);
  ~TImportFileNameEdit() override;

  UnicodeString FileName() const;
  void SetFileName(const UnicodeString& name);
  bool DirectInput() const { return directInput_; }
  void SetDirectInput(bool direct);

  // What the file dialog is asked with: title, filter, default extension,
  // initial folder, and that the file must exist.
  TFileDialogRequest DialogOptions;

  // Opens the file dialog, as a click on the button does.
  void DoClick();

  TCustomEdit* Edit() const { return edit_; }
  QToolButton* Button() const { return button_; }

  TAfterDialogEvent OnAfterDialog;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  TCustomEdit* edit_ = nullptr;
  QToolButton* button_ = nullptr;
  bool directInput_ = true;
};

class TFImportarEtiqueta : public TDialogForm {
  Q_OBJECT
 public:
  // `page`: the caller's record, copied; it receives the new name on OK. May be null.
  TFImportarEtiqueta(QWidget* owner, TPaginaEtiqueta* page);
  ~TFImportarEtiqueta() override;

  // Published handlers.
  void FormShow() override;
  void fe_NombreFicheroAfterDialog(QObject* sender, UnicodeString& name, bool& accept);
  void acAceptarExecute(TAction* sender);
  void acCancelarExecute(TAction* sender);
  void FormCloseQuery(QObject* sender, bool& canClose);
  void FormClose(QObject* sender, TCloseAction& action);

  // What the last close asked for (caFree: the dialog is to be freed once closed).
  TCloseAction CloseAction() const { return closeAction_; }

  // Fields.
  std::unique_ptr<TPaginaEtiqueta> FPageCopy;
  TPaginaEtiqueta* FCallerPage = nullptr;  // not owned

  // Components.
  QFrame* pCabecera = nullptr;
  QLabel* Titulo = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Label1 = nullptr;
  TImportFileNameEdit* fe_NombreFichero = nullptr;
  QLabel* Label2 = nullptr;
  TCustomEdit* ENombre = nullptr;
  QFrame* pPie = nullptr;
  TdxButton* btAceptar = nullptr;
  TdxButton* btCancelar = nullptr;
  TActionList* ActionList1 = nullptr;
  TAction* acAceptar = nullptr;
  TAction* acCancelar = nullptr;

 protected:
  void done(int result) override;

 private:
  void BuildForm();
  // LoadFormat of a chosen file into the label report form, with the label
  // window's printer and label data set; false when it cannot be loaded.
  // `title`: the loaded report's title.
  static bool LoadChosenFile(const UnicodeString& name, UnicodeString& title);
  // The title of the report the label report form holds, when it holds one.
  static void SetLoadedReportTitle(const UnicodeString& title);
  // The form's close: OnCloseQuery (which may keep the form open), OnClose,
  // then the modal result.
  void CloseWith(int result);

  // The result the form is closing with, while its close is asked.
  int closingResult_ = 0;
  bool closing_ = false;
  // Whether the label report form holds the format of the file the edit shows.
  bool formHoldsShownFile_ = false;
  TCloseAction closeAction_ = TCloseAction::caHide;
};

// The import dialog while it is open; null otherwise.
extern TFImportarEtiqueta* FImportarEtiqueta;

// The label window's import action: asks for a format file and a new name,
// then records the format in the catalogue, saves it in the labels folder
// and lists it.
void ImportLabelFormat(TFEtiquetasLIB& window);
