/*
 * Shows the pages a report engine has generated and offers zoom, page navigation, open, save or
 * export, printer setup and print as toolbar actions. A TQRPreview fills the window, and a status
 * bar of three panels shows the engine's status, "page n of m" and today's date. The engine drives
 * the window through the page-available event, which refreshes the status text, the busy cursor
 * and the actions. ActionList1Update decides which actions are enabled each time the list updates.
 * While the engine is generating, the window refuses to close. Otherwise closing hands control
 * back to the printer and releases the printer before the window deletes itself.
 */
#include "common/uVistaPrevia.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/report/QRLayoutEngine.h"
#include "platform/report/TQRAsciiExportFilter.h"
#include "platform/report/TQRPrinter.h"
#include "platform/report/TQuickRep.h"
#include "platform/rtl/CaseMap.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TDialogForm.h"
#include "platform/ui/TQRPreview.h"

// The destructor clears this pointer when it names the window being destroyed.
TFVistaPrevia* FVistaPrevia = nullptr;

namespace {

// Zoom steps are in percent; for example, one step in from 100 asks for 125.
constexpr int kZoomStep = 25;
constexpr int kImageSize = 32;
constexpr int kButtonWidth = 39;
constexpr int kButtonHeight = 38;
constexpr int kStatePanelWidth = 150;
constexpr int kPagePanelWidth = 300;
constexpr int kDatePanelWidth = 150;

// Converts through std::to_string, so 12 becomes "12", with no grouping.
UnicodeString Number(int n) {
  return Utf8ToUnicode(std::to_string(n));
}

// A sheet of paper, the background of most pictures.
void DrawSheet(QPainter& p) {
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.setBrush(Qt::white);
  // All pictures are drawn in a 32 by 32 space, the size of the toolbar icons.
  p.drawRect(QRectF(7.5, 3.5, 17, 25));
}

// Draws a triangle 9 wide and 14 tall starting at x. For example, x 12 pointing left spans 12 to
// 21 with its tip at 12.
void DrawTriangle(QPainter& p, double x, bool pointsRight) {
  QPainterPath path;
  if (pointsRight) {
    path.moveTo(x, 9);
    path.lineTo(x + 9, 16);
    path.lineTo(x, 23);
  } else {
    path.moveTo(x + 9, 9);
    path.lineTo(x, 16);
    path.lineTo(x + 9, 23);
  }
  path.closeSubpath();
  p.fillPath(path, QColor(30, 90, 170));
}

void DrawBar(QPainter& p, double x) {
  p.fillRect(QRectF(x, 9, 3, 14), QColor(30, 90, 170));
}

void DrawLens(QPainter& p, bool plus) {
  p.setPen(QPen(QColor(40, 40, 40), 2.5));
  p.setBrush(QColor(220, 235, 250));
  p.drawEllipse(QPointF(13, 13), 8, 8);
  p.drawLine(QPointF(19, 19), QPointF(28, 28));
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.drawLine(QPointF(9, 13), QPointF(17, 13));
  if (plus) p.drawLine(QPointF(13, 9), QPointF(13, 17));
}

void DrawPrinter(QPainter& p) {
  p.setPen(QPen(QColor(50, 50, 50), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9.5, 4.5, 13, 9));
  p.setBrush(QColor(150, 150, 150));
  p.drawRoundedRect(QRectF(4.5, 12.5, 23, 11), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9.5, 19.5, 13, 8));
}

