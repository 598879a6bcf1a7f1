/*
 * A dialog that lays out one label: the fields of the label window's data set appear as draggable
 * labels in a scrollable list on the right, and the label itself appears on the left, scaled from
 * the caller's record. Free text and its font are chosen at the bottom right. Showing the form
 * runs FormShow, which sizes the picture, fills the list and reads the report's detail band into
 * designer labels. When the dialog finishes, Closed runs the close query, which on OK rebuilds the
 * detail band from the labels on the picture, and then frees the form. FCounter numbers the names
 * made in both directions and restarts at each pass.
 */
#include "labels/uFDetalleEtiqueta.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QShowEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "labels/PaginaEtiqueta.h"
#include "platform/classes/TComponent.h"
#include "platform/data/TDataSet.h"
#include "platform/data/TField.h"
#include "platform/report/TQRCustomBand.h"
#include "platform/report/TQRDBText.h"
#include "platform/report/TQRLabel.h"
#include "platform/report/TQuickRep.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtColor.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TApplicationServices.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TDragManager.h"

// The destructor sets this back to null, but only while it still points at the form being
// destroyed.
TFDetalleEtiqueta* FDetalleEtiqueta = nullptr;

namespace {

// Sizes of the form as it is designed.
constexpr int kDesignWidth = 692;
constexpr int kDesignHeight = 497;
constexpr int kHeaderHeight = 55;
constexpr int kFooterHeight = 41;
// The right column is always this wide; the picture area on the left gets whatever width remains.
constexpr int kRightWidth = 282;
constexpr int kFieldsTitleHeight = 33;
constexpr int kTextAndFontHeight = 113;
constexpr int kScrollBarSize = 17;
// The picture's left edge at scroll position 0. Scrolling by p puts it at this value minus p.
constexpr int kPictureMargin = 40;
constexpr int kDesignPictureWidth = 330;
constexpr int kDesignPictureHeight = 200;
// A form that would grow wider than this stops at this width and shows ScrollBar1 for the rest of
// the picture.
constexpr int kMaxFormWidth = 775;
// The colour of the title, of the fields caption and of the header picture's outline.
constexpr TColor kTitleColor = 12937777;

// Field names with these prefixes are listed without the prefix, and their report texts get print
// Tag 2 or 3. For example, "C_B_Codigo" is listed as "Codigo" and gets Tag 2.
const char16_t* const kBarcodePrefix = u"C_B_";
const char16_t* const kAmountPrefix = u"I_M_P_";

// The class library's scroll bar counts its maximum as the whole length,
// the thumb (one page long) ending there; Qt's maximum is the thumb's last
// position. These speak the class library's terms to a Qt scroll bar.
void SetScrollLength(QScrollBar* bar, int length, int page) {
  // For example, a length of 500 with a page of 300 gives the range 0..200, and ScrollLength gives
  // back 200+300=500. A length shorter than the page gives a range of 0..0.
  bar->setRange(0, std::max(0, length - page));
  bar->setPageStep(page);
}

int ScrollLength(const QScrollBar* bar) {
  return bar->maximum() + bar->pageStep();
}

bool StartsWith(const UnicodeString& text, const UnicodeString& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The field of a designer label's name: what follows `prefixLength`
// characters, up to the first "_x_" (or to the end).
UnicodeString FieldOfName(const UnicodeString& name, std::size_t prefixLength) {
  // "LField_Precio_x_3" with prefix 7 gives "Precio", and so does "Text_Precio" with prefix 5. A
  // name no longer than the prefix gives an empty string.
  if (name.size() <= prefixLength) return UnicodeString();
  const std::size_t end = name.find(u"_x_", prefixLength);
  return name.substr(prefixLength, end == UnicodeString::npos ? UnicodeString::npos : end - prefixLength);
}

// The print-hook Tag of a data text on `field`.
int TagOfField(const UnicodeString& field) {
  // The barcode prefix is tested first, so a field matching both prefixes gets Tag 2.
  if (StartsWith(field, kBarcodePrefix)) return 2;
  if (StartsWith(field, kAmountPrefix)) return 3;
  return 0;
}

// `wanted`, or when another component of `owner` already bears it, the first
// of wanted + "_" + 1, 2 ... that none bears.
UnicodeString UniqueName(const TComponent* owner, const UnicodeString& wanted) {
  // A null owner returns `wanted` unchanged. If "Text_A_x_0" is already taken, the result is
  // "Text_A_x_0_1", or "_2" if that is taken too.
  if (owner == nullptr || owner->FindComponent(wanted) == nullptr) return wanted;
  for (int n = 1;; ++n) {
    UnicodeString name = wanted + u"_" + IntToStr(n);
    if (owner->FindComponent(name) == nullptr) return name;
  }
}

// A field can be placed only when its name can stand in the names of the
// designer labels and report controls made for it: the field is read back
// from those names, up to the first "_x_".
bool PlaceableField(const UnicodeString& name) {
  // The "Text_" prefix makes the identifier test apply to the whole control name built in
  // RebuildDetailBand, not just to the field name.
  return !name.empty() && name.find(u"_x_") == UnicodeString::npos && IsValidIdent(u"Text_" + name);
}

// Null when there is no label window, and then no fields are listed.
TDataSet* LabelDataSet() {
  return FEtiquetasLIB != nullptr ? FEtiquetasLIB->FLabelDataSet : nullptr;
}

// The 32-pixel header icon is drawn here in code: a white card outlined in the title colour, with
// two text lines.
QPixmap HeaderPicture() {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(ToQColor(kTitleColor));
  painter.setBrush(Qt::white);
  painter.drawRect(3, 7, 26, 18);
  painter.drawLine(7, 13, 20, 13);
  painter.drawLine(7, 18, 24, 18);
  return picture;
}

}  // namespace

// --- TDesignerLabel, TDesignerPanel -------------------------------------------

TDesignerLabel::TDesignerLabel(QWidget* parent) : QLabel(parent) {
  setMargin(0);
  setIndent(0);
  // The label's size comes from its text (see Fit), so the label must already hold that text.
  setTextFormat(Qt::PlainText);  // a free text is shown as typed, never as markup
  setAutoFillBackground(false);
  // font_ still holds its default here, and Fit sizes the label to its empty text until a caption
  // is set.
  setFont(ScreenFont(font_));
  Fit();
  show();
}

// A negative height of -11 and a positive height of 11 both give 11 pixels. A height of zero
// leaves Qt's default size.
QFont TDesignerLabel::ScreenFont(const TFont& font) {
  QFont screen(ToQString(font.Name()));
  const int height = font.Height();
  if (height < 0)
    screen.setPixelSize(-height);
  else if (height > 0)
    screen.setPixelSize(height);
  screen.setBold(font.HasStyle(fsBold));
  screen.setItalic(font.HasStyle(fsItalic));
  screen.setUnderline(font.HasStyle(fsUnderline));
  screen.setStrikeOut(font.HasStyle(fsStrikeOut));
  return screen;
}

UnicodeString TDesignerLabel::Name() const {
  return FromQString(objectName());
}

void TDesignerLabel::SetName(const UnicodeString& name) {
  setObjectName(ToQString(name));
}

UnicodeString TDesignerLabel::Caption() const {
  return FromQString(text());
}

void TDesignerLabel::SetCaption(const UnicodeString& caption) {
  setText(ToQString(caption));
  Fit();
}

// The colour lives in the palette rather than the QFont, and the label is refitted because its
// size depends on the font.
void TDesignerLabel::SetFont(const TFont& font) {
  font_.Assign(font);
  setFont(ScreenFont(font_));
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, ToQColor(font_.Color()));
  setPalette(colours);
  Fit();
}

