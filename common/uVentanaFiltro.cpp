/*
 * Builds a modal filter dialog from a set of filter definitions. Each definition becomes one row
 * with a bold caption and two editors, one for the lower bound and one for the upper bound, and
 * the OK and Cancel buttons and the window height follow the last row. SetupFilterEditor wires
 * each editor by its definition's kind: numeric-code, bank-account and ledger-account editors are
 * read-only and change only through their key handlers, and every key handler ends in
 * NavigationKeyDown. Editors are named after the row index, and BBAceptarClick finds them again by
 * those names to copy the entries back into the definitions. The two account helpers shared by all
 * rows live from FormCreate to FormDestroy.
 */
#include "common/uVentanaFiltro.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "common/Cuentabancaria.h"
#include "common/Cuentacontable.h"
#include "common/Filtro.h"
#include "common/Ustringsutils.h"
#include "common/Uutilidades.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox.h"
#include "platform/ui/TMaskEdit.h"

namespace {

// The height comes from the label's size hint, taken after the bold font is set, so the bold text
// fits.
QLabel* MakeLabel(QWidget* parent, const char* name, const AnsiString& text, int left, int top, int width) {
  auto* label = new QLabel(ToQString(text.ToUnicode()), parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setGeometry(left, top, width, label->sizeHint().height());
  return label;
}

// For example, RowName("IniEdit", 2) gives "IniEdit2". BuildRows and BBAceptarClick must build the
// same names, or OK finds no editor and leaves that bound unchanged.
QString RowName(const char* prefix, int row) {
  return QString::fromLatin1(prefix) + QString::number(row);
}

// Fills a choice list with the names of the choices and selects the last
// line whose value is `value`.
void FillChoices(TComboBox* combo, const TStringList& choices, const AnsiString& value) {
  const UnicodeString wanted = value.ToUnicode();
  int selected = -1;
  for (int i = 0; i < choices.Count(); ++i) {
    combo->AddItem(choices.Names(i));
    // A later match overwrites an earlier one. When no value matches, selected stays -1 and the
    // list shows no selection.
    if (choices.ValueFromIndex(i) == wanted) selected = i;
  }
  combo->SetItemIndex(selected);
}

// The value of the first choice named like the selected item; false when none is selected.
bool ChosenValue(const TComboBox* combo, const TStringList& choices, AnsiString& value) {
  if (combo->ItemIndex() < 0) return false;
  const int line = choices.IndexOfName(combo->Text());
  if (line < 0) return false;
  value = AnsiString::FromUnicode(choices.ValueFromIndex(line));
  return true;
}

}  // namespace

// With no definitions, FDefs stays null, so BuildRows lays out only the buttons and sizes the
// window around them.
TFVentanaFiltro::TFVentanaFiltro(QWidget* owner) : TDialogForm(owner) {
  BuildForm();
  SetTitle("Filtro");
  BuildRows();
  FormCreate();
}

// BuildForm must come before BuildRows, which reads the heading labels' positions and moves the
// buttons. FDefs must be set before BuildRows reads it. Null defs give a bare title and no rows.
TFVentanaFiltro::TFVentanaFiltro(TFiltroDefs* defs, QWidget* owner) : TDialogForm(owner) {
  BuildForm();
  SetTitle(defs ? defs->Title : AnsiString());
  FFirstEditor = nullptr;
  FDefs = defs;
  BuildRows();
  FormCreate();
}

TFVentanaFiltro::~TFVentanaFiltro() {
  // Frees the two account helpers.
  FormDestroy();
}

void TFVentanaFiltro::BuildForm() {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // This heading stays hidden, but BuildRows still takes the x position and width of the row
  // captions from it.
  LabelDescripcion = MakeLabel(this, "LabelDescripcion", "", 10, 71, 151);
  LabelDescripcion->hide();
  LabelValorInicial = MakeLabel(this, "LabelValorInicial", "Valor Inicial", 170, 71, 250);
  LabelValorFinal = MakeLabel(this, "LabelValorFinal", "Valor Final", 435, 71, 250);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(8, 8, 32, 32);
  Image1->setAttribute(Qt::WA_TranslucentBackground);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 48, 681, 2);
  BBAceptar = new TBitBtn(this);
  BBAceptar->setObjectName(QStringLiteral("BBAceptar"));
  BBAceptar->SetCaption(u"&Aceptar");
  BBAceptar->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  // Only x matters here; BuildRows moves both buttons below the last row.
  BBAceptar->setGeometry(515, 0, 80, 25);
  BBAceptar->OnClick = [this](QObject* sender) { BBAceptarClick(sender); };
  BBCancelar = new TBitBtn(this);
  BBCancelar->setObjectName(QStringLiteral("BBCancelar"));
  BBCancelar->SetCaption(u"&Cancelar");
  BBCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  BBCancelar->setGeometry(605, 0, 80, 25);
  // Result 2 closes the dialog without running BBAceptarClick, so the definitions keep their
  // values.
  BBCancelar->SetModalResult(2);
  SetClientWidth(700);
}

