// The label window: construction, controls and actions, the list of formats,
// the default format and the deletion of a format. The print run is in
// EtiquetasLIBPrintRun.cpp.

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTreeWidget>
#include <cfenv>

#include "common/Informes.h"
#include "labels/EtiquetasLIB.h"
#include "labels/PaginaEtiqueta.h"
#include "labels/TIniEtiquetas.h"
#include "labels/VistaPaths.h"
#include "labels/uFConfigEtiqueta.h"
#include "labels/uFImportarEtiqueta.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/classes/TStreamedForm.h"
#include "platform/classes/TStringList.h"
#include "platform/data/TDatabaseCredentials.h"
#include "platform/data/TIBDatabase.h"
#include "platform/data/TIBQuery.h"
#include "platform/data/TIBTransaction.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/TPrinter.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TCustomEdit.h"

TFEtiquetasLIB* FEtiquetasLIB = nullptr;

namespace {

// The floating-point unit's modes in the order of the class library's rounding modes.
constexpr int kRoundModes[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};

int CurrentRoundMode() {
  const int mode = std::fegetround();
  for (int i = 0; i < 4; ++i)
    if (kRoundModes[i] == mode) return i;
  return 0;
}

void SetRoundMode(int mode) {
  std::fesetround(kRoundModes[mode >= 0 && mode < 4 ? mode : 0]);
}

}  // namespace

template <typename F>
void TFEtiquetasLIB::Guarded(F&& handler) {
  RunGuarded(std::forward<F>(handler));
}

TFEtiquetasLIB::TFEtiquetasLIB(QWidget* owner, const UnicodeString& databaseName, const UnicodeString& sql,
                               int mode)
    : TDialogForm(owner), FComponentRoot(std::make_unique<TStreamedForm>(nullptr)) {
  // 1. The form and its components.
  FComponentRoot->SetName(u"FEtiquetasLIB");
  BuildForm();
  BuildActions();
  // 2. Rounding to nearest for the window's life, whatever the host had set.
  FSavedRoundMode = CurrentRoundMode();
  SetRoundMode(0);
  TFEtiquetasLIB* const previous = FEtiquetasLIB;
  FEtiquetasLIB = this;
  try {
    // 3 to 5.
    SetCaption(u"Etiquetas");
    FInformes = std::make_unique<TInformes>();
    // The all-users folder, the sub-folder and the file, with this system's separators.
    FIniEtiquetas = std::make_unique<TIniEtiquetas>(TVistaPaths::Instance()->LabelsFilePath("etiquetas.ini"));
    // 6.
    FPrinter = Printer();
    FPrinter->SetCopies(1);
    SelectPrinter();
    // 7, 8: the host's own statement, run as it is: running it is the purpose of the call.
    OpenLabelDatabase(databaseName);
    IBQuery1->SQL()->Clear();
    IBQuery1->SQL()->Add(sql);
    IBQuery1->Open();
    // 9, 10.
    FImpresionEtiquetas = new TFImpresionEtiquetas(FComponentRoot.get());
    FPageSizeNames = std::make_unique<TStringList>();
    for (const char* name : TPaginaEtiqueta::kPageTypeNames) FPageSizeNames->Add(AnsiString(name));
    // 11, 12.
    if (mode == 1)
      FillGenericLabelData(Memdata, IBQuery1);
    else
      FillArticleLabelData(Memdata, IBQuery1);
    FLabelDataSet = Memdata;
  } catch (...) {
    // The destructor does not run for a window that was never built.
    FImpresionEtiquetas = nullptr;
    FComponentRoot.reset();
    SetRoundMode(FSavedRoundMode);
    FEtiquetasLIB = previous;
    throw;
  }
  UpdateActions();
}

TFEtiquetasLIB::~TFEtiquetasLIB() {
  qApp->removeEventFilter(this);
  FPageSizeNames.reset();
  FInformes.reset();
  FIniEtiquetas.reset();
  delete FImpresionEtiquetas;
  FImpresionEtiquetas = nullptr;
  FLabelDataSet = nullptr;
  SetRoundMode(FSavedRoundMode);
  // The components: the query and the transaction close, the database disconnects.
  FComponentRoot.reset();
  if (FEtiquetasLIB == this) FEtiquetasLIB = nullptr;
}

void TFEtiquetasLIB::SelectPrinter() {
  const UnicodeString wanted = FIniEtiquetas->GetPrinter().ToUnicode();
  int index = -1;
  if (SameText(wanted, QRPrinters::kPdfPrinterName)) {
    // Known without asking the system for its printers.
    index = QRPrinters::kPdfPrinterIndex;
  } else if (!wanted.empty()) {
    const std::vector<UnicodeString> printers = FPrinter->Printers();
    for (size_t i = 0; i < printers.size(); ++i) {
      if (SameText(printers[i], wanted)) {
        index = static_cast<int>(i);
        break;
      }
    }
  }
  FPrinter->SetPrinterIndex(index);
}