// The width is the advance of the whole text and the height is one line. Captions are therefore
// assumed to be single-line.
void TDesignerLabel::Fit() {
  // Sized to its text, as a label of the class library that sizes itself.
  const QFontMetrics metrics(font());
  resize(metrics.horizontalAdvance(text()), metrics.height());
}

TDesignerPanel::TDesignerPanel(QWidget* parent, const char* name) : QFrame(parent) {
  setObjectName(QString::fromLatin1(name));
  setFrameShape(QFrame::NoFrame);
}

void TDesignerPanel::SetColor(TColor color) {
  // Without auto-fill, the Window colour in the palette would not be painted.
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, ToQColor(color));
  setPalette(colours);
}

// --- the form -----------------------------------------------------------------

TFDetalleEtiqueta::TFDetalleEtiqueta(QWidget* owner, TPaginaEtiqueta* record) : TDialogForm(owner) {
  // BuildForm comes first because ETexto and LFuente must exist before they are given text and a
  // font.
  BuildForm();
  SetCaption(u"Detalle Etiqueta");
  FListFont = std::make_unique<TFont>();
  FListFont->SetName(u"Arial");
  ETexto->SetText(u"Escriba aquí el texto");
  LFuente->SetFont(*FListFont);
  ShowFontCaption();
  FCallerPage = record;
  FDragOffsetX = 0;
  FDragOffsetY = 0;
  FCounter = 0;
  TDataSet* data = LabelDataSet();
  // Recorded before FormShow opens the data set, so that FormShow closes it again only if it was
  // closed to begin with.
  FDataSetWasActive = data != nullptr && data->Active();
  // Runs the close query and FormClose however the dialog ends: OK, Cancel, or Esc.
  connect(this, &QDialog::finished, this, &TFDetalleEtiqueta::Closed);
}