// The index is the image index given in BuildActions: 3 is the lens with a plus (zoom in), 4 the
// lens without (zoom out), 11 the plain printer (print). Any other index leaves the picture
// transparent.
void DrawPicture(QPainter& p, int index) {
  switch (index) {
    case 0:  // whole page
      DrawSheet(p);
      p.setPen(QPen(QColor(30, 90, 170), 2));
      p.drawRect(QRectF(4, 1, 24, 30));
      break;
    case 1:  // 100 %
      DrawSheet(p);
      p.setPen(QColor(30, 90, 170));
      p.setFont(QFont(QStringLiteral("Sans"), 7, QFont::Bold));
      p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("100"));
      break;
    case 2:  // page width
      DrawSheet(p);
      p.setPen(QPen(QColor(30, 90, 170), 2));
      p.drawLine(QPointF(2, 16), QPointF(30, 16));
      p.drawLine(QPointF(2, 16), QPointF(6, 12));
      p.drawLine(QPointF(2, 16), QPointF(6, 20));
      p.drawLine(QPointF(30, 16), QPointF(26, 12));
      p.drawLine(QPointF(30, 16), QPointF(26, 20));
      break;
    case 3:
      DrawLens(p, true);
      break;
    case 4:
      DrawLens(p, false);
      break;
    case 5:  // close
      p.setPen(QPen(QColor(190, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(8, 8), QPointF(24, 24));
      p.drawLine(QPointF(24, 8), QPointF(8, 24));
      break;
    case 6:  // first
      DrawBar(p, 7);
      DrawTriangle(p, 12, false);
      break;
    case 7:  // prior
      DrawTriangle(p, 11, false);
      break;
    case 8:  // next
      DrawTriangle(p, 12, true);
      break;
    case 9:  // last
      DrawTriangle(p, 11, true);
      DrawBar(p, 22);
      break;
    case 10:  // printer setup
      DrawPrinter(p);
      p.setPen(QPen(QColor(30, 90, 170), 2));
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(25, 7), 5, 5);
      break;
    case 11:
      DrawPrinter(p);
      break;
    case 12: {  // open: a folder
      p.setPen(QPen(QColor(120, 90, 20), 1.5));
      p.setBrush(QColor(240, 200, 90));
      QPainterPath folder;
      folder.moveTo(3, 8);
      folder.lineTo(12, 8);
      folder.lineTo(14, 11);
      folder.lineTo(29, 11);
      folder.lineTo(29, 26);
      folder.lineTo(3, 26);
      folder.closeSubpath();
      p.drawPath(folder);
      break;
    }
    case 13:  // save: a disk
      p.setPen(QPen(QColor(20, 40, 90), 1.5));
      p.setBrush(QColor(50, 90, 170));
      p.drawRect(QRectF(4.5, 4.5, 23, 23));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(9.5, 4.5, 13, 9));
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(QRectF(8.5, 18.5, 15, 9));
      break;
    default:
      break;
  }
}

}  // namespace

