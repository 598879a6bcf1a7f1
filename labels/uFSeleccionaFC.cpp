/*
 * Lets the user pick the start row and column of a label sheet. The dialog builds its controls in
 * code, works on a copy of the caller's page record, and draws one clickable TStartCellPanel per
 * cell on the sheet panel pnPagina. The two spin edits and the lit cell stay in step: a click on a
 * cell sets the spin edits from the cell's hint, each spin change relights the grid and records
 * FChosenRow and FChosenColumn, and a double click also accepts. TStartCellPanel is a painted
 * frame that keeps its owned panels in a list and turns a left press and release into Click. Every
 * close, by button or by the platform, passes through FormClose once, guarded by closing_.
 */
#include "labels/uFSeleccionaFC.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "labels/PaginaEtiqueta.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TJvSpinEdit.h"
#include "platform/ui/TdxButton.h"

TFSeleccionaFC* FSeleccionaFC = nullptr;

namespace {

constexpr int kClientWidth = 294;
constexpr int kClientHeight = 448;
constexpr int kHeaderHeight = 55;
constexpr int kFooterHeight = 41;
// Centres the sheet across the client width.
constexpr int kSheetLeft = (kClientWidth - TFSeleccionaFC::kSheetWidth) / 2;
constexpr int kSheetTop = 40;

QLabel* MakeCaption(QWidget* parent, const char* name, const char* text, int left, int top) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, ToQColor(TFSeleccionaFC::kLitColor));
  label->setPalette(palette);
  label->move(left, top);
  label->adjustSize();
  return label;
}

// Whole numbers of three digits each, as the cells' names and hints write them.
String ThreeDigits(int value) {
  String text = IntToStr(value);
  while (text.size() < 3) text.insert(text.begin(), u'0');
  return text;
}

// The whole number in characters `from`..`from + 2` (1-based) of a cell's hint.
int HintNumber(const String& hint, size_t from) {
  // For the hint "003:012", from 1 reads "003" and gives 3, and from 5 reads "012" and gives 12. A
  // hint too short, or one that is not a number there, gives 0.
  if (hint.size() < from + 2) return 0;
  return StrToIntDef(hint.substr(from - 1, 3), 0);
}

}  // namespace

// ---- panel -------------------------------------------------------------------

TStartCellPanel::TStartCellPanel(TStartCellPanel* owner, QWidget* parent) : QFrame(parent), owner_(owner) {
  // The panel joins its owner's list in creation order, and CellPanel's index arithmetic depends
  // on that order.
  if (owner_) owner_->components_.push_back(this);
}

TStartCellPanel::~TStartCellPanel() {
  // Owned panels go first, from the last made, while the list still stands.
  while (!components_.empty()) delete components_.back();
  if (owner_) owner_->Forget(this);
}

void TStartCellPanel::Forget(TStartCellPanel* component) {
  // The search runs from the back because the destructor deletes children from the back, so the
  // match is normally the last entry. std::next(at).base() turns the reverse iterator into the
  // forward one of the same element.
  auto at = std::find(components_.rbegin(), components_.rend(), component);
  if (at != components_.rend()) components_.erase(std::next(at).base());
}

void TStartCellPanel::SetCaption(const UnicodeString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  update();
}

void TStartCellPanel::SetHint(const UnicodeString& hint) {
  hint_ = hint;
  setToolTip(ToQString(hint));
}

void TStartCellPanel::SetColor(TColor color) {
  if (color_ == color) return;
  color_ = color;
  update();
}

void TStartCellPanel::SetFontColor(TColor color) {
  if (fontColor_ == color) return;
  fontColor_ = color;
  update();
}

void TStartCellPanel::SetBevelWidth(int width) {
  // A negative width is clamped to 0, which draws no bevel.
  bevelWidth_ = std::max(0, width);
  update();
}

void TStartCellPanel::Click() {
  if (OnClick) OnClick(this);
}

void TStartCellPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(color_));
  QRect inner = rect();
  // Each pass draws one ring and shrinks inner by a pixel on every side, so the caption is drawn
  // inside all the rings.
  for (int i = 0; i < bevelWidth_; ++i) {
    // A soft edge: light on the top and left, a mild shadow on the bottom and right.
    painter.setPen(QColor(241, 239, 226));
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomRight());
    inner.adjust(1, 1, -1, -1);
  }
  if (!caption_.empty()) {
    painter.setPen(ToQColor(fontColor_));
    painter.setFont(font());
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQString(caption_));
  }
}

void TStartCellPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  QFrame::mousePressEvent(event);
}

void TStartCellPanel::mouseReleaseEvent(QMouseEvent* event) {
  // A click needs a left press, a left release inside the panel, and no double click just before
  // it. Without the last test, the release that ends a double click would fire Click a second
  // time.
  const bool click = pressed_ && !afterDoubleClick_ && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
  pressed_ = false;
  afterDoubleClick_ = false;
  if (click) RunGuarded([this] { Click(); });
}

void TStartCellPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = false;
  afterDoubleClick_ = true;
  if (OnDblClick) RunGuarded([this] { OnDblClick(this); });
}

// ---- dialog ------------------------------------------------------------------

TFSeleccionaFC::TFSeleccionaFC(QWidget* owner, TPaginaEtiqueta* page) : TDialogForm(owner) {
  BuildForm();
  FChosenRow = 0;
  FChosenColumn = 0;
  SetCaption(u"Seleccionar Fila y Columna inicial");
  FCallerPage = page;
  // The dialog works on its own copy of the record. Without a page there are no cells, and
  // HighlightStartCell finds none to light.
  FPageCopy = std::make_unique<TPaginaEtiqueta>();
  if (page) {
    FPageCopy->Assign(*page);
    BuildSheetGrid();
    HighlightStartCell();
  }
}

TFSeleccionaFC::~TFSeleccionaFC() {
  if (FSeleccionaFC == this) FSeleccionaFC = nullptr;
  // The spin edits' changes must not reach a dialog that is going.
  EFila->OnChange = nullptr;
  EColumna->OnChange = nullptr;
}