TFDetalleEtiqueta::~TFDetalleEtiqueta() {
  // A drag that started inside this form would otherwise be left pointing at a deleted widget.
  if (TDragManager::Instance().Dragging() && isAncestorOf(TDragManager::Instance().DragSource()))
    TDragManager::Instance().CancelDrag();
  if (FDetalleEtiqueta == this) FDetalleEtiqueta = nullptr;
}

void TFDetalleEtiqueta::BuildForm() {
  setObjectName(QStringLiteral("FDetalleEtiqueta"));
  QFont formFont(QStringLiteral("MS Sans Serif"));
  formFont.setPixelSize(11);
  setFont(formFont);

  // The form is laid out by hand: header, footer and the two body columns are placed by
  // LayoutPanels. Here only the children with fixed positions get their geometry.
  pCabecera = new TDesignerPanel(this, "pCabecera");
  Image2 = new QLabel(pCabecera);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setPixmap(HeaderPicture());
  Image2->setGeometry(12, 11, 32, 32);
  Titulo = new QLabel(QStringLiteral("Detalle Etiqueta"), pCabecera);
  Titulo->setObjectName(QStringLiteral("Titulo"));
  QFont titleFont(QStringLiteral("Arial Black"));
  titleFont.setPixelSize(20);
  Titulo->setFont(titleFont);
  QPalette titleColours = Titulo->palette();
  titleColours.setColor(QPalette::WindowText, ToQColor(kTitleColor));
  Titulo->setPalette(titleColours);
  Titulo->setGeometry(56, 12, 400, 30);

  pPie = new TDesignerPanel(this, "pPie");
  ActionList1 = new TActionList(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  acAceptar =
      NewAction(ActionList1, u"acAceptar", u"Aceptar", u"", [this](TAction* s) { acAceptarExecute(s); });
  acCancelar = NewAction(ActionList1, u"acCancelar", u"Cancelar", u"Cerrar...",
                         [this](TAction* s) { acCancelarExecute(s); });
  bAceptar = new TBitBtn(pPie);
  bAceptar->setObjectName(QStringLiteral("bAceptar"));
  bAceptar->SetCaption(acAceptar->Caption());
  // Buttons run their actions rather than the handlers directly, so the button and the action stay
  // the one path to each result.
  bAceptar->OnClick = [this](QObject*) { acAceptar->Execute(); };
  bCancelar = new TBitBtn(pPie);
  bCancelar->setObjectName(QStringLiteral("bCancelar"));
  bCancelar->SetCaption(acCancelar->Caption());
  bCancelar->setToolTip(ToQString(acCancelar->Hint()));
  bCancelar->OnClick = [this](QObject*) { acCancelar->Execute(); };

  pCuerpoLeft = new TDesignerPanel(this, "pCuerpoLeft");
  pCuerpoLeft->SetColor(colors::clAppWorkSpace);
  pEtiqueta = new TDesignerPanel(pCuerpoLeft, "pEtiqueta");
  pEtiqueta->SetColor(colors::clWhite);
  pEtiqueta->setGeometry(kPictureMargin, 0, kDesignPictureWidth, kDesignPictureHeight);
  // ScrollBar1 stays hidden until FormShow finds the picture too wide for the form.
  ScrollBar1 = new QScrollBar(Qt::Horizontal, pCuerpoLeft);
  ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
  ScrollBar1->setSingleStep(10);
  ScrollBar1->setFocusPolicy(Qt::NoFocus);
  ScrollBar1->hide();

  pCuerpoRight = new TDesignerPanel(this, "pCuerpoRight");
  Panel2 = new TDesignerPanel(pCuerpoRight, "Panel2");
  auto* fieldsTitle = new QLabel(QStringLiteral("Campos Disponibles:"), Panel2);
  fieldsTitle->setObjectName(QStringLiteral("Panel2Caption"));
  QFont bold = font();
  bold.setBold(true);
  QPalette titleText = fieldsTitle->palette();
  titleText.setColor(QPalette::WindowText, ToQColor(kTitleColor));
  fieldsTitle->setFont(bold);
  fieldsTitle->setPalette(titleText);
  fieldsTitle->setAlignment(Qt::AlignCenter);
  fieldsTitle->setGeometry(0, 0, kRightWidth, kFieldsTitleHeight);
  // The caption is part of the panel: a drag over it is a drag over the panel.
  fieldsTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
  pListaCamposParent = new TDesignerPanel(pCuerpoRight, "pListaCamposParent");
  pListaCampos = new TDesignerPanel(pListaCamposParent, "pListaCampos");
  // The list starts 0 tall; FormShow gives it the height of the labels it holds.
  pListaCampos->setGeometry(0, 0, kRightWidth - kScrollBarSize, 0);
  ScrollBar2 = new QScrollBar(Qt::Vertical, pListaCamposParent);
  ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));
  ScrollBar2->setFocusPolicy(Qt::NoFocus);
  Panel1 = new TDesignerPanel(pCuerpoRight, "Panel1");
  Panel1->setFont(bold);
  Panel1->setPalette(titleText);
  gbTexto = new QGroupBox(QStringLiteral("Texto"), Panel1);
  gbTexto->setObjectName(QStringLiteral("gbTexto"));
  gbTexto->setGeometry(0, 0, kRightWidth, 50);
  ETexto = new TCustomEdit(gbTexto);
  ETexto->setObjectName(QStringLiteral("ETexto"));
  ETexto->setFont(font());
  ETexto->setGeometry(8, 18, kRightWidth - 16, 21);
  // Presses in the edit are handled by eventFilter and passed to ETextoMouseDown.
  ETexto->installEventFilter(this);
  // Any button pressed in the edit begins a new text; no menu gets in its way.
  ETexto->setContextMenuPolicy(Qt::NoContextMenu);
  GroupBox1 = new QGroupBox(QStringLiteral("Fuente"), Panel1);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(0, 50, kRightWidth, kTextAndFontHeight - 50);
  LFuente = new TDesignerLabel(GroupBox1);
  LFuente->SetName(u"LFuente");
  LFuente->move(8, 24);
  bFuente = new TBitBtn(GroupBox1);
  bFuente->setObjectName(QStringLiteral("bFuente"));
  bFuente->SetCaption(u"...");
  bFuente->setGeometry(kRightWidth - 33, 20, 25, 25);
  bFuente->OnClick = [this](QObject* sender) { bFuenteClick(sender); };

  // The handler may clamp `position`. Setting the clamped value emits valueChanged once more, and
  // that second pass finds nothing left to clamp.
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int value) {
    int position = value;
    ScrollBar1Scroll(ScrollBar1, scPosition, position);
    if (position != value) ScrollBar1->setValue(position);
  });
  connect(ScrollBar2, &QScrollBar::valueChanged, this, [this](int value) {
    int position = value;
    ScrollBar2Scroll(ScrollBar2, scPosition, position);
    if (position != value) ScrollBar2->setValue(position);
  });

  // Drag and drop on the areas of the form.
  TDragEvents* picture = TDragEvents::Of(pEtiqueta);
  picture->OnDragOver = [this](QObject* s, QObject* src, int x, int y, TDragState st, bool& accept) {
    pEtiquetaDragOver(s, src, x, y, st, accept);
  };
  picture->OnDragDrop = [this](QObject* s, QObject* src, int x, int y) { pEtiquetaDragDrop(s, src, x, y); };
  TDragEvents::Of(pCuerpoLeft)->OnDragOver = [this](QObject* s, QObject* src, int x, int y, TDragState st,
                                                    bool& accept) {
    pCuerpoLeftDragOver(s, src, x, y, st, accept);
  };
  for (QWidget* area : std::vector<QWidget*>{Panel2, pListaCampos, Panel1, gbTexto, ETexto, GroupBox1}) {
    TDragEvents* events = TDragEvents::Of(area);
    events->OnDragOver = [this](QObject* s, QObject* src, int x, int y, TDragState st, bool& accept) {
      pListaCamposDragOver(s, src, x, y, st, accept);
    };
    events->OnDragDrop = [this](QObject* s, QObject* src, int x, int y) {
      pListaCamposDragDrop(s, src, x, y);
    };
  }

  SetFormSize(kDesignWidth, kDesignHeight);
}