std::vector<QIcon> TFVistaPrevia::ToolBarImages() {
  std::vector<QIcon> images;
  // Draws pictures 0 to 13, one per image index used in BuildActions.
  for (int i = 0; i < 14; ++i) {
    QPixmap pixmap(kImageSize, kImageSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawPicture(p, i);
    // The painter must be ended before the pixmap is copied into the icon.
    p.end();
    images.emplace_back(pixmap);
  }
  return images;
}

TFVistaPrevia::TFVistaPrevia(QWidget* owner) : QMainWindow(owner) {
  // The window frees itself when it closes.
  setAttribute(Qt::WA_DeleteOnClose);
  // Every control built afterwards inherits this font.
  setFont(TDialogForm::DefaultFont());
  BuildForm();
  FormCreate();
  // FormCreate runs before show, so the window opens maximised and at page width.
  show();
}

TFVistaPrevia::~TFVistaPrevia() {
  if (FVistaPrevia == this) FVistaPrevia = nullptr;
  // A window deleted without closing must not leave the engine a dangling page event.
  if (QRPreview1 != nullptr) QRPreview1->SetQRPrinter(nullptr);
}

UnicodeString TFVistaPrevia::Caption() const {
  return FromQString(windowTitle());
}

void TFVistaPrevia::SetCaption(const UnicodeString& caption) {
  setWindowTitle(ToQString(caption));
}

void TFVistaPrevia::BuildForm() {
  setObjectName(QStringLiteral("FVistaPrevia"));
  SetCaption(u"Vista Previa");
  // A dialog border: no minimise or maximise buttons of its own.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(804, 585);

  BuildActions();
  BuildToolBar();

  OpenDialog1.Kind = TFileDialogRequest::TKind::Open;
  OpenDialog1.Title = u"Abrir Informe Guardado";
  OpenDialog1.Filter = u"Informes Guardado (*.qrp)|*.qrp";
  OpenDialog1.DefaultExt = u"QRP";
  SaveDialog1.Kind = TFileDialogRequest::TKind::Save;
  SaveDialog1.Title = u"Guardar Informe";
  SaveDialog1.Filter = u"Informes (*.qrp)|*.qrp|Fichero Ascii (*.txt)|*.txt";
  // Added to a name typed without an extension.
  SaveDialog1.DefaultExt = u"qrp";
  SaveDialog1.OverwritePrompt = true;

  QRPreview1 = new TQRPreview(this);
  QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
  // Keys go to the window (its key handler), not to the scroll area.
  QRPreview1->setFocusPolicy(Qt::NoFocus);
  // The engine calls this for each page it makes available. The handler updates the status bar and
  // the actions.
  QRPreview1->OnPageAvailable = [this](TQRPreview* sender, int pageNumber) {
    QRPreview1PageAvailable(sender, pageNumber);
  };
  setCentralWidget(QRPreview1);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  // The panels are laid out by FormResize, outside the status bar's own
  // layout: with its margins and spacing, panels as wide as the window made
  // the window's minimum width grow past its width on every resize.
  const int widths[kPanelCount] = {kStatePanelWidth, kPagePanelWidth, kDatePanelWidth};
  // The status bar is 2 pixels taller than its tallest panel, and FormResize places the panels at
  // y 1.
  int panelHeight = 0;
  for (int i = 0; i < kPanelCount; ++i) {
    auto* panel = new QLabel(StatusBar1);
    panel->setFixedWidth(widths[i]);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setIndent(2);
    // Only the date panel is centred.
    if (i == 2) panel->setAlignment(Qt::AlignCenter);
    panelHeight = std::max(panelHeight, panel->sizeHint().height());
    panels_[static_cast<size_t>(i)] = panel;
  }
  StatusBar1->setFixedHeight(panelHeight + 2);
  setStatusBar(StatusBar1);
}

void TFVistaPrevia::BuildActions() {
  ActionList1 = new TActionList(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  struct Def {
    TAction** field;
    const char* name;
    const char16_t* category;
    const char16_t* hint;
    int image;
    void (TFVistaPrevia::*handler)(QObject*);
  };
  // The table order is not the toolbar order, which BuildToolBar sets. The image column picks the
  // picture drawn by DrawPicture.
  const Def defs[] = {
      {&aZoomPagina, "aZoomPagina", u"Zoom", u"Toda la página...", 0, &TFVistaPrevia::aZoomPaginaExecute},
      {&aZoom100, "aZoom100", u"Zoom", u"100 %...", 1, &TFVistaPrevia::aZoom100Execute},
      {&aZoomAncho, "aZoomAncho", u"Zoom", u"Ancho de página...", 2, &TFVistaPrevia::aZoomAnchoExecute},
      {&aZoomIn, "aZoomIn", u"Zoom", u"Acercar...", 3, &TFVistaPrevia::aZoomInExecute},
      {&aZoomOut, "aZoomOut", u"Zoom", u"Alejar...", 4, &TFVistaPrevia::aZoomOutExecute},
      {&aNavFirst, "aNavFirst", u"Navegacion", u"Primera página...", 6, &TFVistaPrevia::aNavFirstExecute},
      {&aNavPrior, "aNavPrior", u"Navegacion", u"Página anterior...", 7, &TFVistaPrevia::aNavPriorExecute},
      {&aNavNext, "aNavNext", u"Navegacion", u"Página siguiente...", 8, &TFVistaPrevia::aNavNextExecute},
      {&aNavLast, "aNavLast", u"Navegacion", u"Ultima página", 9, &TFVistaPrevia::aNavLastExecute},
      {&aImpConf, "aImpConf", u"Archivo", u"Configuración impresora...", 10, &TFVistaPrevia::aImpConfExecute},
      {&aImp, "aImp", u"Archivo", u"Imprimir...", 11, &TFVistaPrevia::aImpExecute},
      {&aGuardar, "aGuardar", u"Archivo", u"Guardar/Exportar Informe...", 13,
       &TFVistaPrevia::aGuardarExecute},
      {&aAbrir, "aAbrir", u"Archivo", u"Abrir Informe...", 12, &TFVistaPrevia::aAbrirExecute},
      {&aSalir, "aSalir", u"Archivo", u"Cerrar...", 5, &TFVistaPrevia::aSalirExecute},
  };
  for (const Def& def : defs) {
    auto* action = new TAction(ActionList1);
    action->setObjectName(QString::fromLatin1(def.name));
    action->setProperty("Category", ToQString(def.category));
    action->SetHint(def.hint);
    action->SetImageIndex(def.image);
    // Stores a pointer to a member function and calls it on this window with the action as sender.
    action->OnExecute = [this, handler = def.handler](TAction* sender) { (this->*handler)(sender); };
    // The list's update runs before any of its actions is updated or executed.
    action->OnUpdate = [this](TAction*) { ActionList1Update(ActionList1); };
    *def.field = action;
  }
  // The image list holds the 14 pictures by index, so each action's image index selects its icon.
  ActionList1->SetImages(ToolBarImages());
}

void TFVistaPrevia::BuildToolBar() {
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(kImageSize, kImageSize));
  addToolBar(Qt::TopToolBarArea, ToolBar1);

  auto addButton = [this](TAction* action) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    // A plain button takes its icon, tip and enabled state from the action.
    button->setDefaultAction(action->QtAction());
    button->setFixedSize(kButtonWidth, kButtonHeight);
    ToolBar1->addWidget(button);
    return button;
  };
  // The zoom buttons stay down to show the zoom mode; a step of zoom in or
  // out puts all three up. They do not follow their actions' checked state.
  auto addZoomButton = [this](TAction* action, const char* name) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    button->setIcon(ActionList1->Image(action->ImageIndex()));
    button->setToolTip(ToQString(action->Hint()));
    button->setFixedSize(kButtonWidth, kButtonHeight);
    // A click runs the action. Its handler then calls SetZoomButtons, which sets the checked state
    // of all three buttons, overriding the toggle the click itself made.
    connect(button, &QToolButton::clicked, action, [action] { action->Execute(); });
    ToolBar1->addWidget(button);
    return button;
  };
  ToolButton1 = addZoomButton(aZoomPagina, "ToolButton1");
  ToolButton2 = addZoomButton(aZoom100, "ToolButton2");
  ToolButton3 = addZoomButton(aZoomAncho, "ToolButton3");
  ToolBar1->addSeparator();
  addButton(aZoomIn);
  addButton(aZoomOut);
  ToolBar1->addSeparator();
  addButton(aNavFirst);
  addButton(aNavPrior);
  addButton(aNavNext);
  addButton(aNavLast);
  ToolBar1->addSeparator();
  addButton(aAbrir);
  addButton(aGuardar);
  ToolBar1->addSeparator();
  addButton(aImpConf);
  addButton(aImp);
  ToolBar1->addSeparator();
  addButton(aSalir);
}

