/*
 * A dialog that edits a private copy of a caller's label page record. The constructor copies the
 * record, and ShowPage fills the fields from the copy. Leaving a number field runs RefitPage on
 * the copy and redisplays it. Close first runs the close query: name checks on accept, a discard
 * prompt otherwise. FormClose then reads the fields back with ReadPage, assigns the copy to the
 * caller only on accept, and has the dialog freed. While the window is active, an application
 * message hook turns Return and Escape into field-to-field navigation. NewLabelFormat and
 * ModifyLabelFormat drive the dialog from the label window and store what was accepted.
 */
#include "labels/uFConfigEtiqueta.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <cstring>

#include "labels/TIniEtiquetas.h"
#include "labels/uFDetalleEtiqueta.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/classes/TStringList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TComboBox.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TDialogPanels.h"
#include "platform/ui/TJvSpinEdit.h"
#include "platform/ui/TdxButton.h"

// Set by ShowConfigDialog before the modal run. The destructor clears it only while it still
// points at the dying dialog.
TFConfigEtiqueta* FConfigEtiqueta = nullptr;

namespace {

// The only page type whose width and height are typed by hand. ShowPage enables the two page-size
// fields for this type alone.
constexpr int kCustomPage = 5;
// Colour of the title and of the captions of the body.
const QColor kCaptionColour = TDialogPanels::TitleColor();
// Dynamic property holding each control's tab position. BuildForm writes it and ControlTabOrder
// reads it first.
const char* const kTabOrderProperty = "TabOrder";

const char16_t* const kNameMissing = u"Hay que asignar un nombre a la etiqueta...";
const char16_t* const kNameTaken = u"Ya existe una etiqueta con este nombre...";
const char16_t* const kNameNoFile = u"El nombre no puede formar un nombre de fichero...";
const char16_t* const kDiscard = u"Se perderán las modificaciones\n\n¿Desea continuar?";
const char16_t* const kHandMade = u"Este formato está hecho a medida\n\nNo se puede modificar";
const char16_t* const kWarningCaption = u"Aviso";

int Truncated(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(std::trunc(value));
}

double UsableWidth(const TPaginaEtiqueta& page) {
  // Page width minus both side margins: a 210 page with 5 margins leaves 200.
  return page.FPageWidth - 2 * page.FSideMargin;
}

double UsableHeight(const TPaginaEtiqueta& page) {
  return page.FPageHeight - 2 * page.FTopMargin;
}

void FitWidth(TPaginaEtiqueta& page, double width) {
  // Splits the given size equally among the columns and sets the pitch to the label size, so
  // labels touch. For example, 200 over 3 columns gives labels and pitch of 66.67.
  page.SetLabelWidth(width / page.FColumns);
  page.SetHorizontalPitch(page.FLabelWidth);
}

void FitHeight(TPaginaEtiqueta& page, double height) {
  page.SetLabelHeight(height / page.FRows);
  page.SetVerticalPitch(page.FLabelHeight);
}

// The fields show two decimals, the record holds what the re-fit rules
// computed: a field that still shows the record's value gives that value
// whole (34.625, not 34.63, which would lose a row); a typed one counts as typed.
double FieldValue(const TJvSpinEdit* edit, double recordValue) {
  return edit->Shows(recordValue) ? recordValue : edit->Value();
}

void BringToFront(QWidget* window) {
  // Every message box in this file is followed by this call to put the window back in front.
  if (window == nullptr) return;
  window->raise();
  window->activateWindow();
}

QFont FormFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  return font;
}

// The glyphs of the buttons, by image index: 0 cancel, 1 accept, 2 label detail.
std::vector<QIcon> ButtonGlyphs() {
  std::vector<QIcon> glyphs;
  // The loop index is the image index that makeAction passes to each action.
  for (int index = 0; index < 3; ++index) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (index == 0) {
      painter.setPen(QPen(QColor(192, 32, 32), 2.5));
      painter.drawLine(QPointF(4, 4), QPointF(12, 12));
      painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    } else if (index == 1) {
      painter.setPen(QPen(QColor(32, 144, 48), 2.5));
      painter.drawLine(QPointF(3, 8.5), QPointF(6.5, 12));
      painter.drawLine(QPointF(6.5, 12), QPointF(13, 4));
    } else {
      painter.setPen(QPen(kCaptionColour, 1));
      painter.setBrush(Qt::white);
      painter.drawRect(QRectF(1.5, 3.5, 13, 9));
      painter.drawLine(QPointF(4, 6.5), QPointF(12, 6.5));
      painter.drawLine(QPointF(4, 9.5), QPointF(9, 9.5));
    }
    glyphs.emplace_back(pixmap);
  }
  return glyphs;
}