void TFDetalleEtiqueta::LayoutPanels(int width, int height) {
  // At the design size of 692×497, the body is 401 tall, the left column 410 wide and the list
  // 401-33-113=255 tall.
  const int bodyHeight = std::max(0, height - kHeaderHeight - kFooterHeight);
  const int leftWidth = std::max(0, width - kRightWidth);
  pCabecera->setGeometry(0, 0, width, kHeaderHeight);
  pPie->setGeometry(0, height - kFooterHeight, width, kFooterHeight);
  // The buttons are right-aligned, 90 wide with a 6-pixel gap: at a width of 692, Cancel sits at
  // x=594 and OK at x=498.
  bCancelar->setGeometry(width - 8 - 90, 8, 90, 25);
  bAceptar->setGeometry(width - 8 - 90 - 6 - 90, 8, 90, 25);
  pCuerpoLeft->setGeometry(0, kHeaderHeight, leftWidth, bodyHeight);
  ScrollBar1->setGeometry(0, bodyHeight - kScrollBarSize, leftWidth, kScrollBarSize);
  pCuerpoRight->setGeometry(leftWidth, kHeaderHeight, kRightWidth, bodyHeight);
  Panel2->setGeometry(0, 0, kRightWidth, kFieldsTitleHeight);
  Panel1->setGeometry(0, bodyHeight - kTextAndFontHeight, kRightWidth, kTextAndFontHeight);
  const int listHeight = std::max(0, bodyHeight - kFieldsTitleHeight - kTextAndFontHeight);
  pListaCamposParent->setGeometry(0, kFieldsTitleHeight, kRightWidth, listHeight);
  ScrollBar2->setGeometry(kRightWidth - kScrollBarSize, 0, kScrollBarSize, listHeight);
}