void TFVentanaFiltro::SetTitle(const AnsiString& text) {
  // The given text follows a fixed prefix, and an empty text leaves only the prefix.
  SetCaption((AnsiString("Vastora - ") + text).ToUnicode());
}

void TFVentanaFiltro::BuildRows() {
  const int captionLeft = LabelDescripcion->x();
  const int captionWidth = LabelDescripcion->width();
  const int fromLeft = LabelValorInicial->x();
  const int editorWidth = LabelValorInicial->width();
  const int toLeft = LabelValorFinal->x();
  // Row i puts its editors at 95 + 26*i and its caption 4 pixels lower. For example, row 2 has
  // editors at 147 and a caption at 151.
  int editorTop = kFirstRowTop;
  int captionTop = kFirstRowTop + kCaptionOffset;
  int tabOrder = 0;
  const int count = FDefs ? FDefs->DefCount() : 0;
  for (int i = 0; i < count; ++i) {
    TFiltroDef* def = FDefs->DefAt(i);
    // A skipped null definition still uses up its index, so names keep the definition's index.
    // BBAceptarClick skips the same indices.
    if (def == nullptr) continue;
    QLabel* caption = MakeLabel(this, "", def->FCaption, captionLeft, captionTop, captionWidth);
    caption->setObjectName(RowName("Label", i));

    QWidget* from = nullptr;
    QWidget* to = nullptr;
    // Both combos are filled from the same FChoices, which must not be null for a choice row. Each
    // combo preselects its own bound.
    if (def->FKind == fkChoice) {
      auto* fromCombo = new TComboBox(this);
      fromCombo->setObjectName(RowName("IniCombo", i));
      FillChoices(fromCombo, *def->FChoices, def->FFrom);
      auto* toCombo = new TComboBox(this);
      toCombo->setObjectName(RowName("FinCombo", i));
      FillChoices(toCombo, *def->FChoices, def->FTo);
      from = fromCombo;
      to = toCombo;
    } else {
      auto* fromEdit = new TMaskEdit(this);
      fromEdit->setObjectName(RowName("IniEdit", i));
      fromEdit->SetText(def->FFrom.ToUnicode());
      fromEdit->SetMaxLength(def->FMaxLength);
      fromEdit->SetEditMask(def->FEditMask.ToUnicode());
      auto* toEdit = new TMaskEdit(this);
      toEdit->setObjectName(RowName("FinEdit", i));
      toEdit->SetText(def->FTo.ToUnicode());
      // The upper editor copies the lower editor's length and mask, so both bounds accept values
      // of the same shape.
      toEdit->SetMaxLength(fromEdit->MaxLength());
      toEdit->SetEditMask(fromEdit->EditMask());
      from = fromEdit;
      to = toEdit;
    }
    // This is the first row's lower editor, which FormShow focuses.
    if (FFirstEditor == nullptr) FFirstEditor = from;

    from->setGeometry(fromLeft, editorTop, editorWidth, kEditorHeight);
    // Tab order counts up from 0: lower then upper editor for each row, then OK and Cancel.
    SetTabOrder(from, tabOrder++);
    // This runs after the length and mask are set, because the digits kind replaces the mask with
    // one built from FMaxLength.
    SetupFilterEditor(from, *def);
    to->setGeometry(toLeft, editorTop, editorWidth, kEditorHeight);
    SetTabOrder(to, tabOrder++);
    SetupFilterEditor(to, *def);

    editorTop += kRowPitch;
    captionTop += kRowPitch;
  }
  // The buttons go 10 pixels below where a next row would start. With two rows, editorTop is 147,
  // the buttons sit at 157 and the window is 157+25+10 = 192 high.
  BBAceptar->move(BBAceptar->x(), editorTop + 10);
  BBCancelar->move(BBCancelar->x(), editorTop + 10);
  SetTabOrder(BBAceptar, tabOrder++);
  SetTabOrder(BBCancelar, tabOrder++);
  setFixedSize(700, BBAceptar->y() + BBAceptar->height() + 10);
  // At the centre of the screen.
  if (QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Moves the window so its centre lands on the centre of the screen's available area.
    move(area.center() - rect().center());
  }
}