void TFEtiquetasLIB::UpdateActions() {
  if (ActionList1 != nullptr) ActionList1->UpdateActions();
}

void TFEtiquetasLIB::OpenLabelDatabase(const UnicodeString& databaseName) {
  IBDatabase1->SetDatabaseName(databaseName);
  IBDatabase1->SetConnected(true);
}

// ---------------------------------------------------------------------------
// Handlers

void TFEtiquetasLIB::FormShow() {
  Guarded([this] { RefreshFormatList(); });
}

void TFEtiquetasLIB::FormClose(TCloseAction& action) {
  action = TCloseAction::caFree;
}

void TFEtiquetasLIB::done(int result) {
  TCloseAction action = TCloseAction::caHide;
  FormClose(action);
  if (action == TCloseAction::caNone) return;
  FFreeOnClose = action == TCloseAction::caFree;
  TDialogForm::done(result);
}

void TFEtiquetasLIB::closeEvent(QCloseEvent* event) {
  // Closing would free the report that an open preview still shows.
  if (FRunInProgress) {
    event->ignore();
    return;
  }
  TDialogForm::closeEvent(event);
}

void TFEtiquetasLIB::acCerrarExecute(TAction*) {
  if (FRunInProgress) return;
  // The form's close, with OnClose: the modal call ends with Cancel.
  done(QDialog::Rejected);
}

void TFEtiquetasLIB::acEtiquetaNuevoExecute(TAction*) {
  if (FRunInProgress) return;
  NewLabelFormat(*this);
}

void TFEtiquetasLIB::acEtiquetaModificarExecute(TAction*) {
  if (FRunInProgress || SelectedRow() < 0) return;
  ModifyLabelFormat(*this);
}

void TFEtiquetasLIB::acEtiquetaImportarExecute(TAction*) {
  if (FRunInProgress) return;
  ImportLabelFormat(*this);
}