// The header icon (32 x 32): a sheet of labels.
QPixmap HeaderIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(kCaptionColour, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(4, 1, 24, 30);
  painter.setBrush(QColor(214, 226, 246));
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 2; ++column) painter.drawRect(7 + 10 * column, 4 + 7 * row, 8, 5);
  return pixmap;
}

// The illustration under "Diseño:": a page, its margins, the labels and the
// pitch from one label to the next.
QPixmap DesignPicture(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  // The drawn sheet is 120 pixels wide, centred, with 6 pixels above and below.
  const QRect sheet(width / 2 - 60, 6, 120, height - 12);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(sheet);
  painter.setPen(QPen(kCaptionColour, 1, Qt::DashLine));
  const QRect usable = sheet.adjusted(10, 10, -10, -10);
  painter.drawRect(usable);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(QColor(214, 226, 246));
  const int columns = 3, rows = 4;
  // Integer pitches. Each label is drawn 2 pixels in and 6 pixels smaller than its pitch, leaving
  // visible gaps.
  const int pitchX = usable.width() / columns, pitchY = usable.height() / rows;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      painter.drawRect(usable.left() + column * pitchX + 2, usable.top() + row * pitchY + 2, pitchX - 6,
                       pitchY - 6);
  return pixmap;
}

}  // namespace

// Applies a field's new value to the page and re-derives the values that depend on it. Fields are
// matched case-insensitively by the spin edits' object names. An unknown name returns false and
// leaves the page as it was. The limit checks compare the value read back from the record after
// each setter, not `value` itself.
bool RefitPage(TPaginaEtiqueta& page, const UnicodeString& fieldName, double value) {
  const QString name = ToQString(fieldName);
  auto is = [&](const char* candidate) {
    return name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0;
  };
  if (is("EAnchoPagina")) {
    page.SetPageWidth(value);
    // Setting the page size drops the margin to 0 and fits the labels to the full size.
    page.SetSideMargin(0);
    FitWidth(page, page.FPageWidth);
  } else if (is("EAltoPagina")) {
    page.SetPageHeight(value);
    page.SetTopMargin(0);
    FitHeight(page, page.FPageHeight);
  } else if (is("EMargenSuperior")) {
    page.SetTopMargin(value);
    FitHeight(page, UsableHeight(page));
  } else if (is("EMargenLateral")) {
    page.SetSideMargin(value);
    // Example: a margin of 10 on a 210 page with 2 columns leaves 190, giving labels and pitch of
    // 95.
    FitWidth(page, UsableWidth(page));
  } else if (is("EExtremoVertical")) {
    page.SetVerticalPitch(value);
    // The pitch may not exceed one row's share of the usable height. For example, 80 on a usable
    // height of 277 with 4 rows is capped at 69.25.
    const double limit = UsableHeight(page) / page.FRows;
    if (page.FVerticalPitch > limit) page.SetVerticalPitch(limit);
  } else if (is("EExtremoHorizontal")) {
    page.SetHorizontalPitch(value);
    const double limit = UsableWidth(page) / page.FColumns;
    if (page.FHorizontalPitch > limit) page.SetHorizontalPitch(limit);
  } else if (is("EAltoEtiqueta")) {
    page.SetLabelHeight(value);
    const double limit = UsableHeight(page) / page.FRows;
    if (page.FLabelHeight > limit) page.SetLabelHeight(limit);
    // After the cap, the pitch is raised to at least the label height so labels never overlap.
    if (page.FVerticalPitch < page.FLabelHeight) page.SetVerticalPitch(page.FLabelHeight);
  } else if (is("EAnchoEtiqueta")) {
    page.SetLabelWidth(value);
    const double limit = UsableWidth(page) / page.FColumns;
    if (page.FLabelWidth > limit) page.SetLabelWidth(limit);
    if (page.FHorizontalPitch < page.FLabelWidth) page.SetHorizontalPitch(page.FLabelWidth);
  } else if (is("ENumeroHorizontal")) {
    // Counts arrive as doubles from the spin edit and are truncated before use.
    page.SetColumns(Truncated(value));
    FitWidth(page, UsableWidth(page));
  } else if (is("ENumeroVertical")) {
    page.SetRows(Truncated(value));
    FitHeight(page, UsableHeight(page));
  } else {
    return false;
  }
  return true;
}