void TFDetalleEtiqueta::SetFormSize(int width, int height) {
  setFixedSize(width, height);  // a dialog border: the user does not resize it
  LayoutPanels(width, height);
}

void TFDetalleEtiqueta::resizeEvent(QResizeEvent* event) {
  TDialogForm::resizeEvent(event);
  // LayoutPanels also runs from SetFormSize, so the panels follow every change of size.
  LayoutPanels(width(), height());
}

// For example, 100 mm gives 100*0.1*33+10 = 340 pixels, and 0 mm gives 10.
int TFDetalleEtiqueta::PicturePixels(double millimetres) {
  // 3.3 pixels per millimetre plus 10, truncated, in extended precision.
  const long double pixels = static_cast<long double>(millimetres) * 0.1L * 33 + 10;
  return static_cast<int>(pixels);
}

// List labels and labels placed on the picture are both made here, so every designer label is
// draggable and carries the same four drag handlers.
TDesignerLabel* TFDetalleEtiqueta::NewLabel(QWidget* parent) {
  auto* label = new TDesignerLabel(parent);
  TDragEvents* events = TDragEvents::Of(label);
  events->SetDragMode(TDragMode::dmAutomatic);
  events->OnStartDrag = [this](QObject* sender) { PlacedLabelStartDrag(sender); };
  events->OnDragOver = [this](QObject* s, QObject* src, int x, int y, TDragState st, bool& accept) {
    PlacedLabelDragOver(s, src, x, y, st, accept);
  };
  events->OnDragDrop = [this](QObject* s, QObject* src, int x, int y) { PlacedLabelDragDrop(s, src, x, y); };
  events->OnEndDrag = [this](QObject* s, QObject* target, int x, int y) {
    PlacedLabelEndDrag(s, target, x, y);
  };
  return label;
}

void TFDetalleEtiqueta::ShowFontCaption() {
  // Shows the font's name followed by " Tam.: " and its size.
  LFuente->SetCaption(LFuente->Font().Name() + u" Tam.: " + IntToStr(LFuente->Font().Size()));
}

