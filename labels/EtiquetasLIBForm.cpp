// The label window's form: its controls, data components and actions, as
// its form file has them. Kept apart from the window's logic, which includes
// the streamed-form declarations.

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

#include "labels/EtiquetasLIB.h"
#include "platform/classes/TStrings.h"
#include "platform/data/TDatabaseCredentials.h"
#include "platform/data/TIBDatabase.h"
#include "platform/data/TIBQuery.h"
#include "platform/data/TIBTransaction.h"
#include "platform/data/TJvMemoryData.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TAction.h"
#include "platform/ui/TActionList.h"
#include "platform/ui/TCustomEdit.h"
#include "platform/ui/TDialogPanels.h"
#include "platform/ui/TQRPreview.h"
#include "platform/ui/TdxButton.h"

namespace {

// Fixed client size of the window; the panel geometry below is derived from it, so changing it
// moves and resizes both panels.
constexpr int kClientWidth = 579;
constexpr int kClientHeight = 318;
// Taken from the shared dialog header so both panels start right below the header that BuildHeader
// builds.
constexpr int kHeaderHeight = TDialogPanels::kHeaderHeight;
// The right-hand button strip: 579 - 130 leaves 449 pixels for the list panel and puts the strip
// at x = 449.
constexpr int kButtonPanelWidth = 130;
// The blue of the title, the heading and the check box.
const QColor kTitleBlue = TDialogPanels::TitleColor();

// Source literals are UTF-8 (accented captions such as "Artículos"), so every caption and hint
// goes through this conversion.
QString Q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Sets both WindowText and Text so the blue shows on a label and on a check box, whichever role
// the style paints the text with.
void SetBlueBold(QWidget* widget) {
  QFont font = widget->font();
  font.setBold(true);
  widget->setFont(font);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, kTitleBlue);
  palette.setColor(QPalette::Text, kTitleBlue);
  widget->setPalette(palette);
}

}  // namespace