UnicodeString TFVistaPrevia::PanelText(int panel) const {
  // at() throws for a panel index outside 0 to 2.
  return FromQString(panels_.at(static_cast<size_t>(panel))->text());
}

int TFVistaPrevia::PanelWidth(int panel) const {
  return panels_.at(static_cast<size_t>(panel))->width();
}

void TFVistaPrevia::FormCreate() {
  setWindowState(windowState() | Qt::WindowMaximized);
  // Starts at page width with ToolButton3 down. This needs BuildForm to have created the preview
  // and the buttons.
  aZoomAnchoExecute(this);
  // The date panel shows the weekday name followed by day/month/year. It is set once, when the
  // window is created.
  panels_[2]->setText(ToQString(FormatDateTime(u"dddd, dd/mm/yyyy", Date())));
}

void TFVistaPrevia::FormShow() {
  FormResize();
}

void TFVistaPrevia::FormResize() {
  // The middle panel takes the width left over. For example, an 804-pixel window gives 804-150-150
  // = 504. A very narrow window gives 0 rather than a negative width.
  panels_[1]->setFixedWidth(std::max(0, width() - panels_[0]->width() - panels_[2]->width()));
  const int panelHeight = StatusBar1->height() - 2;
  int left = 0;
  // Places the panels side by side from the left, each as wide as it is now.
  for (QLabel* panel : panels_) {
    panel->setGeometry(left, 1, panel->width(), panelHeight);
    left += panel->width();
  }
}