// A null record leaves the copy as a default record. A non-empty format name marks an existing
// format. Its name field is then disabled, and the close query skips the new-name checks.
TFConfigEtiqueta::TFConfigEtiqueta(QWidget* owner, TPaginaEtiqueta* record) : TDialogForm(owner) {
  BuildForm();
  SetCaption(u"Configuración Etiqueta");
  FNewFormat = true;
  FLoading = false;
  FCallerPage = record;
  // Edits go only to this copy, so a cancelled dialog leaves the caller's record as it was.
  FPageCopy = std::make_unique<TPaginaEtiqueta>();
  if (record != nullptr) FPageCopy->Assign(*record);
  if (!FPageCopy->FFormatName.IsEmpty()) FNewFormat = false;
  ENombre->setEnabled(FNewFormat);
  ShowPage();
}

TFConfigEtiqueta::~TFConfigEtiqueta() {
  // A dialog freed while still active must not leave its handler behind.
  RestoreMessageHandler();
  if (FConfigEtiqueta == this) FConfigEtiqueta = nullptr;
}

void TFConfigEtiqueta::BuildForm() {
  setObjectName(QStringLiteral("FConfigEtiqueta"));
  setFont(FormFont());
  // The size is fixed at 455 by 520, and the body and footer geometry below is computed from it.
  setFixedSize(455, 520);

  ActionList1 = new TActionList(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  ActionList1->SetImages(ButtonGlyphs());
  auto makeAction = [&](TAction*& action, const char* name, const char16_t* caption, const char16_t* hint,
                        int image, void (TFConfigEtiqueta::*handler)(TAction*)) {
    action = new TAction(ActionList1);
    action->SetName(AnsiString(name).ToUnicode());
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetImageIndex(image);
    action->OnExecute = [this, handler](TAction* sender) { (this->*handler)(sender); };
  };
  makeAction(acAceptar, "acAceptar", u"Aceptar", u"", 1, &TFConfigEtiqueta::acAceptarExecute);
  makeAction(acCancelar, "acCancelar", u"Cancelar", u"Cerrar...", 0, &TFConfigEtiqueta::acCancelarExecute);
  makeAction(acDetalleEtiqueta, "acDetalleEtiqueta", u"Detalle Etiqueta", u"", 2,
             &TFConfigEtiqueta::acDetalleEtiquetaExecute);

  // Header.
  TDialogPanels::BuildHeader(this, QStringLiteral("Configuración Etiqueta"), HeaderIcon(), pCabecera, Image2,
                             Titulo);

  // Body: captions first in each row, the controls in tab order.
  pCuerpo = new QFrame(this);
  pCuerpo->setObjectName(QStringLiteral("pCuerpo"));
  // The body fills the height left between the header and footer panels.
  pCuerpo->setGeometry(0, TDialogPanels::kHeaderHeight, 455,
                       520 - TDialogPanels::kHeaderHeight - TDialogPanels::kFooterHeight);
  QFont captionFont = FormFont();
  captionFont.setBold(true);
  auto caption = [&](const char16_t* text, int left, int top, int width) {
    auto* label = new QLabel(pCuerpo);
    label->setFont(captionFont);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kCaptionColour);
    label->setPalette(palette);
    label->setText(ToQString(text));
    label->setGeometry(left, top, width, 16);
    return label;
  };
  lDiseno = caption(u"Diseño:", 12, 8, 100);
  lDiseno->setObjectName(QStringLiteral("lDiseno"));
  Image1 = new QLabel(pCuerpo);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(12, 26, 431, 150);
  Image1->setFrameShape(QFrame::Box);
  Image1->setPixmap(DesignPicture(429, 148));

  // Each place call takes the next number, so tab order follows creation order. ENombre is 0,
  // cbTamPag 1, then the spin fields row by row, left before right.
  int tabOrder = 0;
  auto place = [&](QWidget* control, const char* name, int left, int top, int width) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, 21);
    control->setProperty(kTabOrderProperty, tabOrder++);
  };
  // Every spin edit shares the same enter and exit handlers. The exit handler passes the edit's
  // object name to RefitPage, so that name must equal a RefitPage field name. Arrow clicks also
  // run the exit handler, so each click refits at once.
  auto spin = [&](TJvSpinEdit*& edit, const char* name, bool decimals, int left, int top) {
    edit = new TJvSpinEdit(pCuerpo);
    edit->SetValueType(decimals ? TValueType::vtFloat : TValueType::vtInteger);
    edit->SetDecimals(decimals ? 2 : 0);
    place(edit, name, left, top, 70);
    edit->Events.OnEnter = [this](QObject* sender) { EMargenSuperiorEnter(sender); };
    edit->Events.OnExit = [this](QObject* sender) { EMargenSuperiorExit(sender); };
    edit->OnTopClick = [this](QObject* sender) { EMargenSuperiorExit(sender); };
    edit->OnBottomClick = [this](QObject* sender) { EMargenSuperiorExit(sender); };
  };
  // Two columns of fields below the picture: caption at the left, field, then "mm".
  const int leftCaption = 12, leftField = 122, rightCaption = 222, rightField = 350;
  // Caption widths of 108 and 126 leave a 2-pixel gap before each field.
  const int leftWidth = leftField - leftCaption - 2, rightWidth = rightField - rightCaption - 2;
  auto mm = [&](int fieldLeft, int top) {
    auto* label = new QLabel(pCuerpo);
    label->setText(QStringLiteral("mm"));
    // The unit text sits 3 pixels right of the 70-pixel field.
    label->setGeometry(fieldLeft + 73, top + 3, 20, 16);
  };
  int top = 188;
  caption(u"Nombre:", leftCaption, top + 3, leftWidth);
  ENombre = new TCustomEdit(pCuerpo);
  place(ENombre, "ENombre", leftField, top, 321);
  top += 30;
  caption(u"Tamaño página:", leftCaption, top + 3, leftWidth);
  cbTamPag = new TComboBox(pCuerpo);
  place(cbTamPag, "cbTamPag", leftField, top, 321);
  // Items follow kPageTypeNames, so an item index is a page type. ShowPage and ReadPage both rely
  // on this.
  for (const char* name : TPaginaEtiqueta::kPageTypeNames) cbTamPag->AddItem(AnsiString(name).ToUnicode());
  top += 36;
  caption(u"Ancho:", leftCaption, top + 3, leftWidth);
  spin(EAnchoPagina, "EAnchoPagina", true, leftField, top);
  mm(leftField, top);
  caption(u"Alto:", rightCaption, top + 3, rightWidth);
  spin(EAltoPagina, "EAltoPagina", true, rightField, top);
  mm(rightField, top);
  top += 30;
  caption(u"Margen superior:", leftCaption, top + 3, leftWidth);
  spin(EMargenSuperior, "EMargenSuperior", true, leftField, top);
  mm(leftField, top);
  caption(u"Margen lateral:", rightCaption, top + 3, rightWidth);
  spin(EMargenLateral, "EMargenLateral", true, rightField, top);
  mm(rightField, top);
  top += 30;
  caption(u"Número Vertical:", leftCaption, top + 3, leftWidth);
  // Counts are integer fields with no decimals and no unit.
  spin(ENumeroVertical, "ENumeroVertical", false, leftField, top);
  caption(u"Número horizontal:", rightCaption, top + 3, rightWidth);
  spin(ENumeroHorizontal, "ENumeroHorizontal", false, rightField, top);
  top += 30;
  caption(u"Alto etiqueta:", leftCaption, top + 3, leftWidth);
  spin(EAltoEtiqueta, "EAltoEtiqueta", true, leftField, top);
  mm(leftField, top);
  caption(u"Ancho etiqueta:", rightCaption, top + 3, rightWidth);
  spin(EAnchoEtiqueta, "EAnchoEtiqueta", true, rightField, top);
  mm(rightField, top);
  top += 30;
  caption(u"Extremo vertical:", leftCaption, top + 3, leftWidth);
  spin(EExtremoVertical, "EExtremoVertical", true, leftField, top);
  mm(leftField, top);
  caption(u"Extremo horizontal:", rightCaption, top + 3, rightWidth);
  spin(EExtremoHorizontal, "EExtremoHorizontal", true, rightField, top);
  mm(rightField, top);

  // SetText in ShowPage also fires this signal. ENombreChange ignores it while FLoading is set.
  QObject::connect(ENombre, &QLineEdit::textChanged, this, [this] { ENombreChange(ENombre); });
  QObject::connect(cbTamPag, &QComboBox::currentIndexChanged, this, [this] { cbTamPagChange(cbTamPag); });

  // Footer: the buttons at the right, in tab order.
  pPie = TDialogPanels::BuildFooter(this, "pPie");
  // The footer buttons restart at 0, so bAceptar shares tab position 0 with ENombre. That matters
  // to the Escape branch of the key hook.
  tabOrder = 0;
  auto button = [&](TdxButton*& target, const char* name, TAction* action, int left, int width) {
    target = new TdxButton(pPie);
    target->setObjectName(QLatin1String(name));
    target->setGeometry(left, 8, width, 25);
    target->setProperty(kTabOrderProperty, tabOrder++);
    target->SetAction(action);
  };
  button(bAceptar, "bAceptar", acAceptar, 8, 90);
  button(bCancelar, "bCancelar", acCancelar, 104, 90);
  button(bDetalleEtiqueta, "bDetalleEtiqueta", acDetalleEtiqueta, 327, 120);
}