// Must run before BuildActions, which dereferences the button pointers created here; the data
// components are created with ComponentRoot() as owner, not the window.
void TFEtiquetasLIB::BuildForm() {
  // The window carries the same object name as the component root that format files refer to.
  setObjectName(QStringLiteral("FEtiquetasLIB"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
  // Fixed size: the geometry below is computed once from these constants, so nothing relayouts on
  // resize.
  setFixedSize(kClientWidth, kClientHeight);

  // Data components, reachable from format files as FEtiquetasLIB.<name>.
  IBDatabase1 = new TIBDatabase(ComponentRoot());
  IBDatabase1->SetName(u"IBDatabase1");
  // No login dialog: user and password come only from the stored connection settings applied
  // below.
  IBDatabase1->SetLoginPrompt(false);
  IBDatabase1->SetServerType(u"IBServer");
  // User and password are settings of the library, never part of it.
  TDatabaseCredentials::Load().ApplyTo(*IBDatabase1);
  IBTransaction1 = new TIBTransaction(ComponentRoot());
  IBTransaction1->SetName(u"IBTransaction1");
  IBTransaction1->SetDefaultDatabase(IBDatabase1);
  // read_committed, rec_version and nowait: the transaction sees committed rows and reports a lock
  // conflict at once instead of waiting.
  for (const char16_t* p : {u"read_committed", u"rec_version", u"nowait"}) IBTransaction1->Params()->Add(p);
  // Database and transaction point at each other, so statements on IBQuery1 run in IBTransaction1.
  IBDatabase1->SetDefaultTransaction(IBTransaction1);
  IBQuery1 = new TIBQuery(ComponentRoot());
  IBQuery1->SetName(u"IBQuery1");
  IBQuery1->SetDatabase(IBDatabase1);
  IBQuery1->SetTransaction(IBTransaction1);
  // The label data set that the fills write into and that format files reach as
  // FEtiquetasLIB.Memdata.
  Memdata = new TJvMemoryData(ComponentRoot());
  Memdata->SetName(u"Memdata");

  // Header.
  const TDialogPanels::THeader header =
      TDialogPanels::BuildHeader(this, "pnCabecera", "imCabecera", "lbTitulo", Q("Etiquetas de Artículos"),
                                 style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
  pnCabecera = header.Panel;
  imCabecera = header.Image;
  lbTitulo = header.Title;

  // Buttons on the right, bound to their actions once these exist.
  pnBotones = new QWidget(this);
  pnBotones->setObjectName(QStringLiteral("pnBotones"));
  pnBotones->setGeometry(kClientWidth - kButtonPanelWidth, kHeaderHeight, kButtonPanelWidth,
                         kClientHeight - kHeaderHeight);
  const char* const names[] = {"btModificar",     "btNuevo",    "btImportar", "btEliminar",
                               "btPrevisualizar", "btImprimir", "btCerrar"};
  TdxButton** const buttons[] = {&btModificar,     &btNuevo,    &btImportar, &btEliminar,
                                 &btPrevisualizar, &btImprimir, &btCerrar};
  for (int i = 0; i < 7; ++i) {
    auto* button = new TdxButton(pnBotones);
    button->setObjectName(QString::fromLatin1(names[i]));
    // The first six buttons stack from the top at a 32-pixel pitch (tops 8, 40, 72, 104, 136,
    // 168); the seventh, btCerrar, sits 8 pixels above the strip's bottom edge.
    const int top = i < 6 ? 8 + i * 32 : pnBotones->height() - 8 - 27;
    // Each button is 10 pixels in from both sides of the strip: 130 - 20 = 110 wide, 27 high.
    button->setGeometry(10, top, kButtonPanelWidth - 20, 27);
    *buttons[i] = button;
  }

  // The list of formats on the left.
  pnFormatos = new QWidget(this);
  pnFormatos->setObjectName(QStringLiteral("pnFormatos"));
  pnFormatos->setGeometry(0, kHeaderHeight, kClientWidth - kButtonPanelWidth, kClientHeight - kHeaderHeight);
  lbFormatos = new QLabel(Q("Formatos disponibles:"), pnFormatos);
  lbFormatos->setObjectName(QStringLiteral("lbFormatos"));
  SetBlueBold(lbFormatos);
  lbFormatos->setGeometry(8, 6, 300, 16);
  LVEtiquetas = new QTreeWidget(pnFormatos);
  LVEtiquetas->setObjectName(QStringLiteral("LVEtiquetas"));
  // List width 449 - 12 = 437; 24 pixels are left above it for the heading and 30 below it for the
  // check box placed at height - 26.
  LVEtiquetas->setGeometry(8, 24, pnFormatos->width() - 12, pnFormatos->height() - 24 - 30);
  LVEtiquetas->setRootIsDecorated(false);
  LVEtiquetas->setItemsExpandable(false);
  LVEtiquetas->setUniformRowHeights(true);
  LVEtiquetas->setSelectionMode(QAbstractItemView::SingleSelection);
  LVEtiquetas->setSelectionBehavior(QAbstractItemView::SelectRows);
  LVEtiquetas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LVEtiquetas->setAllColumnsShowFocus(true);
  LVEtiquetas->setColumnCount(5);
  LVEtiquetas->setHeaderLabels({Q("Nombre"), Q("Col x Fil"), Q("Ancho"), Q("Alto"), Q("Página")});
  // Column widths add up to 395, which fits inside the 437-pixel list.
  const int widths[] = {100, 55, 60, 60, 120};
  for (int i = 0; i < 5; ++i) LVEtiquetas->setColumnWidth(i, widths[i]);
  // The selection stays visible when the list loses the focus.
  QPalette listPalette = LVEtiquetas->palette();
  // Copies the active highlight colours into the inactive group; without this the selected row
  // would fade when the focus moves to a button.
  listPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                       listPalette.color(QPalette::Active, QPalette::Highlight));
  listPalette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                       listPalette.color(QPalette::Active, QPalette::HighlightedText));
  LVEtiquetas->setPalette(listPalette);
  // Any change of the selection, by mouse, keyboard or code, goes through SelectionChanged.
  connect(LVEtiquetas->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { SelectionChanged(); });
  connect(LVEtiquetas, &QTreeWidget::itemDoubleClicked, this, [this] { ListDoubleClicked(); });
  cbPredeterminado = new QCheckBox(Q("Predeterminado"), pnFormatos);
  cbPredeterminado->setObjectName(QStringLiteral("cbPredeterminado"));
  SetBlueBold(cbPredeterminado);
  cbPredeterminado->setGeometry(8, pnFormatos->height() - 26, 200, 20);
  // toggled also fires when code changes the check state, so cbPredeterminadoClick runs then too,
  // and an error it raises is shown rather than propagated.
  connect(cbPredeterminado, &QCheckBox::toggled, this,
          [this] { RunGuarded([this] { cbPredeterminadoClick(); }); });

  // The list panel comes first in the tab order, the button strip second.
  SetTabOrder(pnFormatos, 0);
  SetTabOrder(pnBotones, 1);

  // Centred on the application's main window, else on the screen.
  QWidget* main = nullptr;
  // Keeps the first visible, non-modal top-level widget other than this window; later matches do
  // not replace it.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != this && top->isVisible() && !top->isModal()) main = main ? main : top;
  // Without such a widget the window centres on the primary screen's available area, or on a
  // window-sized rectangle when no screen is reported.
  const QRect area = main
                         ? main->frameGeometry()
                         : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, kClientWidth, kClientHeight));
  // rect() is in local coordinates, so subtracting its centre (289, 158 for 579 by 318) puts the
  // window's centre on the area's centre.
  move(area.center() - rect().center());

  // Short cuts reach the actions from every control of the window.
  qApp->installEventFilter(this);
  // The print run's printer dialog is asked through the application services.
  InstallReportPrinterDialog();
}