void TFEtiquetasLIB::acEtiquetaEliminarExecute(TAction*) {
  if (FRunInProgress || SelectedRow() < 0) return;
  const int answer =
      MessageBox(AnsiString("¿Desea eliminar la etiqueta seleccionada?").ToUnicode(),
                 AnsiString("Confirmación").ToUnicode(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (answer == IDYES) {
    FIniEtiquetas->DeleteFormat(SelectedCaption());
    RefreshFormatList();
  }
  raise();
  activateWindow();
}

void TFEtiquetasLIB::acEtiquetaEliminarUpdate(TAction* sender) {
  sender->SetEnabled(!FRunInProgress && LVEtiquetas->selectedItems().size() == 1);
}

void TFEtiquetasLIB::cbPredeterminadoClick() {
  if (FIniEtiquetas == nullptr || FSelectedItem == nullptr) return;
  FIniEtiquetas->SetDefaultFormat(cbPredeterminado->isChecked() ? SelectedCaption() : AnsiString());
}

void TFEtiquetasLIB::LVEtiquetasSelectItem(QTreeWidgetItem* item, bool selected) {
  if (FIniEtiquetas == nullptr) return;
  const bool isDefault =
      selected && item != nullptr &&
      AnsiString::FromUnicode(FromQString(item->text(0))) == FIniEtiquetas->GetDefaultFormat();
  cbPredeterminado->setChecked(isDefault);
}

void TFEtiquetasLIB::SelectionChanged() {
  // The old row's deselection first, while no row is selected, then the new
  // row's selection: moving the selection thus never changes the default.
  const QList<QTreeWidgetItem*> now = LVEtiquetas->selectedItems();
  QTreeWidgetItem* selected = now.isEmpty() ? nullptr : now.front();
  if (selected == FSelectedItem) return;
  if (QTreeWidgetItem* old = FSelectedItem) {
    FSelectedItem = nullptr;
    Guarded([&] { LVEtiquetasSelectItem(old, false); });
  }
  if (selected != nullptr) {
    FSelectedItem = selected;
    Guarded([&] { LVEtiquetasSelectItem(selected, true); });
  }
  UpdateActions();
}

void TFEtiquetasLIB::ListDoubleClicked() {
  // The preview handler itself, without the action's enabled rule.
  Guarded([this] { acEtiquetaPrevisualizarExecute(acEtiquetaPrevisualizar); });
}

// ---------------------------------------------------------------------------
// The list of formats

void TFEtiquetasLIB::RefreshFormatList() {
  // Rebuilding the list loads every format into the label report form.
  if (FRunInProgress) return;
  LVEtiquetas->setUpdatesEnabled(false);
  // The selected row's deselection first, as for any selection change.
  LVEtiquetas->clearSelection();
  LVEtiquetas->clear();
  LVEtiquetas->setUpdatesEnabled(true);
  SelectionChanged();
  // The emptied list is painted before the format files are read.
  QCoreApplication::processEvents();
  const AnsiString mask("##0.#0 mm");
  // One read of the catalogue serves the whole list: reading it again for
  // each row made the refresh cost the square of the number of formats.
  TStringList formats;
  formats.Assign(*FIniEtiquetas->Formats());
  const AnsiString defaultFormat = FIniEtiquetas->GetDefaultFormat();
  for (int i = 0; i < formats.Count(); ++i) {
    const AnsiString name = AnsiString::FromUnicode(formats.Names(i));
    auto* item = new QTreeWidgetItem(LVEtiquetas);
    item->setText(0, ToQString(name.ToUnicode()));
    std::unique_ptr<TPaginaEtiqueta> page;
    try {
      page = ReadPageRecordFromFile(formats.ValueFromIndex(i), FPrinter, FLabelDataSet, *FImpresionEtiquetas);
    } catch (const Exception&) {
      // A file that cannot be read is listed with the values of a fresh record.
      page = std::make_unique<TPaginaEtiqueta>();
    }
    item->setText(1, ToQString(IntToStr(page->FColumns) + u" x " + IntToStr(page->FRows)));
    item->setText(2, ToQString(FormatFloat(mask, page->FLabelWidth).ToUnicode()));
    item->setText(3, ToQString(FormatFloat(mask, page->FLabelHeight).ToUnicode()));
    const int type = page->FPageType;
    item->setText(4, type >= 0 && type < FPageSizeNames->Count() ? ToQString(FPageSizeNames->Strings(type))
                                                                 : QString());
    page.reset();
    if (name == defaultFormat) item->setSelected(true);
  }
  UpdateActions();
}

void TFEtiquetasLIB::ApplyPageToFormat(TPaginaEtiqueta& page) {
  ApplyPageRecord(*FImpresionEtiquetas, page, FPrinter, FLabelDataSet);
}

bool TFEtiquetasLIB::LoadFormatForPrint(const AnsiString& fileName, int row, int column) {
  FImpresionEtiquetas->SetStartRow(row);
  FImpresionEtiquetas->SetStartColumn(column);
  return FImpresionEtiquetas->LoadFormat(fileName, FPrinter, FLabelDataSet);
}

bool TFEtiquetasLIB::SaveFormatFile(const AnsiString& fileName) {
  return FImpresionEtiquetas->SaveFormat(fileName);
}

int TFEtiquetasLIB::SelectedRow() const {
  return FSelectedItem == nullptr ? -1 : LVEtiquetas->indexOfTopLevelItem(FSelectedItem);
}

AnsiString TFEtiquetasLIB::SelectedCaption() const {
  return FSelectedItem == nullptr ? AnsiString()
                                  : AnsiString::FromUnicode(FromQString(FSelectedItem->text(0)));
}

void TFEtiquetasLIB::SelectRow(int index) {
  QTreeWidgetItem* item = index >= 0 ? LVEtiquetas->topLevelItem(index) : nullptr;
  if (item == nullptr)
    LVEtiquetas->clearSelection();
  else
    LVEtiquetas->setCurrentItem(item);
}

int TFEtiquetasLIB::RowCount() const {
  return LVEtiquetas->topLevelItemCount();
}

UnicodeString TFEtiquetasLIB::RowText(int row, int column) const {
  const QTreeWidgetItem* item = LVEtiquetas->topLevelItem(row);
  return item == nullptr ? UnicodeString() : FromQString(item->text(column));
}

TComponent* TFEtiquetasLIB::ComponentRoot() const {
  return FComponentRoot.get();
}

// ---------------------------------------------------------------------------
// Keys

bool TFEtiquetasLIB::RunShortCut(const QKeyEvent& event) {
  const WORD vk = VirtualKeyOf(event);
  if (vk == 0) return false;
  const TShortCut wanted = ShortCut(vk, ShiftStateOf(event));
  // The first action that carries the key takes it, enabled or not: Ctrl+M
  // never reaches the import.
  for (int i = 0; i < ActionList1->ActionCount(); ++i) {
    TAction* action = ActionList1->Actions(i);
    if (action->GetShortCut() != wanted) continue;
    action->Execute();
    return true;
  }
  return false;
}

bool TFEtiquetasLIB::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (RunShortCut(*key)) return true;
  }
  return TDialogForm::eventFilter(watched, event);
}

void TFEtiquetasLIB::keyPressEvent(QKeyEvent* event) {
  if (RunShortCut(*event)) {
    event->accept();
    return;
  }
  TDialogForm::keyPressEvent(event);
}
