/*
 * Runs the import dialog and the file name edit it uses. Picking a file goes from the edit's
 * button through DoClick to fe_NombreFicheroAfterDialog, which loads the format into the label
 * report form and proposes its report title as the name. OK and Cancel close through CloseWith,
 * and the close box through done; both run FormCloseQuery and then FormClose, with closing_
 * preventing a second entry. closingResult_ tells the query whether to check anything, and
 * formHoldsShownFile_ tracks whether the loaded format matches the edit. ImportLabelFormat shows
 * the dialog modally on a fresh record, then writes the catalogue entry, saves the file and
 * selects the new row.
 */
#include "labels/uFImportarEtiqueta.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>

#include "labels/PaginaEtiqueta.h"
#include "labels/TIniEtiquetas.h"
#include "labels/VistaPaths.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/classes/TColor.h"
#include "platform/classes/TStringList.h"
#include "platform/report/TQuickRep.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FileUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TdxButton.h"

// Set by ImportLabelFormat before ShowModal. The destructor clears it only while it still points
// to that dialog.
TFImportarEtiqueta* FImportarEtiqueta = nullptr;

namespace {

// The panels span the full client width. The footer starts at 178 - 41 = 137.
constexpr int kClientWidth = 520;
constexpr int kClientHeight = 178;
constexpr int kHeaderHeight = 55;
constexpr int kFooterHeight = 41;
constexpr TColor kCaptionColor = 12937777;

// QLabel draws its text in the WindowText role, so this recolours the caption without touching its
// font.
void SetTextColor(QWidget* widget, TColor color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, ToQColor(color));
  widget->setPalette(palette);
}

QLabel* MakeCaption(QWidget* parent, const char* name, const char* text, int left, int top) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  SetTextColor(label, kCaptionColor);
  label->move(left, top);
  label->adjustSize();
  return label;
}

// A raised strip across the whole client width at `top`, used for both the header and the footer.
QFrame* MakePanel(QWidget* parent, const char* name, int top, int height) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setGeometry(0, top, kClientWidth, height);
  return panel;
}

// The form's "bring to front".
void BringToFront(QWidget* form) {
  // Called after each message box and file dialog so the modal dialog is in front and active
  // again.
  form->raise();
  form->activateWindow();
}

}  // namespace

// ---- file name edit ----------------------------------------------------------

TImportFileNameEdit::TImportFileNameEdit(QWidget* parent) : QWidget(parent) {
  // The button takes no focus, so focus set on this widget goes to the edit through the focus
  // proxy. Clicks run DoClick inside RunGuarded.
  edit_ = new TCustomEdit(this);
  edit_->setObjectName(QStringLiteral("Edit"));
  button_ = new QToolButton(this);
  button_->setObjectName(QStringLiteral("Button"));
  button_->setText(QStringLiteral("..."));
  button_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setCursor(Qt::ArrowCursor);
  connect(button_, &QToolButton::clicked, this, [this] { RunGuarded([this] { DoClick(); }); });
  setFocusProxy(edit_);
  DialogOptions.Kind = TFileDialogRequest::TKind::Open;
}

TImportFileNameEdit::~TImportFileNameEdit() = default;

UnicodeString TImportFileNameEdit::FileName() const {
  return edit_->Text();
}

void TImportFileNameEdit::SetFileName(const UnicodeString& name) {
  edit_->SetText(name);
}

void TImportFileNameEdit::SetDirectInput(bool direct) {
  directInput_ = direct;
  edit_->SetReadOnly(!direct);
}

void TImportFileNameEdit::DoClick() {
  // A copy, so the current name seeded here never stays in DialogOptions. The kind is forced to
  // Open even if a caller changed DialogOptions.Kind.
  TFileDialogRequest request = DialogOptions;
  request.Kind = TFileDialogRequest::TKind::Open;
  request.FileName = FileName();
  bool accept = ExecuteFileDialog(request);
  // A cancelled dialog reaches the handler as an empty name.
  UnicodeString name = accept ? request.FileName : UnicodeString();
  // The handler may rewrite `name` and veto or grant `accept`. The edit takes the name only if
  // `accept` is still true afterwards.
  if (OnAfterDialog) OnAfterDialog(this, name, accept);
  if (accept) SetFileName(name);
}

void TImportFileNameEdit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int h = event->size().height();
  const int w = event->size().width();
  // The button is a square as tall as the widget, on the right. With 376 x 21 the button sits at x
  // 355 and the edit is 355 wide.
  button_->setGeometry(w - h, 0, h, h);
  edit_->setGeometry(0, 0, w - h, h);
}