// Depends on BuildForm having created the seven buttons, which are bound to their actions at the
// end.
void TFEtiquetasLIB::BuildActions() {
  // The action list is owned by the window itself, unlike the data components, which belong to the
  // component root.
  ActionList1 = new TActionList(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  struct Spec {
    TAction** action;
    const char16_t* name;
    const char* caption;
    const char* hint;
    TShortCut shortCut;
    int image;
  };
  // Each entry gives the name, caption, hint, short cut and image index; the entries are created
  // in this order, which RunShortCut follows when it looks for a matching short cut.
  const Spec specs[] = {
      {&acCerrar, u"acCerrar", "Cerrar", "Cerrar...", ShortCut(VK_F1 + 3, {ssCtrl}), 6},
      {&acEtiquetaEliminar, u"acEtiquetaEliminar", "&Eliminar",
       "Eliminar formato de etiqueta seleccionado...", ShortCut(VK_DELETE), 3},
      {&acEtiquetaNuevo, u"acEtiquetaNuevo", "&Nueva", "Crear nuevo formato de etiqueta...",
       ShortCut('N', {ssCtrl}), 1},
      {&acEtiquetaImprimir, u"acEtiquetaImprimir", "&Imprimir",
       "Imprimir etiquetas usando el formato seleccionado...", ShortCut('I', {ssCtrl}), 5},
      {&acEtiquetaPrevisualizar, u"acEtiquetaPrevisualizar", "&Vista Previa",
       "Previsualizar etiquetas usando el formato seleccionado...", ShortCut('V', {ssCtrl}), 4},
      {&acEtiquetaModificar, u"acEtiquetaModificar", "&Modificar",
       "Modificar el formato de etiquetas seleccionado...", ShortCut('M', {ssCtrl}), 0},
      {&acEtiquetaImportar, u"acEtiquetaImportar", "I&mportar", "Importar formato de etiqueta...",
       ShortCut('M', {ssCtrl}), 2},
  };
  for (const Spec& s : specs) {
    auto* action = new TAction(ActionList1);
    action->SetName(s.name);
    action->SetCaption(FromQString(Q(s.caption)));
    action->SetHint(FromQString(Q(s.hint)));
    action->SetShortCut(s.shortCut);
    action->SetImageIndex(s.image);
    *s.action = action;
  }
  // Each action forwards to its published handler with itself as sender.
  acCerrar->OnExecute = [this](TAction* a) { acCerrarExecute(a); };
  acEtiquetaEliminar->OnExecute = [this](TAction* a) { acEtiquetaEliminarExecute(a); };
  acEtiquetaNuevo->OnExecute = [this](TAction* a) { acEtiquetaNuevoExecute(a); };
  acEtiquetaImprimir->OnExecute = [this](TAction* a) { acEtiquetaImprimirExecute(a); };
  acEtiquetaPrevisualizar->OnExecute = [this](TAction* a) { acEtiquetaPrevisualizarExecute(a); };
  acEtiquetaModificar->OnExecute = [this](TAction* a) { acEtiquetaModificarExecute(a); };
  acEtiquetaImportar->OnExecute = [this](TAction* a) { acEtiquetaImportarExecute(a); };
  // These four share one OnUpdate handler, acEtiquetaEliminarUpdate, which receives each action as
  // sender and sets its state.
  for (TAction* a : {acEtiquetaEliminar, acEtiquetaImprimir, acEtiquetaPrevisualizar, acEtiquetaModificar})
    a->OnUpdate = [this](TAction* sender) { acEtiquetaEliminarUpdate(sender); };
  // While a run holds the label report form, nothing else may touch it (see RunInProgress).
  for (TAction* a : {acCerrar, acEtiquetaNuevo, acEtiquetaImportar})
    a->OnUpdate = [this](TAction* sender) { sender->SetEnabled(!FRunInProgress); };

  // Each button is bound to its action, so it presents that action and is enabled along with it.
  btModificar->SetAction(acEtiquetaModificar);
  btNuevo->SetAction(acEtiquetaNuevo);
  btImportar->SetAction(acEtiquetaImportar);
  btEliminar->SetAction(acEtiquetaEliminar);
  btPrevisualizar->SetAction(acEtiquetaPrevisualizar);
  btImprimir->SetAction(acEtiquetaImprimir);
  btCerrar->SetAction(acCerrar);
}