void TFVistaPrevia::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FormShow();
}

void TFVistaPrevia::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

bool TFVistaPrevia::event(QEvent* event) {
  // The actions' hints are tool tips: shown in the status bar they would
  // cover its panels.
  if (event->type() == QEvent::StatusTip) return true;
  return QMainWindow::event(event);
}

void TFVistaPrevia::QRPreview1PageAvailable(QObject*, int) {
  // Without a printer, the status panel keeps its text and the cursor is left unchanged.
  if (TQRPrinter* printer = QRPreview1->QRPrinter()) {
    switch (printer->Status()) {
      case mpReady:
        panels_[0]->setText(QStringLiteral("Preparado.."));
        break;
      case mpBusy:
        panels_[0]->setText(QStringLiteral("Generando.."));
        break;
      case mpFinished:
        panels_[0]->setText(QStringLiteral("Listo.."));
        break;
    }
    if (printer->Status() == mpBusy) {
      // One busy-cursor object exists while the engine is busy. Any other status destroys it.
      if (busy_ == nullptr) busy_ = std::make_unique<TBusyCursor>();
    } else {
      busy_.reset();
    }
  }
  ShowPageStatus();
  ActionList1->UpdateActions();
  // Runs pending events, so the new texts and enabled states show while the engine goes on making
  // pages.
  QApplication::processEvents();
}

void TFVistaPrevia::ShowPageStatus() {
  const TQRPrinter* printer = QRPreview1->QRPrinter();
  const int count = printer != nullptr ? printer->PageCount() : 0;
  // For example, page 3 of 10 shows "Página 3 de 10". Without a printer the count is 0.
  panels_[1]->setText(ToQString(u"Página " + Number(QRPreview1->PageNumber()) + u" de " + Number(count)));
}

void TFVistaPrevia::SetZoomButtons(QToolButton* down) {
  // Passing nullptr puts all three zoom buttons up.
  for (QToolButton* button : {ToolButton1, ToolButton2, ToolButton3}) button->setChecked(button == down);
}

void TFVistaPrevia::Refresh() {
  ActionList1->UpdateActions();
  QApplication::processEvents();
}

void TFVistaPrevia::aZoomPaginaExecute(QObject*) {
  SetZoomButtons(ToolButton1);
  QRPreview1->ZoomToFit();
  QApplication::processEvents();
}

void TFVistaPrevia::aZoom100Execute(QObject*) {
  SetZoomButtons(ToolButton2);
  QRPreview1->SetZoom(100);
  QApplication::processEvents();
}

void TFVistaPrevia::aZoomAnchoExecute(QObject*) {
  SetZoomButtons(ToolButton3);
  QRPreview1->ZoomToWidth();
  QApplication::processEvents();
}

// The control ignores a zoom outside its range, so a step past it changes nothing.
void TFVistaPrevia::aZoomInExecute(QObject*) {
  SetZoomButtons(nullptr);
  // From 100 this asks for 125. A result past the control's range leaves the zoom as it was.
  QRPreview1->SetZoom(QRPreview1->Zoom() + kZoomStep);
  QApplication::processEvents();
}

void TFVistaPrevia::aZoomOutExecute(QObject*) {
  SetZoomButtons(nullptr);
  QRPreview1->SetZoom(QRPreview1->Zoom() - kZoomStep);
  QApplication::processEvents();
}

// The control ignores a page outside 1..page count, so a step past either end changes nothing.
void TFVistaPrevia::aNavFirstExecute(QObject*) {
  QRPreview1->SetPageNumber(1);
  ShowPageStatus();
  Refresh();
}

void TFVistaPrevia::aNavPriorExecute(QObject*) {
  QRPreview1->SetPageNumber(QRPreview1->PageNumber() - 1);
  ShowPageStatus();
  Refresh();
}

void TFVistaPrevia::aNavNextExecute(QObject*) {
  QRPreview1->SetPageNumber(QRPreview1->PageNumber() + 1);
  ShowPageStatus();
  Refresh();
}

