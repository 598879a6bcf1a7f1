#include "adapter/uFKESTRAVA.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>

#include "adapter/OstrevanMain.h"

TFKESTRAVA* FKESTRAVA = nullptr;

namespace {

constexpr int kClientWidth = 790;
constexpr int kClientHeight = 461;
constexpr int kTopHeight = 40;
constexpr int kStatusHeight = 19;

// A font given as the class library does: a negative height is the
// character height in pixels. Where Tahoma is not installed, its condensed
// look-alike keeps the texts within the places the form gives them; the
// wider default face would run the notice off the window.
QFont TahomaFont(int height, bool bold = false) {
  QFont font(QStringLiteral("Tahoma"));
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
  font.setPixelSize(-height);
  font.setBold(bold);
  return font;
}

QString Q(const String& text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

QLabel* Label(QWidget* parent, const char* name, int left, int top, const char* caption) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace

TFKESTRAVA::TFKESTRAVA(QWidget* owner, const std::vector<String>& params)
    // A title bar with the maximise box alone: no system menu, no minimise
    // box and no close box, since only "Cerrar" may end the program.
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint) {
  BuildComponents();
  // Qt gives every window with a title-bar button a system menu too, as
  // Windows draws none without one; the window manager is told the window's
  // own buttons, the maximise box alone.
  (void)winId();
  windowHandle()->setFlags(windowHandle()->flags() & ~Qt::WindowSystemMenuHint);
  btnClose->setEnabled(false);
  adaptador_ = std::make_unique<TAdaptadorVerifactu>(params, this);
}

TFKESTRAVA::~TFKESTRAVA() {
  // The adapter reports to this window to the last; let it go first.
  adaptador_.reset();
  if (FKESTRAVA == this) FKESTRAVA = nullptr;
}

void TFKESTRAVA::BuildComponents() {
  setObjectName(QStringLiteral("FKESTRAVA"));
  setWindowTitle(QStringLiteral("Adaptación Verifactu de formatos de factura Crystal Reports"));
  resize(kClientWidth, kClientHeight);
  // A single border: never smaller than laid out; larger only when maximised,
  // which a window manager offers only to a window that can grow.
  setMinimumSize(kClientWidth, kClientHeight);
  setFont(TahomaFont(-11));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Base));
  setPalette(pal);
  setAutoFillBackground(true);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
  }

  pnTop = new QFrame(this);
  pnTop->setObjectName(QStringLiteral("pnTop"));
  pnTop->setGeometry(0, 0, kClientWidth, kTopHeight);
  pnTop->setFont(TahomaFont(-13));
  // A flat bevel on the bottom edge only.
  pnTop->setStyleSheet(QStringLiteral("QFrame#pnTop { border: none; border-bottom: 1px solid palette(mid); }"));
  lbCaption = Label(pnTop, "lbCaption", 8, 13, "Adaptación Verifactu de formatos de factura Crystal Reports");
  lbCaption->setFont(TahomaFont(-13, true));
  lbCaption->adjustSize();
  lbAdvertencia = Label(pnTop, "lbAdvertencia", 497, 15, "Tenga paciencia. El proceso puede tardar varios minutos ...");
  lbAdvertencia->setFont(TahomaFont(-11));
  lbAdvertencia->adjustSize();

  pnMain = new QWidget(this);
  pnMain->setObjectName(QStringLiteral("pnMain"));
  lbTextDirectorios = Label(pnMain, "lbTextDirectorios", 8, 6, "Formatos a tratar:");
  lbFormatos = new QListWidget(pnMain);
  lbFormatos->setObjectName(QStringLiteral("lbFormatos"));
  lbFormatos->setGeometry(8, 25, 755, 120);
  lbTextFicheros = Label(pnMain, "lbTextFicheros", 8, 159, "Registro de acciones:");
  lvExceptions = new QTreeWidget(pnMain);
  lvExceptions->setObjectName(QStringLiteral("lvExceptions"));
  lvExceptions->setGeometry(8, 178, 755, 179);
  lvExceptions->setColumnCount(1);
  lvExceptions->setHeaderHidden(true);
  lvExceptions->setRootIsDecorated(false);
  lvExceptions->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvExceptions->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  btnClose = new QPushButton(QStringLiteral("Cerrar"), pnMain);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setGeometry(688, 372, 75, 25);
  btnClose->setFocusPolicy(Qt::ClickFocus);  // no tab stop
  connect(btnClose, &QPushButton::clicked, this, &TFKESTRAVA::btnCloseClick);

  sbProceso = new QStatusBar(this);
  sbProceso->setObjectName(QStringLiteral("sbProceso"));
  sbProceso->setSizeGripEnabled(false);
  // The panels stand where the form puts them, not where the status bar's
  // own layout would (its margins pushed the progress bar below the bar).
  auto* panel0 = new QWidget(sbProceso);
  panel0->setGeometry(0, 0, 155, kStatusHeight);
  panel0->setFixedSize(155, kStatusHeight);
  pbProceso = new QProgressBar(panel0);
  pbProceso->setObjectName(QStringLiteral("pbProceso"));
  pbProceso->setGeometry(3, 3, 150, 15);
  pbProceso->setTextVisible(false);
  pbProceso->setRange(0, 100);
  pbProceso->setValue(0);
  sbProcesoPanel1 = new QLabel(sbProceso);
  sbProcesoPanel1->setObjectName(QStringLiteral("sbProcesoPanel1"));
  sbProcesoPanel1->setGeometry(155, 0, 50, kStatusHeight);
  sbProcesoPanel1->setFixedWidth(50);
  sbProcesoPanel1->setIndent(3);

  resize(kClientWidth, kClientHeight);
  QResizeEvent first(size(), size());
  resizeEvent(&first);
}