// FLoading is held across the writes so the change signals they raise do not mark the form
// modified or refit it. The page-size fields always show the record's size but are editable only
// for the custom type.
void TFConfigEtiqueta::ShowPage() {
  FLoading = true;
  ENombre->SetText(FPageCopy->FFormatName.ToUnicode());
  cbTamPag->SetItemIndex(FPageCopy->FPageType);
  EMargenSuperior->SetValue(FPageCopy->FTopMargin);
  EMargenLateral->SetValue(FPageCopy->FSideMargin);
  EExtremoVertical->SetValue(FPageCopy->FVerticalPitch);
  EExtremoHorizontal->SetValue(FPageCopy->FHorizontalPitch);
  EAltoEtiqueta->SetValue(FPageCopy->FLabelHeight);
  EAnchoEtiqueta->SetValue(FPageCopy->FLabelWidth);
  ENumeroHorizontal->SetValue(FPageCopy->FColumns);
  ENumeroVertical->SetValue(FPageCopy->FRows);
  const bool custom = FPageCopy->FPageType == kCustomPage;
  EAnchoPagina->setEnabled(custom);
  EAltoPagina->setEnabled(custom);
  EAnchoPagina->SetValue(FPageCopy->FPageWidth);
  EAltoPagina->SetValue(FPageCopy->FPageHeight);
  FLoading = false;
}