void TFVentanaFiltro::SetupFilterEditor(QWidget* editor, const TFiltroDef& def) {
  using namespace std::placeholders;
  const TKeyEvent navigation = [this](QObject* s, WORD& k, TShiftState sh) { NavigationKeyDown(s, k, sh); };
  if (auto* combo = qobject_cast<TComboBox*>(editor)) {
    // A non-editable combo always shows one of the choice names, which is what ChosenValue looks
    // up.
    combo->setEditable(false);
    combo->Events.OnKeyDown = navigation;
    return;
  }
  auto* edit = qobject_cast<TMaskEdit*>(editor);
  if (edit == nullptr) return;
  switch (def.FKind) {
    case fkNumericCode:
      // Read-only, so typed characters never reach the text directly; NumericCodeKeyDown rewrites
      // it.
      edit->SetReadOnly(true);
      edit->Events.OnKeyDown = [this](QObject* s, WORD& k, TShiftState sh) {
        NumericCodeEditKeyDown(s, k, sh);
      };
      break;
    case fkBankAccount:
      edit->SetReadOnly(true);
      // All bank-account editors share one helper, so entering an editor reloads the helper with
      // that editor's text.
      edit->Events.OnEnter = [this](QObject* s) { BankAccountEnter(s); };
      edit->Events.OnKeyDown = [this](QObject* s, WORD& k, TShiftState sh) { BankAccountKeyDown(s, k, sh); };
      break;
    case fkLedgerAccount:
      edit->SetReadOnly(true);
      edit->Events.OnEnter = [this](QObject* s) { LedgerAccountEnter(s); };
      edit->Events.OnKeyDown = [this](QObject* s, WORD& k, TShiftState sh) {
        LedgerAccountKeyDown(s, k, sh);
      };
      break;
    case fkDigits:
      edit->SetReadOnly(false);
      edit->Events.OnEnter = nullptr;
      edit->Events.OnKeyDown = navigation;
      // The mask has one 9 per allowed character; for example, FMaxLength 5 gives "99999;0; ".
      edit->SetEditMask(AnsiString('9', def.FMaxLength).ToUnicode() + u";0; ");
      break;
    case fkDate:
      edit->SetReadOnly(false);
      edit->Events.OnEnter = nullptr;
      // The date is checked when the editor loses focus, not on each key.
      edit->Events.OnExit = [this](QObject* s) { FechaEditExit(s); };
      edit->Events.OnKeyDown = navigation;
      break;
    default:
      edit->SetReadOnly(false);
      edit->Events.OnEnter = nullptr;
      edit->Events.OnKeyDown = navigation;
      break;
  }
}

void TFVentanaFiltro::NumericCodeEditKeyDown(QObject* sender, WORD& key, TShiftState shift) {
  // The code width is the edit's MaxLength. A swallowed key comes back as 0, which
  // NavigationKeyDown ignores, while Enter, Esc and End pass through to it.
  if (auto* edit = qobject_cast<TCustomEdit*>(sender))
    NumericCodeKeyDown(edit, key, shift, edit->MaxLength());
  NavigationKeyDown(sender, key, shift);
}

void TFVentanaFiltro::BankAccountKeyDown(QObject* sender, WORD& key, TShiftState shift) {
  // The helper edits the account first; any key it passes on then reaches navigation.
  if (FBankAccount) FBankAccount->AccountKeyDown(sender, key, shift);
  NavigationKeyDown(sender, key, shift);
}

