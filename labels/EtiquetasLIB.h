#pragma once
// The label window's unit. The label data set: one record per label to print,
// filled from the host's statement, which the window has opened in its query.
//
// FillGenericLabelData (mode 1): the label data set takes the structure of the
// host's statement and receives every host row once, or as many times as the
// row's NUMBULTOS says.
//
// FillArticleLabelData (any other mode): the label data set takes its columns
// from the article statement over the host's tables (run on the host query's
// connection and transaction for its structure only) plus five groups of
// property columns; the host's rows then give, per article or variant and
// warehouse, as many identical labels as the quantity says, with prices, bar
// code and up to five properties.
//
// Neither fill catches an error: a missing host column raises the
// field-not-found error, a value that does not convert the conversion error,
// and the database's errors the database error.

#include <QWidget>
#include <memory>

#include "platform/rtl/AnsiString.h"
#include "platform/rtl/UnicodeString.h"
#include "platform/ui/TCloseAction.h"
#include "platform/ui/TDialogForm.h"

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TAction;
class TActionList;
class TdxButton;
class TComponent;
class TDataSet;
class TIBDatabase;
class TIBQuery;
class TIBTransaction;
class TIniEtiquetas;
class TInformes;
class TJvMemoryData;
class TPaginaEtiqueta;
class TPrinter;
class TStreamedForm;
class TStringList;

// The fixed statement that gives the article fill its columns.
AnsiString ArticleLabelStatement();

void FillArticleLabelData(TJvMemoryData* labelData, TIBQuery* hostData);
void FillGenericLabelData(TJvMemoryData* labelData, TDataSet* hostData);

// The label window: the host's rows turned into the label data set, the list
// of label formats of the catalogue, and the actions on them (new, modify,
// import, delete, preview, print, close). Built for one modal use by
// ExecuteEtiquetas; the dialogs and the print run reach it through
// FEtiquetasLIB.
//
// Format files name the label data set as "FEtiquetasLIB.Memdata": the data
// components belong to a component root of that name (ComponentRoot()),
// which also owns the label report form.
class TFEtiquetasLIB : public TDialogForm {
  Q_OBJECT
 public:
  // Connects to `databaseName` (user and password from the connection
  // settings), runs `sql`, fills the label data set by `mode` (1 generic,
  // any other value article). Nothing is caught: the database's errors, the
  // fill's and a printer that cannot be selected leave the constructor.
  TFEtiquetasLIB(QWidget* owner, const UnicodeString& databaseName, const UnicodeString& sql, int mode);
  ~TFEtiquetasLIB() override;

  // Published handlers.
  void FormShow() override;
  void FormClose(TCloseAction& action);
  void acCerrarExecute(TAction* sender);
  void acEtiquetaNuevoExecute(TAction* sender);
  void acEtiquetaModificarExecute(TAction* sender);
  void acEtiquetaImportarExecute(TAction* sender);
  void acEtiquetaEliminarExecute(TAction* sender);
  void acEtiquetaPrevisualizarExecute(TAction* sender);
  void acEtiquetaImprimirExecute(TAction* sender);
  void acEtiquetaEliminarUpdate(TAction* sender);
  void cbPredeterminadoClick();
  void LVEtiquetasSelectItem(QTreeWidgetItem* item, bool selected);

  // Operations the dialogs and the print run use.
  void OpenLabelDatabase(const UnicodeString& databaseName);
  void RefreshFormatList();
  void ApplyPageToFormat(TPaginaEtiqueta& page);
  bool LoadFormatForPrint(const AnsiString& fileName, int row, int column);
  bool SaveFormatFile(const AnsiString& fileName);
  void PrintSelectedFormat();

  // The selected row of LVEtiquetas: its index (-1 when none) and its caption
  // (the format name; empty when none).
  int SelectedRow() const;
  AnsiString SelectedCaption() const;
  // Selects row `index` (-1: none), as a click on it would.
  void SelectRow(int index);
  int RowCount() const;
  // Caption (column 0) or sub-item (columns 1 to 4) of a row of the list.
  UnicodeString RowText(int row, int column) const;
  // True while a preview or print run holds the label report form; the
  // format actions and closing wait until it is over.
  bool RunInProgress() const { return FRunInProgress; }
  // Owner of the data components and of the label report form, named "FEtiquetasLIB".
  TComponent* ComponentRoot() const;
  // OnUpdate of every action (the class library does it when idle).
  void UpdateActions();
  // True once FormClose asked for the window to be freed after its modal call.
  bool FreeOnClose() const { return FFreeOnClose; }
  // Runs the first action of the list whose short cut the key gives, when it
  // is enabled; true when one carries it (the key is then used up either way).
  bool RunShortCut(const QKeyEvent& event);

  // Fields.
  std::unique_ptr<TStringList> FPageSizeNames;
  int FSavedRoundMode = 0;            // 0 to nearest, 1 down, 2 up, 3 toward zero
  TPrinter* FPrinter = nullptr;       // not owned
  TDataSet* FLabelDataSet = nullptr;  // not owned: Memdata once filled
  std::unique_ptr<TIniEtiquetas> FIniEtiquetas;
  std::unique_ptr<TInformes> FInformes;

  // Data components (owned by the component root).
  TIBDatabase* IBDatabase1 = nullptr;
  TIBTransaction* IBTransaction1 = nullptr;
  TIBQuery* IBQuery1 = nullptr;
  TJvMemoryData* Memdata = nullptr;

  // Controls.
  QFrame* pnCabecera = nullptr;
  QLabel* imCabecera = nullptr;
  QLabel* lbTitulo = nullptr;
  QWidget* pnBotones = nullptr;
  QWidget* pnFormatos = nullptr;
  QLabel* lbFormatos = nullptr;
  QTreeWidget* LVEtiquetas = nullptr;
  QCheckBox* cbPredeterminado = nullptr;
  TdxButton* btModificar = nullptr;
  TdxButton* btNuevo = nullptr;
  TdxButton* btImportar = nullptr;
  TdxButton* btEliminar = nullptr;
  TdxButton* btPrevisualizar = nullptr;
  TdxButton* btImprimir = nullptr;
  TdxButton* btCerrar = nullptr;

  // Actions, in the list's order.
  TActionList* ActionList1 = nullptr;
  TAction* acCerrar = nullptr;
  TAction* acEtiquetaEliminar = nullptr;
  TAction* acEtiquetaNuevo = nullptr;
  TAction* acEtiquetaImprimir = nullptr;
  TAction* acEtiquetaPrevisualizar = nullptr;
  TAction* acEtiquetaModificar = nullptr;
  TAction* acEtiquetaImportar = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void BuildForm();
  void BuildActions();
  void SelectPrinter();

  void SelectionChanged();
  void ListDoubleClicked();
  // Runs a handler as the class library runs event handlers: an error is shown in the error box.
  template <typename F>
  void Guarded(F&& handler);

  std::unique_ptr<TStreamedForm> FComponentRoot;
  QTreeWidgetItem* FSelectedItem = nullptr;  // the row OnSelectItem last selected
  bool FRunInProgress = false;
  bool FFreeOnClose = false;
};

// The open label window; null while there is none.
extern TFEtiquetasLIB* FEtiquetasLIB;