void TFConfigEtiqueta::ReadPage() {
  // Counts are read straight from the fields. Other values go through FieldValue so an untouched
  // field keeps the record's full precision.
  TPaginaEtiqueta& page = *FPageCopy;
  // In this order: each setter checks against the values already in the record.
  page.SetTopMargin(FieldValue(EMargenSuperior, page.FTopMargin));
  page.SetSideMargin(FieldValue(EMargenLateral, page.FSideMargin));
  page.SetPageType(cbTamPag->ItemIndex());
  // For other types, the size stays as the record holds it after SetPageType.
  if (page.FPageType == kCustomPage) {
    page.SetPageHeight(FieldValue(EAltoPagina, page.FPageHeight));
    page.SetPageWidth(FieldValue(EAnchoPagina, page.FPageWidth));
  }
  page.SetColumns(Truncated(ENumeroHorizontal->Value()));
  page.SetRows(Truncated(ENumeroVertical->Value()));
  page.SetVerticalPitch(FieldValue(EExtremoVertical, page.FVerticalPitch));
  page.SetHorizontalPitch(FieldValue(EExtremoHorizontal, page.FHorizontalPitch));
  page.SetLabelHeight(FieldValue(EAltoEtiqueta, page.FLabelHeight));
  page.SetLabelWidth(FieldValue(EAnchoEtiqueta, page.FLabelWidth));
}

void TFConfigEtiqueta::acAceptarExecute(TAction*) {
  Close(mrOk);
}

void TFConfigEtiqueta::acCancelarExecute(TAction*) {
  Close(mrCancel);
}

void TFConfigEtiqueta::acDetalleEtiquetaExecute(TAction*) {
  // The designer frees itself once it has closed; its result is not needed:
  // what it accepts is in the shared report at once.
  FDetalleEtiqueta = new TFDetalleEtiqueta(nullptr, FPageCopy.get());
  FDetalleEtiqueta->ShowModal();
}