// ---- dialog ------------------------------------------------------------------

TFImportarEtiqueta::TFImportarEtiqueta(QWidget* owner, TPaginaEtiqueta* page) : TDialogForm(owner) {
  // With a null page the copy stays a default record and FCallerPage is null, so FormClose writes
  // nothing back.
  BuildForm();
  SetCaption(u"Importación Etiqueta");
  FCallerPage = page;
  FPageCopy = std::make_unique<TPaginaEtiqueta>();
  if (page) FPageCopy->Assign(*page);
}

TFImportarEtiqueta::~TFImportarEtiqueta() {
  if (FImportarEtiqueta == this) FImportarEtiqueta = nullptr;
}

void TFImportarEtiqueta::BuildForm() {
  setObjectName(QStringLiteral("FImportarEtiqueta"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  QFont formFont(QStringLiteral("MS Sans Serif"));
  formFont.setPixelSize(11);
  setFont(formFont);

  ActionList1 = new TActionList(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  acAceptar =
      NewAction(ActionList1, u"acAceptar", u"Aceptar", u"", [this](TAction* s) { acAceptarExecute(s); });
  acCancelar = NewAction(ActionList1, u"acCancelar", u"Cancelar", u"Cerrar...",
                         [this](TAction* s) { acCancelarExecute(s); });

  pCabecera = MakePanel(this, "pCabecera", 0, kHeaderHeight);
  pCabecera->setAutoFillBackground(true);
  QPalette headerPalette = pCabecera->palette();
  headerPalette.setColor(QPalette::Window, Qt::white);
  pCabecera->setPalette(headerPalette);
  Image2 = new QLabel(pCabecera);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setGeometry(8, 12, 32, 32);
  Image2->setPixmap(style()->standardIcon(QStyle::SP_DialogOpenButton).pixmap(32, 32));
  Titulo = new QLabel(QStringLiteral("Importación Etiqueta"), pCabecera);
  Titulo->setObjectName(QStringLiteral("Titulo"));
  QFont titleFont(QStringLiteral("Arial Black"));
  titleFont.setPixelSize(20);
  Titulo->setFont(titleFont);
  SetTextColor(Titulo, kCaptionColor);
  Titulo->move(48, 14);
  Titulo->adjustSize();

  Label1 = MakeCaption(this, "Label1", "Nombre Fichero:", 16, kHeaderHeight + 12);
  fe_NombreFichero = new TImportFileNameEdit(this);
  fe_NombreFichero->setObjectName(QStringLiteral("fe_NombreFichero"));
  fe_NombreFichero->setGeometry(128, kHeaderHeight + 8, 376, 21);
  fe_NombreFichero->SetDirectInput(false);
  fe_NombreFichero->DialogOptions.Title = u"Abrir";
  fe_NombreFichero->DialogOptions.Filter = u"Formatos (*.dfm)|*.dfm";
  fe_NombreFichero->DialogOptions.DefaultExt = u"dfm";
  fe_NombreFichero->DialogOptions.FileMustExist = true;
  fe_NombreFichero->OnAfterDialog = [this](QObject* sender, UnicodeString& name, bool& accept) {
    fe_NombreFicheroAfterDialog(sender, name, accept);
  };
  Label2 = MakeCaption(this, "Label2", "Nombre Etiqueta:", 16, kHeaderHeight + 44);
  ENombre = new TCustomEdit(this);
  ENombre->setObjectName(QStringLiteral("ENombre"));
  ENombre->setGeometry(128, kHeaderHeight + 40, 200, 21);

  pPie = MakePanel(this, "pPie", kClientHeight - kFooterHeight, kFooterHeight);
  btAceptar = new TdxButton(pPie);
  btAceptar->setObjectName(QStringLiteral("btAceptar"));
  btAceptar->SetAction(acAceptar);
  // Aceptar starts at 520 - 180 = 340 and Cancelar at 430. Each is 84 wide, leaving 6 pixels
  // between them and at the right.
  btAceptar->setGeometry(kClientWidth - 2 * 90, 8, 84, 25);
  btCancelar = new TdxButton(pPie);
  btCancelar->setObjectName(QStringLiteral("btCancelar"));
  btCancelar->SetAction(acCancelar);
  btCancelar->setGeometry(kClientWidth - 90, 8, 84, 25);

  SetTabOrder(fe_NombreFichero, 0);
  SetTabOrder(ENombre, 1);
}

void TFImportarEtiqueta::FormShow() {
  // Each show starts empty: no file, no name, and nothing counted as loaded. The file dialog opens
  // in the labels folder.
  fe_NombreFichero->SetFileName(UnicodeString());
  fe_NombreFichero->DialogOptions.InitialDir = TVistaPaths::Instance()->LabelsFolder().ToUnicode();
  ENombre->SetText(UnicodeString());
  formHoldsShownFile_ = false;
}

bool TFImportarEtiqueta::LoadChosenFile(const UnicodeString& name, UnicodeString& title) {
  // Without the label report form nothing can be loaded. Without the label window, the printer and
  // data set passed are null.
  if (!FImpresionEtiquetas) return false;
  TPrinter* printer = FEtiquetasLIB ? FEtiquetasLIB->FPrinter : nullptr;
  TDataSet* labelData = FEtiquetasLIB ? FEtiquetasLIB->FLabelDataSet : nullptr;
  bool loaded = false;
  try {
    // The path holds a folder, so the form reads that very file.
    loaded = FImpresionEtiquetas->LoadFormat(AnsiString::FromUnicode(name), printer, labelData);
  } catch (const Exception&) {
    // A file that cannot be opened is refused like one that is no format.
    return false;
  }
  if (!loaded) return false;
  const TQuickRep* report = FImpresionEtiquetas->QuickRep;
  // A report without a title object gives an empty title, which still counts as a successful load.
  title = report ? report->ReportTitle() : UnicodeString();
  return true;
}

void TFImportarEtiqueta::SetLoadedReportTitle(const UnicodeString& title) {
  if (FImpresionEtiquetas && FImpresionEtiquetas->QuickRep)
    FImpresionEtiquetas->QuickRep->SetReportTitle(title);
}

void TFImportarEtiqueta::fe_NombreFicheroAfterDialog(QObject*, UnicodeString& name, bool& accept) {
  // A cancelled dialog changes nothing: the edit keeps its name and formHoldsShownFile_ keeps its
  // value.
  if (name.empty()) {
    accept = false;
  } else if (UnicodeString title; LoadChosenFile(name, title)) {
    ENombre->SetText(title);
    formHoldsShownFile_ = true;
    accept = true;
  } else {
    // The load emptied the form: it no longer holds the file the edit keeps showing.
    formHoldsShownFile_ = false;
    MessageBox(u"Error al cargar formato de etiqueta...", u"Error", MB_ICONSTOP);
    // Refused, so the edit keeps showing the earlier file while the form no longer holds it;
    // FormCloseQuery reloads it on OK.
    accept = false;
  }
  BringToFront(this);
}

void TFImportarEtiqueta::acAceptarExecute(TAction*) {
  CloseWith(mrOk);
}

void TFImportarEtiqueta::acCancelarExecute(TAction*) {
  CloseWith(mrCancel);
}

void TFImportarEtiqueta::FormCloseQuery(QObject*, bool& canClose) {
  // Only OK is checked. Cancel and the close box pass with canClose untouched.
  if (closingResult_ != mrOk) return;
  // The checks do not stop at the first refusal. An empty file and an empty name each show their
  // own message.
  auto refuse = [&](const UnicodeString& text, const UnicodeString& caption, unsigned flags) {
    MessageBox(text, caption, flags);
    BringToFront(this);
    canClose = false;
  };
  const UnicodeString fileName = fe_NombreFichero->FileName();
  bool fileThere = false;
  if (fileName.empty()) {
    refuse(u"Fichero a importar no informado...", u"Aviso", MB_ICONEXCLAMATION);
  } else if (!FileExists(fileName)) {
    refuse(u"Fichero " + fileName + u" no encontrado...", u"Error", MB_ICONSTOP);
  } else {
    fileThere = true;
  }
  // The name as it will be stored, 8-bit.
  const UnicodeString name = AnsiString::FromUnicode(ENombre->Text()).ToUnicode();
  if (ENombre->Text().empty())
    refuse(u"Hay que asignar un nombre a la etiqueta...", u"Aviso", MB_ICONEXCLAMATION);
  if (FEtiquetasLIB && FEtiquetasLIB->FIniEtiquetas && !name.empty()) {
    // Compared as the catalogue compares its keys.
    const QString wanted = ToQString(name);
    TStringList* formats = FEtiquetasLIB->FIniEtiquetas->Formats();
    for (int i = 0; i < formats->Count(); ++i) {
      // Both sides are trimmed and compared without case, so " Caja " matches an existing "caja".
      if (ToQString(formats->Names(i)).trimmed().compare(wanted.trimmed(), Qt::CaseInsensitive) == 0) {
        refuse(u"Ya existe una etiqueta con este nombre...", u"Aviso", MB_ICONEXCLAMATION);
        break;
      }
    }
  }
  // A failed pick after a good one left the form without the format shown:
  // it is read again so that OK never saves anything else.
  if (canClose && fileThere && !formHoldsShownFile_) {
    if (UnicodeString title; LoadChosenFile(fileName, title)) {
      formHoldsShownFile_ = true;
    } else {
      refuse(u"Error al cargar formato de etiqueta...", u"Error", MB_ICONSTOP);
    }
  }
}

void TFImportarEtiqueta::FormClose(QObject*, TCloseAction& action) {
  if (closingResult_ == mrOk && FCallerPage) {
    // The name is stored 8-bit and also becomes the loaded report's title. Only then is the copy
    // assigned over the caller's record.
    FPageCopy->FFormatName = AnsiString::FromUnicode(ENombre->Text());
    SetLoadedReportTitle(FPageCopy->FFormatName.ToUnicode());
    FCallerPage->Assign(*FPageCopy);
  }
  // Set even on Cancel.
  action = TCloseAction::caFree;
}

void TFImportarEtiqueta::CloseWith(int result) {
  // SetModalResult can end in done, which sees closing_ and closes without running the query a
  // second time.
  if (closing_) return;
  closing_ = true;
  closingResult_ = result;
  bool canClose = true;
  FormCloseQuery(this, canClose);
  if (canClose) {
    // Reset before each FormClose, so CloseAction reports only this close.
    closeAction_ = TCloseAction::caHide;
    FormClose(this, closeAction_);
    // Closes the form when it is shown modally.
    SetModalResult(result);
  }
  // Cleared whether or not the form closed, so a refused OK leaves no stale result for a later
  // close.
  closingResult_ = mrNone;
  closing_ = false;
}

void TFImportarEtiqueta::done(int result) {
  // The close box and the platform's own closes come here: never OK, so no checks.
  if (closing_) {
    TDialogForm::done(result);
    return;
  }
  closing_ = true;
  // Any result other than Accepted is handled as Cancel. When the query refuses, the base done is
  // not called and the dialog stays open.
  closingResult_ = result == QDialog::Accepted ? mrOk : mrCancel;
  bool canClose = true;
  FormCloseQuery(this, canClose);
  if (canClose) {
    closeAction_ = TCloseAction::caHide;
    FormClose(this, closeAction_);
    TDialogForm::done(result);
  }
  closingResult_ = mrNone;
  closing_ = false;
}

// ---- the label window's import action ----------------------------------------

void ImportLabelFormat(TFEtiquetasLIB& window) {
  // Nothing may touch the label report form while a run holds it.
  if (window.RunInProgress()) return;
  // A fresh record: only FFormatName, set by the dialog on OK, is read back from it.
  auto record = std::make_unique<TPaginaEtiqueta>();
  int result = mrCancel;
  {
    // The dialog is freed as soon as it has closed (its close action).
    std::unique_ptr<TFImportarEtiqueta> dialog = std::make_unique<TFImportarEtiqueta>(nullptr, record.get());
    // The global points to the dialog while it runs. The destructor at the end of this block
    // clears it.
    FImportarEtiqueta = dialog.get();
    result = dialog->ShowModal();
  }
  if (result != mrOk) return;
  const AnsiString name = record->FFormatName;
  // The catalogue's file name for the chosen name. It is empty when the name cannot be a file of
  // the labels folder.
  const AnsiString fileName = TIniEtiquetas::FormatFileName(name);
  // A name that cannot be a file of the labels folder stores nothing.
  if (fileName.IsEmpty()) return;
  // The entry is written first, so the save uses the path the catalogue now lists for the name.
  window.FIniEtiquetas->WriteFormat(name, fileName);
  window.SaveFormatFile(AnsiString::FromUnicode(window.FIniEtiquetas->Formats()->Values(name)));
  window.RefreshFormatList();
  const UnicodeString caption = name.ToUnicode();
  // The row whose first column equals the new name is selected, and only the first such row.
  for (int row = 0; row < window.RowCount(); ++row) {
    if (window.RowText(row, 0) == caption) {
      window.SelectRow(row);
      break;
    }
  }
  // When the new format is the only one listed, the default box is ticked.
  if (window.RowCount() == 1) window.cbPredeterminado->setChecked(true);
}