void TFSeleccionaFC::BuildForm() {
  setObjectName(QStringLiteral("FSeleccionaFC"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);

  ActionList1 = new TActionList(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  acAceptar =
      NewAction(ActionList1, u"acAceptar", u"Aceptar", u"", [this](TAction* s) { acAceptarExecute(s); });
  acCancelar = NewAction(ActionList1, u"acCancelar", u"Cancelar", u"Cerrar...",
                         [this](TAction* s) { acCancelarExecute(s); });

  pCabecera = new TStartCellPanel(nullptr, this);
  pCabecera->setObjectName(QStringLiteral("pCabecera"));
  pCabecera->setGeometry(0, 0, kClientWidth, kHeaderHeight);
  pCabecera->SetColor(colors::clWhite);
  Image2 = new QLabel(pCabecera);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setGeometry(8, 12, 32, 32);
  Image2->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
  Titulo = new QLabel(QStringLiteral("Fila y Columna inicial"), pCabecera);
  Titulo->setObjectName(QStringLiteral("Titulo"));
  QFont titleFont(QStringLiteral("Arial Black"));
  titleFont.setPixelSize(20);
  Titulo->setFont(titleFont);
  QPalette titlePalette = Titulo->palette();
  titlePalette.setColor(QPalette::WindowText, ToQColor(kLitColor));
  Titulo->setPalette(titlePalette);
  Titulo->move(48, 14);
  Titulo->adjustSize();

  pCuerpo = new TStartCellPanel(nullptr, this);
  pCuerpo->setObjectName(QStringLiteral("pCuerpo"));
  pCuerpo->setGeometry(0, kHeaderHeight, kClientWidth, kClientHeight - kHeaderHeight - kFooterHeight);
  Label1 = MakeCaption(pCuerpo, "Label1", "Fila:", kSheetLeft, 12);
  EFila = new TJvSpinEdit(pCuerpo);
  EFila->setObjectName(QStringLiteral("EFila"));
  EFila->setGeometry(kSheetLeft + 40, 8, 50, 21);
  Label2 = MakeCaption(pCuerpo, "Label2", "Columna:", kSheetLeft + 104, 12);
  EColumna = new TJvSpinEdit(pCuerpo);
  EColumna->setObjectName(QStringLiteral("EColumna"));
  EColumna->setGeometry(kSheetLeft + TFSeleccionaFC::kSheetWidth - 50, 8, 50, 21);
  // The caption ends just before its edit, whatever width the font gives it.
  Label2->move(EColumna->x() - Label2->width() - 4, Label2->y());
  // Both edits span 1 to 99 until FormShow narrows them to the page's rows and columns. With the
  // editor off, a value changes only by spinning or by a cell click, and both edits share one
  // change handler.
  for (TJvSpinEdit* edit : {EFila, EColumna}) {
    edit->SetValueType(TValueType::vtInteger);
    edit->SetMinValue(1);
    edit->SetMaxValue(99);
    edit->SetValue(1);
    edit->SetEditorEnabled(false);
    edit->OnChange = [this](QObject* sender) { EFilaChange(sender); };
  }
  pnPagina = new TStartCellPanel(nullptr, pCuerpo);
  pnPagina->setObjectName(QStringLiteral("pnPagina"));
  pnPagina->SetColor(colors::clWhite);
  pnPagina->setGeometry(kSheetLeft, kSheetTop, kSheetWidth, kSheetHeight);

  pPie = new TStartCellPanel(nullptr, this);
  pPie->setObjectName(QStringLiteral("pPie"));
  pPie->setGeometry(0, kClientHeight - kFooterHeight, kClientWidth, kFooterHeight);
  btAceptar = new TdxButton(pPie);
  btAceptar->setObjectName(QStringLiteral("btAceptar"));
  btAceptar->SetAction(acAceptar);
  btAceptar->setGeometry(kClientWidth - 2 * 86, 8, 80, 25);
  btCancelar = new TdxButton(pPie);
  btCancelar->setObjectName(QStringLiteral("btCancelar"));
  btCancelar->SetAction(acCancelar);
  btCancelar->setGeometry(kClientWidth - 86, 8, 80, 25);
}

void TFSeleccionaFC::BuildSheetGrid() {
  const int rows = FPageCopy->FRows;
  const int columns = FPageCopy->FColumns;
  if (rows < 1 || columns < 1) return;
  // The division is integer: a 200-pixel sheet with 3 columns gives w = 66. The sheet is shrunk
  // afterwards to 198 pixels, so no empty strip is left at its edge.
  const int w = pnPagina->width() / columns;
  const int h = pnPagina->height() / rows;
  const int bevel = 1;
  QFont cellFont(QStringLiteral("Arial"));
  cellFont.setPointSize(7);
  // Cells are made column by column, which gives CellPanel its index formula.
  for (int c = 1; c <= columns; ++c) {
    for (int r = 1; r <= rows; ++r) {
      auto* cell = new TStartCellPanel(pnPagina, pnPagina);
      // Row 3, column 12 is named pnNew003012 and gets the hint "003:012", which CellPanelClick
      // parses back.
      cell->setObjectName(ToQString(u"pnNew" + ThreeDigits(r) + ThreeDigits(c)));
      cell->SetHint(ThreeDigits(r) + u":" + ThreeDigits(c));
      cell->SetCaption(String(u" ").append(IntToStr(r)).append(u" : ").append(IntToStr(c)));
      cell->setFont(cellFont);
      cell->SetBevelWidth(bevel);
      cell->SetColor(colors::clWhite);
      cell->setGeometry((c - 1) * w, (r - 1) * h + bevel, w, h);
      cell->setCursor(Qt::PointingHandCursor);
      cell->OnClick = [this](QObject* sender) { CellPanelClick(sender); };
      cell->OnDblClick = [this](QObject* sender) { CellPanelDblClick(sender); };
      cell->show();
    }
  }
  pnPagina->resize(columns * w, rows * h);
  update();
}

TStartCellPanel* TFSeleccionaFC::CellPanel(int row, int column) const {
  const int rows = FPageCopy->FRows;
  if (row < 1 || column < 1 || row > rows || column > FPageCopy->FColumns) return nullptr;
  // With 4 rows, row 2 column 3 gives (3-1)*4 + (2-1) = 9.
  const int index = (column - 1) * rows + (row - 1);
  // An index past the panels actually made gives null, just as an out-of-range row or column does.
  return index < pnPagina->ComponentCount() ? pnPagina->Components(index) : nullptr;
}

void TFSeleccionaFC::HighlightStartCell() {
  const int row = EFila->AsInteger();
  const int column = EColumna->AsInteger();
  for (int r = 1; r <= FPageCopy->FRows; ++r) {
    for (int c = 1; c <= FPageCopy->FColumns; ++c) {
      // A dialog built without a record has no cells.
      if (TStartCellPanel* cell = CellPanel(r, c)) {
        const bool lit = r == row && c == column;
        cell->SetColor(lit ? kLitColor : colors::clWhite);
        // Black on the lit blue cannot be read.
        cell->SetFontColor(lit ? colors::clWhite : colors::clBlack);
      }
    }
  }
}

void TFSeleccionaFC::FormShow() {
  // The spin ranges now follow the sheet, so a start cell off the page cannot be chosen.
  EFila->SetMaxValue(FPageCopy->FRows);
  EColumna->SetMaxValue(FPageCopy->FColumns);
}

void TFSeleccionaFC::EFilaChange(QObject*) {
  HighlightStartCell();
  // The results are taken from the edits after relighting; these are what the caller reads.
  FChosenRow = EFila->AsInteger();
  FChosenColumn = EColumna->AsInteger();
}

void TFSeleccionaFC::CellPanelClick(QObject* sender) {
  auto* cell = dynamic_cast<TStartCellPanel*>(sender);
  if (!cell) return;
  const String hint = cell->Hint();
  const int row = HintNumber(hint, 1);
  const int column = HintNumber(hint, 5);
  // The cell's numbers go to the spin edits rather than straight to the results; EFilaChange is
  // the edits' change handler.
  EFila->SetValue(row);
  EColumna->SetValue(column);
}

void TFSeleccionaFC::CellPanelDblClick(QObject* sender) {
  auto* cell = dynamic_cast<TStartCellPanel*>(sender);
  if (!cell) return;
  // Click sets the start cell first, so accepting closes with mrOk on that cell.
  cell->Click();
  acAceptar->Execute();
}

void TFSeleccionaFC::acAceptarExecute(TAction*) {
  CloseWith(mrOk);
}

void TFSeleccionaFC::acCancelarExecute(TAction*) {
  CloseWith(mrCancel);
}

void TFSeleccionaFC::FormClose(TCloseAction& action) {
  // A release the caller makes void: it deletes the dialog itself, right
  // after reading the results.
  action = TCloseAction::caFree;
}

void TFSeleccionaFC::CloseWith(int result) {
  // While this runs, done sees closing_ set and does not call FormClose a second time if closing
  // the form leads there.
  if (closing_) return;
  closing_ = true;
  // FormClose then changes this to caFree.
  TCloseAction action = TCloseAction::caHide;
  FormClose(action);
  // Closes the form when it is shown modally.
  SetModalResult(result);
  closing_ = false;
}

void TFSeleccionaFC::done(int result) {
  // The close box and the platform's own closes come here.
  if (!closing_) {
    closing_ = true;
    TCloseAction action = TCloseAction::caHide;
    FormClose(action);
    closing_ = false;
  }
  TDialogForm::done(result);
}
