#pragma once
// The geometry dialog of a label format ("Configuración Etiqueta"): the
// format's name (new formats only), the page size, the margins, the grid of
// labels, the label size and the pitch from one label to the next, in
// millimetres. It edits a copy of the caller's record (which shares the
// caller's report) and gives it back only on OK.
//
// Leaving a spin edit whose value changed re-fits what depends on it, so that
// the labels keep filling the page (RefitPage). While the dialog is the
// active window, the application's message handler lets Enter move on
// through the fields and Esc move back, or close on the first field.
//
// Also here: the label window's "&Nueva" and "&Modificar", which open the
// dialog and store the result as a format.

#include <QFrame>
#include <QLabel>
#include <memory>

#include "labels/EtiquetasLIB.h"  // TFEtiquetasLIB, TCloseAction
#include "labels/PaginaEtiqueta.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/TApplicationMessages.h"
#include "platform/ui/TDialogForm.h"

class TAction;
class TActionList;
class TComboBox;
class TCustomEdit;
class TJvSpinEdit;
class TdxButton;

// The re-fit of `page` after the field `fieldName` (the spin edit's name,
// e.g. "EMargenLateral") was left with `value`; the page's setters keep
// their own limits. False, and nothing changed, for a name that is no
// spin edit of the dialog.
bool RefitPage(TPaginaEtiqueta& page, const UnicodeString& fieldName, double value);

class TFConfigEtiqueta : public TDialogForm {
  Q_OBJECT
 public:
  // `record` may be null: the copy then starts from a fresh record and
  // nothing is given back. The caller's record is never touched before OK.
  TFConfigEtiqueta(QWidget* owner, TPaginaEtiqueta* record);
  ~TFConfigEtiqueta() override;

  // Published handlers.
  void acAceptarExecute(TAction* sender);
  void acCancelarExecute(TAction* sender);
  void acDetalleEtiquetaExecute(TAction* sender);
  void FormCloseQuery(QObject* sender, bool& canClose);
  void FormClose(QObject* sender, TCloseAction& action);
  void cbTamPagChange(QObject* sender);
  void ENombreChange(QObject* sender);
  void FormActivate(QObject* sender);
  void FormDeactivate(QObject* sender);
  void EMargenSuperiorEnter(QObject* sender);
  void EMargenSuperiorExit(QObject* sender);
  void FormShow() override;

  // The application's message handler while the dialog is active.
  void KeyNavigationHook(TMsg& msg, bool& handled);

  // Closes as the class library's Close does: the close query first, then
  // FormClose; false when the query kept the dialog open.
  bool Close(int modalResult = 2 /* mrCancel */);

  // Components of the form.
  QFrame* pCabecera = nullptr;
  QLabel* Titulo = nullptr;
  QLabel* Image2 = nullptr;
  QFrame* pCuerpo = nullptr;
  QLabel* lDiseno = nullptr;
  QLabel* Image1 = nullptr;
  TCustomEdit* ENombre = nullptr;
  TComboBox* cbTamPag = nullptr;
  TJvSpinEdit* EAnchoPagina = nullptr;
  TJvSpinEdit* EAltoPagina = nullptr;
  TJvSpinEdit* EMargenSuperior = nullptr;
  TJvSpinEdit* EMargenLateral = nullptr;
  TJvSpinEdit* ENumeroVertical = nullptr;
  TJvSpinEdit* ENumeroHorizontal = nullptr;
  TJvSpinEdit* EAltoEtiqueta = nullptr;
  TJvSpinEdit* EAnchoEtiqueta = nullptr;
  TJvSpinEdit* EExtremoVertical = nullptr;
  TJvSpinEdit* EExtremoHorizontal = nullptr;
  QFrame* pPie = nullptr;
  TdxButton* bAceptar = nullptr;
  TdxButton* bCancelar = nullptr;
  TdxButton* bDetalleEtiqueta = nullptr;
  TActionList* ActionList1 = nullptr;
  TAction* acAceptar = nullptr;
  TAction* acCancelar = nullptr;
  TAction* acDetalleEtiqueta = nullptr;

  // Fields.
  bool FLoading = false;
  bool FNewFormat = true;
  double FEnterValue = 0;
  bool FModified = false;
  std::unique_ptr<TPaginaEtiqueta> FPageCopy;
  TPaginaEtiqueta* FCallerPage = nullptr;  // not owned; may be null
  TMessageEvent FSavedOnMessage;

  // A control's tab order within its panel, as the key handler sees it.
  static int ControlTabOrder(const QWidget* control);

 protected:
  bool event(QEvent* event) override;
  void reject() override;

 private:
  void BuildForm();
  void ShowPage();
  void ReadPage();
  void RestoreMessageHandler();

  bool FHookInstalled = false;
  // The result a close in progress asks for (what the close query looks at).
  int FCloseResult = 0;
  bool FClosing = false;
  // Whether the user has set any of the grid's values (a spin edit left
  // changed): until then a new format's grid is the dialog's own proposal.
  bool FGridGiven = false;
};

// The geometry dialog being shown, or null.
extern TFConfigEtiqueta* FConfigEtiqueta;

// The body of the label window's "&Nueva": a fresh record, the dialog, and on
// OK the catalogue entry and the format file.
void NewLabelFormat(TFEtiquetasLIB& window);
// The body of the label window's "&Modificar": the selected format read, the
// dialog, and on OK the format file written again.
void ModifyLabelFormat(TFEtiquetasLIB& window);