void TFDetalleEtiqueta::FormShow() {
  FCounter = 0;
  // The picture's size before it is resized here. The form grows by however much the new width
  // exceeds this one.
  const int designPictureWidth = pEtiqueta->width();

  // Without a record, the picture keeps its design size.
  const int pictureWidth = FCallerPage ? PicturePixels(FCallerPage->FLabelWidth) : designPictureWidth;
  const int pictureHeight = FCallerPage ? PicturePixels(FCallerPage->FLabelHeight) : pEtiqueta->height();
  pEtiqueta->resize(pictureWidth, pictureHeight);

  // The form grows when the picture is more than 80 taller than the body. A 540-tall picture over
  // a 401 body gives 59, which makes the body 460.
  const int excess = pEtiqueta->height() - pCuerpoLeft->height() - 80;
  if (excess > 0) SetFormSize(width(), height() + excess);
  // Centred vertically. A picture taller than the body gets a negative y.
  pEtiqueta->move(pEtiqueta->x(), (pCuerpoLeft->height() - pEtiqueta->height()) / 2);

  // A 340-wide picture gives 692+10=702, which is within the limit, so there is no scroll bar. A
  // 500-wide picture gives 862, so the form is capped at 775 and the picture scrolls.
  int newWidth = width() + (pEtiqueta->width() - designPictureWidth);
  if (newWidth <= kMaxFormWidth) {
    ScrollBar1->hide();
  } else {
    newWidth = kMaxFormWidth;
    // Blocked so that setting the range and the value does not run ScrollBar1Scroll during the
    // setup.
    const QSignalBlocker quiet(ScrollBar1);
    SetScrollLength(ScrollBar1, pEtiqueta->width(), pCuerpoLeft->width());
    ScrollBar1->setValue(0);
    pEtiqueta->move(kPictureMargin - ScrollBar1->value(), pEtiqueta->y());
    ScrollBar1->show();
  }
  SetFormSize(newWidth, height());

  TDataSet* data = LabelDataSet();
  // Opened so that its fields can be listed; it is closed again at the end if it was closed when
  // the form was built.
  if (data != nullptr && !data->Active()) data->Open();

  int bottom = 0;
  if (data != nullptr) {
    for (int i = 0; i < data->FieldCount(); ++i) {
      TField* field = data->Fields(i);
      const UnicodeString& name = field->FieldName();
      // A field that cannot be placed gets no list label. Its index is still skipped in the
      // spacing, which leaves a gap.
      if (!PlaceableField(name)) continue;
      if (StartsWith(name, kBarcodePrefix))
        field->SetDisplayLabel(name.substr(std::char_traits<char16_t>::length(kBarcodePrefix)));
      else if (StartsWith(name, kAmountPrefix))
        field->SetDisplayLabel(name.substr(std::char_traits<char16_t>::length(kAmountPrefix)));
      TDesignerLabel* label = NewLabel(pListaCampos);
      label->SetFont(*FListFont);
      label->SetName(u"LField_" + name);
      // The Tag holds the field's index in the data set.
      label->SetTag(i);
      label->SetCaption(field->DisplayLabel());
      label->move(20, (label->height() + 2) * i + 10);
      // The list's height is the bottom of the last label placed, plus 5.
      bottom = label->y() + label->height() + 5;
    }
  }

  const int listArea = pListaCamposParent->height();
  pListaCampos->resize(pListaCamposParent->width(), bottom);
  // The scroll bar appears only when the labels are taller than the area. Otherwise the list fills
  // the area and the bar is hidden.
  if (bottom > listArea) {
    const QSignalBlocker quiet(ScrollBar2);
    SetScrollLength(ScrollBar2, bottom, listArea);
    ScrollBar2->setValue(0);
    pListaCampos->move(pListaCampos->x(), 0);
    ScrollBar2->show();
    ScrollBar2->raise();
  } else {
    ScrollBar2->hide();
    pListaCampos->setGeometry(0, 0, pListaCamposParent->width(), listArea);
  }

  FDetailBand = nullptr;
  // With no record, no report or no detail band, nothing is read, and OK later leaves the report
  // untouched.
  if (FCallerPage != nullptr && FCallerPage->FQuickRep != nullptr) {
    FDetailBand = FCallerPage->FQuickRep->BandOfType(rbDetail);
    if (FDetailBand != nullptr) ReadLayout();
  }

  // Closed only when it was closed at construction; a data set the caller had open stays open.
  if (!FDataSetWasActive && data != nullptr) data->Close();
}