void TFVistaPrevia::aNavLastExecute(QObject*) {
  const TQRPrinter* printer = QRPreview1->QRPrinter();
  // Without a printer the page is left as it was.
  if (printer != nullptr) QRPreview1->SetPageNumber(printer->PageCount());
  ShowPageStatus();
  Refresh();
}

void TFVistaPrevia::aImpConfExecute(QObject*) {
  TQRPrinter* printer = QRPreview1->QRPrinter();
  if (printer == nullptr) return;
  // Shows the printer setup dialog for the preview's printer.
  printer->PrintSetup();
  // Whatever the user chose, the paper is the report's.
  if (FPreviewReport != nullptr) printer->SetPaperSize(FPreviewReport->Page().PaperSize());
}

void TFVistaPrevia::aImpExecute(QObject*) {
  if (FPreviewReport == nullptr) return;
  TQuickRep& report = *FPreviewReport;
  // The engine leaves the cancel sign of an earlier dialog on the report; it
  // must not make this dialog count as cancelled.
  report.SetTag(0);
  report.PrinterSetup();
  // A tag of 1 means the dialog was cancelled, and the report is not printed.
  if (report.Tag() == 1) return;
  if (TQRPrinter* printer = QRPreview1->QRPrinter()) {
    const TQRPrinterSettings& settings = report.PrinterSettings();
    // Copies the choices made in the report's dialog onto the preview's printer.
    printer->SetPrinterIndex(settings.PrinterIndex());
    printer->SetCopies(settings.Copies());
    printer->SetFirstPage(settings.FirstPage());
    printer->SetLastPage(settings.LastPage());
    printer->SetCollate(settings.Collate() != 0);
    // The report's own printer object is the one of its run in progress.
    const TQRPrinter* own = QRLayoutEngine::ReportPrinter(report);
    // When the report has a run in progress, its own printer's quality and colour take precedence
    // over the stored settings.
    printer->SetPrintQuality(own != nullptr ? own->PrintQuality() : settings.PrintQuality());
    printer->SetPaperSize(report.Page().PaperSize());
    printer->SetColorOption(own != nullptr ? own->ColorOption() : settings.ColorOption());
  }
  report.Print();
}

void TFVistaPrevia::aGuardarExecute(QObject*) {
  // A cancelled dialog saves nothing.
  if (!ExecuteFileDialog(SaveDialog1)) return;
  TQRPrinter* printer = QRPreview1->QRPrinter();
  // Only the file's own name is lower-cased: folders of a Linux path are
  // case-sensitive, and lower-casing them would write elsewhere or fail.
  const std::filesystem::path chosen(UnicodeToUtf8(SaveDialog1.FileName));
  // For example, "/tmp/Datos/Ventas.QRP" becomes "/tmp/Datos/ventas.qrp".
  const UnicodeString lowerName = LocaleLowerCase(Utf8ToUnicode(chosen.filename().string()));
  const UnicodeString fileName =
      chosen.has_parent_path() ? Utf8ToUnicode((chosen.parent_path() / UnicodeToUtf8(lowerName)).string())
                               : lowerName;
  SaveDialog1.FileName = fileName;
  // The kind is told by the whole name, folders included, as the user typed it.
  const UnicodeString wholeLower = LocaleLowerCase(fileName);
  // A name containing ".htm" saves nothing. One containing ".txt" goes through the ASCII filter,
  // and any other is saved in the engine's own format.
  if (wholeLower.find(u".htm") != UnicodeString::npos) return;
  if (printer == nullptr) return;
  if (wholeLower.find(u".txt") != UnicodeString::npos) {
    // The filter lives only for the export and is freed when the function returns.
    auto filter = std::make_unique<TQRAsciiExportFilter>(fileName);
    printer->ExportToFilter(filter.get());
    return;
  }
  printer->Save(fileName);
}

void TFVistaPrevia::aAbrirExecute(QObject*) {
  TQRPrinter* printer = QRPreview1->QRPrinter();
  // The pages still to come would land behind the loaded ones.
  if (printer != nullptr && printer->Status() == mpBusy) return;
  // The file dialog opens even without a printer, but nothing is loaded in that case.
  if (!ExecuteFileDialog(OpenDialog1)) return;
  if (printer == nullptr) return;
  printer->Load(OpenDialog1.FileName);
  // The preview and its image are both set to page 1, then the image is repainted with the loaded
  // pages.
  QRPreview1->SetPageNumber(1);
  QRPreview1->PreviewImage().SetPageNumber(1);
  QRPreview1->PreviewImage().update();
  // The caption names the loaded file; a later load replaces it.
  SetCaption(u"Informe - " + OpenDialog1.FileName);
  // Refreshes the navigation buttons for the loaded file's page count.
  ActionList1->UpdateActions();
}