void TFVentanaFiltro::LedgerAccountKeyDown(QObject* sender, WORD& key, TShiftState shift) {
  if (FLedgerAccount) FLedgerAccount->CodeKeyDown(sender, key, shift);
  NavigationKeyDown(sender, key, shift);
}

void TFVentanaFiltro::NavigationKeyDown(QObject* sender, WORD& key, TShiftState) {
  auto* control = qobject_cast<QWidget*>(sender);
  switch (key) {
    case VK_RETURN:
      // Enter moves to the next control and Esc to the previous one. End presses OK, which
      // confirms the dialog from any editor.
      SelectNext(control, true);
      break;
    case VK_ESCAPE:
      SelectNext(control, false);
      break;
    case VK_END:
      BBAceptar->Click();
      break;
    default:
      break;
  }
}

void TFVentanaFiltro::BankAccountEnter(QObject* sender) {
  auto* edit = qobject_cast<TCustomEdit*>(sender);
  if (edit == nullptr || !FBankAccount) return;
  // The helper is cleared first, so nothing from an editor entered earlier remains before the new
  // text is loaded.
  FBankAccount->Clear();
  FBankAccount->SetAccount(AnsiString::FromUnicode(edit->Text()));
}

void TFVentanaFiltro::LedgerAccountEnter(QObject* sender) {
  auto* edit = qobject_cast<TCustomEdit*>(sender);
  if (edit == nullptr || !FLedgerAccount) return;
  FLedgerAccount->Clear();
  FLedgerAccount->SetCode(AnsiString::FromUnicode(edit->Text()));
}

void TFVentanaFiltro::FechaEditExit(QObject* sender) {
  auto* edit = qobject_cast<TMaskEdit*>(sender);
  if (edit == nullptr) return;
  // EditText is the text as shown under the mask.
  if (IsValidDateTime(AnsiString::FromUnicode(edit->EditText()))) return;
  // Take the focus back first, so the control it was going to is never
  // entered, then tell the user.
  edit->setFocus(Qt::OtherFocusReason);
  MessageBox(AnsiString("Fecha introducida no válida...\n\n").ToUnicode(), u"Error en datos",
             MB_OK | MB_ICONERROR);
  // The focus is set again after the message box, which takes the focus while it is open.
  edit->setFocus(Qt::OtherFocusReason);
}

void TFVentanaFiltro::BBAceptarClick(QObject*) {
  // Walks the same indices as BuildRows, so the names built here match the editors.
  const int count = FDefs ? FDefs->DefCount() : 0;
  for (int i = 0; i < count; ++i) {
    TFiltroDef* def = FDefs->DefAt(i);
    if (def == nullptr) continue;
    if (def->FKind == fkChoice) {
      // A list with nothing chosen leaves its bound as it was.
      if (auto* combo = qobject_cast<TComboBox*>(FindComponent(FromQString(RowName("IniCombo", i)))))
        ChosenValue(combo, *def->FChoices, def->FFrom);
      if (auto* combo = qobject_cast<TComboBox*>(FindComponent(FromQString(RowName("FinCombo", i)))))
        ChosenValue(combo, *def->FChoices, def->FTo);
    } else {
      // Text editors copy their text as it stands, even when it is empty.
      if (auto* edit = qobject_cast<TMaskEdit*>(FindComponent(FromQString(RowName("IniEdit", i)))))
        def->FFrom = AnsiString::FromUnicode(edit->Text());
      if (auto* edit = qobject_cast<TMaskEdit*>(FindComponent(FromQString(RowName("FinEdit", i)))))
        def->FTo = AnsiString::FromUnicode(edit->Text());
    }
  }
  // Result 1 closes the dialog as accepted.
  SetModalResult(1);
}

void TFVentanaFiltro::FormCreate() {
  // The helpers are created after the rows are built. The key and enter handlers check them for
  // null, so an event before this point does nothing.
  FLedgerAccount = std::make_unique<TCuentaContable>(10);
  FBankAccount = std::make_unique<TCuentaBancariaOLD>();
}

void TFVentanaFiltro::FormDestroy() {
  FLedgerAccount.reset();
  FBankAccount.reset();
}

void TFVentanaFiltro::FormShow() {
  // Without any rows there is no first editor, and the focus stays where the dialog put it.
  if (FFirstEditor) FFirstEditor->setFocus(Qt::OtherFocusReason);
}