// Data texts become copies of their field's list label, and free report labels become "LTexto_n"
// texts with Tag -1. A data text whose field is not listed is dropped, and other kinds of controls
// are ignored.
void TFDetalleEtiqueta::ReadLayout() {
  // List labels by name, as the form's own components are looked up.
  auto findListLabel = [this](const UnicodeString& name) -> TDesignerLabel* {
    const QString wanted = ToQString(name);
    for (QObject* child : pListaCampos->children()) {
      auto* label = qobject_cast<TDesignerLabel*>(child);
      // The name is compared case-insensitively.
      if (label && label->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return label;
    }
    return nullptr;
  };
  for (int i = 0; i < FDetailBand->ControlCount(); ++i) {
    TControl* control = FDetailBand->Controls(i);
    // The kind of control is told by its class name.
    if (const char* kind = control->ClassName(); std::string(kind) == "TQRDBText") {
      auto* text = static_cast<TQRDBText*>(control);
      const UnicodeString field = FieldOfName(text->Name(), 5);
      TDesignerLabel* listLabel = field.empty() ? nullptr : findListLabel(u"LField_" + field);
      if (listLabel == nullptr) continue;
      TDesignerLabel* label = NewLabel(pEtiqueta);
      label->SetFont(text->Font());
      // For example, the list label "LField_Precio" with FCounter at 2 gives "LField_Precio_x_2",
      // which FieldOfName reads back as "Precio".
      label->SetName(listLabel->Name() + u"_x_" + IntToStr(FCounter++));
      label->SetTag(listLabel->Tag());
      // The report's coordinates are used as picture pixels with no conversion.
      label->move(text->Left(), text->Top());
      label->SetCaption(listLabel->Caption());
    } else if (std::string(kind) == "TQRLabel") {
      auto* text = static_cast<TQRLabel*>(control);
      TDesignerLabel* label = NewLabel(pEtiqueta);
      label->SetName(u"LTexto_" + IntToStr(FCounter++));
      label->move(text->Left(), text->Top());
      label->SetFont(text->Font());
      label->SetCaption(text->Caption());
      label->SetTag(-1);
    }
  }
}

void TFDetalleEtiqueta::acAceptarExecute(QObject*) {
  SetModalResult(mrOk);
}

void TFDetalleEtiqueta::acCancelarExecute(QObject*) {
  SetModalResult(mrCancel);
}

void TFDetalleEtiqueta::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example a restore. Only a show made
  // by the program runs FormShow.
  if (event->spontaneous()) return;
  RunGuarded([this] { FormShow(); });
  // Centred over the window it was opened from, once its size is known.
  if (QWidget* over = QApplication::activeWindow(); over != nullptr && over != this)
    move(over->frameGeometry().center() - rect().center());
}

void TFDetalleEtiqueta::Closed() {
  bool canClose = true;
  // `canClose` is not consulted here. Closed always goes on to FormClose.
  RunGuarded([this, &canClose] { FormCloseQuery(this, canClose); });
  TCloseAction action = TCloseAction::caHide;
  FormClose(this, action);
  // FormClose always sets caFree, so every finished dialog is deleted once control returns to the
  // event loop.
  if (action == TCloseAction::caFree) deleteLater();
}

void TFDetalleEtiqueta::FormCloseQuery(QObject*, bool& canClose) {
  // The band is rebuilt only when the dialog finished with OK and a detail band was read in
  // FormShow.
  if (ModalResult() == mrOk && FDetailBand != nullptr) RebuildDetailBand();
  canClose = true;
}