bool TFConfigEtiqueta::Close(int modalResult) {
  // Once one close has gone through, FClosing makes every later call return false.
  if (FClosing) return false;
  // The close query reads the result to tell accept from cancel. A refusal resets it to mrNone.
  FCloseResult = modalResult;
  bool canClose = true;
  FormCloseQuery(this, canClose);
  if (!canClose) {
    FCloseResult = mrNone;
    return false;
  }
  TCloseAction action = TCloseAction::caHide;
  // FormClose starts from caHide and sets caFree, so the dialog is freed through deleteLater after
  // the modal run returns.
  FormClose(this, action);
  FClosing = true;
  SetModalResult(modalResult);
  if (action == TCloseAction::caFree) deleteLater();
  return true;
}

void TFConfigEtiqueta::reject() {
  // The window's close box: a close as by Cancel, which the close query may refuse.
  Close(mrCancel);
}

void TFConfigEtiqueta::FormCloseQuery(QObject*, bool& canClose) {
  // On accept, the empty-name and taken-name checks can each show a message. The file-name check
  // runs only if both passed. Returning without a prompt accepts.
  if (FCloseResult == mrOk) {
    const UnicodeString name = ENombre->Text();
    if (name.empty()) {
      MessageBox(kNameMissing, kWarningCaption, MB_ICONEXCLAMATION);
      BringToFront(this);
      canClose = false;
    }
    // The duplicate check applies only to new formats, and only when the label window and its
    // catalogue exist.
    if (FNewFormat && FEtiquetasLIB != nullptr && FEtiquetasLIB->FIniEtiquetas != nullptr &&
        FEtiquetasLIB->FIniEtiquetas->Formats()->IndexOfName(name) >= 0) {
      MessageBox(kNameTaken, kWarningCaption, MB_ICONEXCLAMATION);
      BringToFront(this);
      canClose = false;
    }
    // A new name that can form no file name would be dropped without a
    // word once the dialog had closed; the user keeps the dialog instead.
    if (canClose && FNewFormat && TIniEtiquetas::FormatFileName(AnsiString::FromUnicode(name)).IsEmpty()) {
      MessageBox(kNameNoFile, kWarningCaption, MB_ICONEXCLAMATION);
      BringToFront(this);
      canClose = false;
    }
    return;
  }
  // Any other result closes freely unless something changed. Then No is the default button, and
  // any answer but Yes keeps the dialog.
  if (FModified) {
    const int answer = MessageBox(kDiscard, kWarningCaption, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    BringToFront(this);
    if (answer != IDYES) canClose = false;
  }
}

void TFConfigEtiqueta::FormClose(QObject*, TCloseAction& action) {
  // The fields are read back on accept and cancel alike, but only the copy changes unless the
  // result is mrOk.
  ReadPage();
  if (FCloseResult == mrOk && FCallerPage != nullptr) FCallerPage->Assign(*FPageCopy);
  action = TCloseAction::caFree;
}

void TFConfigEtiqueta::cbTamPagChange(QObject* sender) {
  if (FLoading || sender != cbTamPag) return;
  TPaginaEtiqueta& page = *FPageCopy;
  // The size before the type change is kept to tell whether the new type changed width or height.
  const double width = page.FPageWidth;
  const double height = page.FPageHeight;
  page.SetPageType(cbTamPag->ItemIndex());
  if (page.FPageType == kCustomPage) {
    // The custom size starts from the size shown.
    page.SetPageWidth(FieldValue(EAnchoPagina, width));
    page.SetPageHeight(FieldValue(EAltoPagina, height));
  }
  // What the user typed stays as typed. A new format whose grid nobody has
  // set yet holds the labels proposed for the first page, which would not
  // fit most others: the proposal follows the page.
  if (FNewFormat && !FGridGiven) {
    // Example: in a new format, moving to a type with another width re-splits that width among the
    // columns. An unchanged height is left alone.
    if (page.FPageWidth != width) FitWidth(page, UsableWidth(page));
    if (page.FPageHeight != height) FitHeight(page, UsableHeight(page));
  }
  ShowPage();
}

void TFConfigEtiqueta::ENombreChange(QObject* sender) {
  if (FLoading) return;
  // Keeping the name in the copy here means ReadPage never reads it. Any non-loading change marks
  // the form modified.
  if (sender == ENombre) FPageCopy->FFormatName = AnsiString::FromUnicode(ENombre->Text());
  FModified = true;
}

void TFConfigEtiqueta::FormActivate(QObject*) {
  // The flag stops a second activation from saving the dialog's own hook as the handler to
  // restore.
  if (FHookInstalled) return;
  FSavedOnMessage = ApplicationOnMessage();
  SetApplicationOnMessage([this](TMsg& msg, bool& handled) { KeyNavigationHook(msg, handled); });
  FHookInstalled = true;
}

void TFConfigEtiqueta::FormDeactivate(QObject*) {
  RestoreMessageHandler();
}

void TFConfigEtiqueta::RestoreMessageHandler() {
  if (!FHookInstalled) return;
  // The flag is cleared before the saved handler is put back. The stored copy is emptied
  // afterwards.
  FHookInstalled = false;
  SetApplicationOnMessage(std::move(FSavedOnMessage));
  FSavedOnMessage = nullptr;
}

void TFConfigEtiqueta::EMargenSuperiorEnter(QObject* sender) {
  if (FLoading) return;
  // The value on entry lets the exit handler tell whether the field changed.
  if (auto* edit = qobject_cast<TJvSpinEdit*>(sender)) FEnterValue = edit->Value();
}

void TFConfigEtiqueta::EMargenSuperiorExit(QObject* sender) {
  auto* edit = qobject_cast<TJvSpinEdit*>(sender);
  if (FLoading || edit == nullptr) return;
  const double value = edit->Value();
  // Any changed field, margins included, sets FGridGiven. After that, page-type changes no longer
  // refit the labels.
  if (value != FEnterValue) {
    RefitPage(*FPageCopy, FromQString(edit->objectName()), value);
    FModified = true;
    FGridGiven = true;
  }
  // Updated each time, so successive arrow clicks compare with the previous click's value.
  // ShowPage then shows the refitted values.
  FEnterValue = value;
  ShowPage();
}

void TFConfigEtiqueta::FormShow() {
  // Clears the modified flag so nothing done before the dialog appears counts as a user change.
  FModified = false;
}

bool TFConfigEtiqueta::event(QEvent* event) {
  // Window activation installs the key hook, and deactivation removes it.
  if (event->type() == QEvent::WindowActivate)
    FormActivate(this);
  else if (event->type() == QEvent::WindowDeactivate)
    FormDeactivate(this);
  return TDialogForm::event(event);
}

// Tab position comes from the property, then from a parent dialog form, then from the place among
// the parent's non-label widget children. With children [label, A, label, B], B gets 1.
int TFConfigEtiqueta::ControlTabOrder(const QWidget* control) {
  const QVariant order = control->property(kTabOrderProperty);
  if (order.isValid()) return order.toInt();
  if (auto* form = qobject_cast<const TDialogForm*>(control->parentWidget()))
    return form->TabOrder(const_cast<QWidget*>(control));
  // Elsewhere: the place among the windowed controls of the same parent.
  int index = 0;
  if (const QWidget* parent = control->parentWidget()) {
    for (const QObject* child : parent->children()) {
      if (child == control) return index;
      if (child->isWidgetType() && qobject_cast<const QLabel*>(child) == nullptr) ++index;
    }
  }
  return index;
}

void TFConfigEtiqueta::KeyNavigationHook(TMsg& msg, bool& handled) {
  // Only key-down messages not yet handled, while this dialog is the active window and the focus
  // is inside it, are acted on.
  if (handled || msg.Message != WM_KEYDOWN) return;
  if (QApplication::activeWindow() != this) return;
  QWidget* active = focusWidget();
  if (active == nullptr || !isAncestorOf(active)) return;
  // The key code is the low 16 bits of WParam.
  const WORD key = static_cast<WORD>(msg.WParam & 0xFFFF);
  switch (key) {
    case VK_RETURN: {
      auto* dxButton = qobject_cast<TdxButton*>(active);
      // A TdxButton with an action runs that action and nothing else.
      if (dxButton != nullptr && dxButton->Action() != nullptr) {
        dxButton->Action()->Execute();
        handled = true;
        return;
      }
      const char* className = active->metaObject()->className();
      // Matched by the Qt class name, which reaches a TdxButton without an action as well as a
      // TBitBtn.
      if (std::strcmp(className, "TBitBtn") == 0 || std::strcmp(className, "TdxButton") == 0) {
        int tag = 0;
        if (dxButton != nullptr) {
          tag = dxButton->Tag();
          dxButton->Click();
        } else {
          static_cast<TBitBtn*>(active)->Click();
        }
        // A nonzero tag keeps the focus on the button. Once the click has started a close, the
        // focus is not moved.
        if (tag == 0 && !FClosing) SelectNext(active, true);
        handled = true;
        return;
      }
      auto* edit = qobject_cast<TCustomEdit*>(active);
      // An edit with its own key-down handler gets Return unhandled.
      if (edit != nullptr && edit->Events.OnKeyDown) return;
      SelectNext(active, true);
      handled = true;
      return;
    }
    case VK_ESCAPE:
      // Escape steps back one control, and closes as Cancel from the first control.
      if (ControlTabOrder(active) != 0)
        SelectNext(active, false);
      else
        Close(mrCancel);
      handled = true;
      return;
    case VK_OEM_PLUS:
      // Rewrites the key to VK_ADD, keeping WParam's upper bits, and leaves it unhandled so it
      // travels on.
      msg.WParam = (msg.WParam & ~std::uintptr_t{0xFFFF}) | VK_ADD;
      return;
    case 'N':
      // N unchecks and S checks a focused check box. Both keys still pass on unhandled.
      if (auto* box = qobject_cast<QCheckBox*>(active)) box->setChecked(false);
      return;
    case 'S':
      if (auto* box = qobject_cast<QCheckBox*>(active)) box->setChecked(true);
      return;
    default:
      return;
  }
}

// --- The label window's actions ---------------------------------------------

namespace {

// Shows the dialog modally on `record`; the dialog frees itself once closed.
int ShowConfigDialog(TFEtiquetasLIB& window, TPaginaEtiqueta& record) {
  auto* dialog = new TFConfigEtiqueta(&window, &record);
  // The global is set before the modal run so it names the dialog while the dialog is shown. The
  // modal result is returned.
  FConfigEtiqueta = dialog;
  return dialog->ShowModal();
}

// After a format was stored: the list again, the format's row selected, and
// the only format of the list made the default.
void ShowStoredFormat(TFEtiquetasLIB& window, const AnsiString& name) {
  // Selects the row at the format's index in the catalogue list. A list of one row gets the
  // default box checked.
  window.RefreshFormatList();
  window.SelectRow(window.FIniEtiquetas->Formats()->IndexOfName(name));
  if (window.RowCount() == 1 && window.cbPredeterminado != nullptr) window.cbPredeterminado->setChecked(true);
}

}  // namespace

void NewLabelFormat(TFEtiquetasLIB& window) {
  // The new record's labels are fitted to its page before the dialog opens, and the page is
  // applied to the format on both sides of the dialog.
  auto record = std::make_unique<TPaginaEtiqueta>();
  // A new format's labels fill its page, as the re-fit rules keep them: a
  // label of 0 by 0 would be stored as one row of labels 70 mm wide.
  FitWidth(*record, UsableWidth(*record));
  FitHeight(*record, UsableHeight(*record));
  window.ApplyPageToFormat(*record);
  if (ShowConfigDialog(window, *record) != mrOk) return;
  window.ApplyPageToFormat(*record);
  const AnsiString fileName = TIniEtiquetas::FormatFileName(record->FFormatName);
  // A name that forms no file name stores nothing. The close query normally keeps such a dialog
  // open.
  if (fileName.IsEmpty()) return;
  window.FIniEtiquetas->WriteFormat(record->FFormatName, fileName);
  // The format file is saved under the file name read back from the catalogue, just written for
  // this name.
  window.SaveFormatFile(
      AnsiString::FromUnicode(window.FIniEtiquetas->Formats()->Values(record->FFormatName)));
  ShowStoredFormat(window, record->FFormatName);
}

void ModifyLabelFormat(TFEtiquetasLIB& window) {
  // Needs a selected row and the print form, which ReadPageRecord uses.
  if (window.SelectedRow() < 0 || FImpresionEtiquetas == nullptr) return;
  std::unique_ptr<TPaginaEtiqueta> record =
      ReadPageRecord(window.SelectedCaption(), *window.FIniEtiquetas, window.FPrinter, window.FLabelDataSet,
                     *FImpresionEtiquetas);
  // A record marked not modifiable only shows the hand-made warning.
  if (!record->FModifiable) {
    MessageBox(kHandMade, kWarningCaption, MB_OK | MB_ICONEXCLAMATION);
    BringToFront(&window);
    return;
  }
  if (ShowConfigDialog(window, *record) != mrOk) return;
  // No catalogue write is needed, since an existing format's name field is disabled. The format is
  // saved under the file name the catalogue already holds for it.
  window.ApplyPageToFormat(*record);
  window.SaveFormatFile(
      AnsiString::FromUnicode(window.FIniEtiquetas->Formats()->Values(record->FFormatName)));
  ShowStoredFormat(window, record->FFormatName);
}