void TFVistaPrevia::aSalirExecute(QObject*) {
  // Closing goes through closeEvent, which refuses while the engine is busy.
  close();
}

void TFVistaPrevia::FormKeyDown(QObject* sender, WORD& key, TShiftState) {
  // The handlers run directly, enabled or not; the key is not used up.
  switch (key) {
    // Page Up and Page Down step through pages, End and Home jump to the last and first page, and
    // the keypad plus and minus zoom.
    case VK_PRIOR:
      aNavPriorExecute(sender);
      break;
    case VK_NEXT:
      aNavNextExecute(sender);
      break;
    case VK_END:
      aNavLastExecute(sender);
      break;
    case VK_HOME:
      aNavFirstExecute(sender);
      break;
    case VK_ADD:
      aZoomInExecute(sender);
      break;
    case VK_SUBTRACT:
      aZoomOutExecute(sender);
      break;
    default:
      break;
  }
}

void TFVistaPrevia::keyPressEvent(QKeyEvent* event) {
  // Keys with no virtual-key code come back as 0 and skip the handler.
  WORD key = VirtualKeyOf(*event);
  if (key != 0) FormKeyDown(this, key, ShiftStateOf(*event));
  // The base class still receives every key.
  QMainWindow::keyPressEvent(event);
}

void TFVistaPrevia::ActionList1Update(QObject*) {
  // With no preview, the page is taken as 1 and the count as 0, which disables all four navigation
  // actions.
  const TQRPrinter* printer = QRPreview1 != nullptr ? QRPreview1->QRPrinter() : nullptr;
  const int page = QRPreview1 != nullptr ? QRPreview1->PageNumber() : 1;
  const int count = printer != nullptr ? printer->PageCount() : 0;
  // On page 1 of 5, First and Prior are off while Next and Last are on.
  aNavFirst->SetEnabled(page > 1);
  aNavPrior->SetEnabled(aNavFirst->Enabled());
  aNavNext->SetEnabled(page < count);
  aNavLast->SetEnabled(aNavNext->Enabled());
  // While the engine generates pages, printer setup, print and open are disabled. Save and zoom
  // stay as they are.
  const bool busy = printer != nullptr && printer->Status() == mpBusy;
  aImpConf->SetEnabled(!busy);
  aImp->SetEnabled(!busy);
  aAbrir->SetEnabled(!busy);
}

void TFVistaPrevia::FormCloseQuery(QObject*, bool& canClose) {
  const TQRPrinter* printer = QRPreview1->QRPrinter();
  // The window may close only when there is no printer or it is not busy.
  canClose = printer == nullptr || printer->Status() != mpBusy;
}

void TFVistaPrevia::FormClose(QObject*, TCloseAction& action) {
  if (TQRPrinter* printer = QRPreview1->QRPrinter()) {
    // The after-preview event runs before ClosePreview, while the printer is still attached.
    if (printer->OnAfterPreview) printer->OnAfterPreview(this);
    // Ends the engine's preview call; the printer object may go soon after,
    // so the control lets go of it at once.
    printer->ClosePreview(this);
    QRPreview1->SetQRPrinter(nullptr);
  }
  // FormClose always asks for the window to be freed.
  action = caFree;
}

void TFVistaPrevia::closeEvent(QCloseEvent* event) {
  // Runs the close query and then the close handler. A refused query keeps the window open and
  // FormClose is not called.
  bool canClose = true;
  FormCloseQuery(this, canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  TCloseAction action = caHide;
  FormClose(this, action);
  // Deletion on close follows the chosen action. With caFree the window is deleted, and its
  // destructor clears the global pointer.
  setAttribute(Qt::WA_DeleteOnClose, action == caFree);
  event->accept();
}