void TFDetalleEtiqueta::RebuildDetailBand() {
  while (FDetailBand->ControlCount() > 0) delete FDetailBand->Controls(FDetailBand->ControlCount() - 1);
  // Names restart at 0. UniqueName keeps them distinct from any component the owner still holds.
  FCounter = 0;
  TComponent* owner = FDetailBand->Owner();
  TQuickRep* report = FDetailBand->ParentReport();
  for (QObject* child : pEtiqueta->children()) {
    auto* label = qobject_cast<TDesignerLabel*>(child);
    if (label == nullptr) continue;
    const UnicodeString name = label->Name();
    // "LField_Precio_x_3" becomes the data text "Text_Precio_x_0" on field "Precio", with Tag 0.
    if (StartsWith(name, u"LField_")) {
      const UnicodeString field = FieldOfName(name, 7);
      auto* text = new TQRDBText(owner);
      text->SetName(UniqueName(owner, u"Text_" + field + u"_x_" + IntToStr(FCounter++)));
      text->SetParent(FDetailBand);
      // The data set is the report's, not the label window's list data set. With no report, the
      // data set is null.
      text->SetDataSet(report ? report->DataSet() : nullptr);
      text->SetDataField(field);
      text->SetAlignment(TAlignment::taLeftJustify);
      text->Font().Assign(label->Font());
      text->SetParentFont(false);
      text->SetLeft(label->Left());
      text->SetTop(label->Top());
      text->SetTag(TagOfField(field));
    } else {
      auto* text = new TQRLabel(owner);
      // The counter is appended straight to the designer name, so "LTexto_2" becomes "LTexto_20"
      // when FCounter is 0.
      text->SetName(UniqueName(owner, name + IntToStr(FCounter++)));
      text->SetParent(FDetailBand);
      text->SetCaption(label->Caption());
      text->Font().Assign(label->Font());
      text->SetParentFont(false);
      text->SetLeft(label->Left());
      text->SetTop(label->Top());
      text->SetTag(-1);
    }
  }
}

void TFDetalleEtiqueta::FormClose(QObject*, TCloseAction& action) {
  action = TCloseAction::caFree;
}

void TFDetalleEtiqueta::bFuenteClick(QObject*) {
  const TFont& current = LFuente->Font();
  TFontDialogRequest request;
  request.Name = current.Name();
  request.Size = current.Size();
  request.Bold = current.HasStyle(fsBold);
  request.Italic = current.HasStyle(fsItalic);
  request.Underline = current.HasStyle(fsUnderline);
  request.StrikeOut = current.HasStyle(fsStrikeOut);
  // ColorToRGB turns a system colour into a plain RGB value for the dialog.
  request.Color = ColorToRGB(current.Color());
  if (ApplicationServices().FontDialog(request)) {
    TFont chosen;
    // Starts from a copy of the current font, so properties the dialog does not set are kept.
    chosen.Assign(current);
    chosen.SetName(request.Name);
    chosen.SetSize(request.Size);
    TFontStyles style = 0;
    if (request.Bold) style |= 1u << fsBold;
    if (request.Italic) style |= 1u << fsItalic;
    if (request.Underline) style |= 1u << fsUnderline;
    if (request.StrikeOut) style |= 1u << fsStrikeOut;
    chosen.SetStyle(style);
    chosen.SetColor(static_cast<TColor>(request.Color));
    LFuente->SetFont(chosen);
    ShowFontCaption();
  }
  // The form is brought back to the front whether the dialog was accepted or not.
  raise();
  activateWindow();
}

void TFDetalleEtiqueta::ScrollBar1Scroll(QObject*, TScrollCode, int& scrollPos) {
  // A position whose page would run past the length is pulled back to the last full page. At
  // position 120, the picture sits at 40-120=-80.
  if (scrollPos + ScrollBar1->pageStep() > ScrollLength(ScrollBar1))
    scrollPos = ScrollLength(ScrollBar1) - ScrollBar1->pageStep();
  pEtiqueta->move(kPictureMargin - scrollPos, pEtiqueta->y());
}

void TFDetalleEtiqueta::ScrollBar2Scroll(QObject*, TScrollCode, int& scrollPos) {
  if (scrollPos + ScrollBar2->pageStep() > ScrollLength(ScrollBar2))
    scrollPos = ScrollLength(ScrollBar2) - ScrollBar2->pageStep();
  // The list moves up by the position, scrolling within pListaCamposParent.
  pListaCampos->move(pListaCampos->x(), -scrollPos);
}

bool TFDetalleEtiqueta::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ETexto &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The global point where the button went down, stored for use after this handler.
    FPressPoint = mouse->globalPosition().toPoint();
    const TMouseButton button = mouse->button() == Qt::RightButton    ? mbRight
                                : mouse->button() == Qt::MiddleButton ? mbMiddle
                                                                      : mbLeft;
    const QPoint at = mouse->position().toPoint();
    ETexto->setFocus(Qt::MouseFocusReason);
    ETextoMouseDown(ETexto, button, TShiftState(), at.x(), at.y());
    return true;
  }
  return TDialogForm::eventFilter(watched, event);
}