void TFKESTRAVA::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Anchors as the form was laid out at 790 x 461: the lists keep their
  // right margin, the log and the button their bottom margin.
  const int w = width();
  const int h = height();
  pnTop->setGeometry(0, 0, w, kTopHeight);
  sbProceso->setGeometry(0, h - kStatusHeight, w, kStatusHeight);
  const int mainHeight = h - kTopHeight - kStatusHeight;
  pnMain->setGeometry(0, kTopHeight, w, mainHeight);
  const int rightMargin = kClientWidth - (8 + 755);
  const int designMainHeight = kClientHeight - kTopHeight - kStatusHeight;
  lbFormatos->setGeometry(8, 25, w - 8 - rightMargin, 120);
  lvExceptions->setGeometry(8, 178, w - 8 - rightMargin, mainHeight - (designMainHeight - 179 - 178) - 178);
  btnClose->move(w - rightMargin - 75, mainHeight - (designMainHeight - 372));
}

bool TFKESTRAVA::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return QWidget::event(e);
}

void TFKESTRAVA::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The batch starts on the first activation. Where no window manager
  // activates a new window, or one denies the focus to a window its user did
  // not start (the host starts this program), the window asks for it itself.
  activateWindow();
}

void TFKESTRAVA::FormActivate() {
  TAdaptadorVerifactu& work = *adaptador_;
  // An activation while the run processes pending messages starts nothing.
  if (work.BatchRunning()) return;
  if (work.HasFormatList() && !work.BatchStarted()) {
    try {
      work.ProcessFormats();
    } catch (const std::exception& error) {
      // The window stays usable and can be closed; the error is shown as an
      // unexpected one.
      btnClose->setEnabled(true);
      ShowUnexpectedError(error);
      return;
    }
  }
  btnClose->setEnabled(true);
}

void TFKESTRAVA::btnCloseClick() {
  closing_ = true;
  close();
  closing_ = false;
}

void TFKESTRAVA::closeEvent(QCloseEvent* e) {
  // The window has no close box; only "Cerrar" closes it.
  if (!closing_) {
    e->ignore();
    return;
  }
  FormClose();
  e->accept();
}

void TFKESTRAVA::FormClose() {
  adaptador_->DeleteListFile();
  // The window frees itself; being the main window, the program ends.
  setAttribute(Qt::WA_DeleteOnClose);
}

void TFKESTRAVA::LogAdded(const String& text) {
  auto* item = new QTreeWidgetItem(lvExceptions);
  item->setText(0, Q(text));
  lvExceptions->scrollToBottom();
}

void TFKESTRAVA::LogCleared() { lvExceptions->clear(); }

void TFKESTRAVA::FormatsCleared() { lbFormatos->clear(); }

void TFKESTRAVA::FormatAdded(const String& entry) { lbFormatos->addItem(Q(entry)); }

void TFKESTRAVA::FormatSelected(int index) {
  lbFormatos->setCurrentRow(index);
  if (QListWidgetItem* item = lbFormatos->item(index)) lbFormatos->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void TFKESTRAVA::MainEnabled(bool enabled) { pnMain->setEnabled(enabled); }

void TFKESTRAVA::ProgressReset(int maximum) {
  // A range of 0 to 0 is Qt's busy animation; an empty list shows an empty bar.
  pbProceso->setRange(0, std::max(maximum, 1));
  pbProceso->setValue(0);
}

void TFKESTRAVA::ProgressPosition(int position) { pbProceso->setValue(position); }

void TFKESTRAVA::ProgressText(const String& text) { sbProcesoPanel1->setText(Q(text)); }

void TFKESTRAVA::ProcessMessages() { QCoreApplication::processEvents(); }
