#pragma once
// The preview window of a report run: the preview control with zoom and page
// navigation, a tool bar for printer setup, printing, saving or exporting the
// generated pages and opening a saved report, and a status bar with the
// generation state, the page position and the date. It is modeless and frees
// itself when it closes; its closing ends the report engine's preview call.

#include <QIcon>
#include <QMainWindow>
#include <array>
#include <memory>
#include <vector>

#include "platform/rtl/UnicodeString.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TApplicationServices.h"
#include "platform/ui/TBusyCursor.h"
#include "platform/ui/TCloseAction.h"

class QLabel;
class QStatusBar;
class QToolBar;
class QToolButton;
class TAction;
class TActionList;
class TQRPreview;
class TQuickRep;


class TFVistaPrevia : public QMainWindow {
 public:
  explicit TFVistaPrevia(QWidget* owner = nullptr);
  ~TFVistaPrevia() override;

  UnicodeString Caption() const;
  void SetCaption(const UnicodeString& caption);

  // The report shown (not owned); its printer dialog and Print serve the print actions.
  TQuickRep* FPreviewReport = nullptr;

  // Components of the form.
  TQRPreview* QRPreview1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QToolButton* ToolButton3 = nullptr;
  TActionList* ActionList1 = nullptr;
  TAction* aZoomPagina = nullptr;
  TAction* aZoom100 = nullptr;
  TAction* aZoomAncho = nullptr;
  TAction* aZoomIn = nullptr;
  TAction* aZoomOut = nullptr;
  TAction* aNavFirst = nullptr;
  TAction* aNavPrior = nullptr;
  TAction* aNavNext = nullptr;
  TAction* aNavLast = nullptr;
  TAction* aImpConf = nullptr;
  TAction* aImp = nullptr;
  TAction* aGuardar = nullptr;
  TAction* aAbrir = nullptr;
  TAction* aSalir = nullptr;
  // The settings the open and save dialogs are shown with; the chosen name stays in FileName.
  TFileDialogRequest OpenDialog1;
  TFileDialogRequest SaveDialog1;

  // The status bar's panels: 0 generation state, 1 page position, 2 date.
  static constexpr int kPanelCount = 3;
  UnicodeString PanelText(int panel) const;
  int PanelWidth(int panel) const;

  // The tool-bar pictures (32 by 32), by image index.
  static std::vector<QIcon> ToolBarImages();

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormResize();
  void QRPreview1PageAvailable(QObject* sender, int pageNumber);
  void aZoomPaginaExecute(QObject* sender);
  void aZoom100Execute(QObject* sender);
  void aZoomAnchoExecute(QObject* sender);
  void aZoomInExecute(QObject* sender);
  void aZoomOutExecute(QObject* sender);
  void aNavFirstExecute(QObject* sender);
  void aNavPriorExecute(QObject* sender);
  void aNavNextExecute(QObject* sender);
  void aNavLastExecute(QObject* sender);
  void aImpConfExecute(QObject* sender);
  void aImpExecute(QObject* sender);
  void aGuardarExecute(QObject* sender);
  void aAbrirExecute(QObject* sender);
  void aSalirExecute(QObject* sender);
  void FormKeyDown(QObject* sender, WORD& key, TShiftState shift);
  void ActionList1Update(QObject* sender);
  void FormCloseQuery(QObject* sender, bool& canClose);
  void FormClose(QObject* sender, TCloseAction& action);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  void BuildActions();
  void BuildToolBar();
  void ShowPageStatus();
  void SetZoomButtons(QToolButton* down);
  void Refresh();

  std::array<QLabel*, kPanelCount> panels_{};
  // The hourglass while the pages are being made.
  std::unique_ptr<TBusyCursor> busy_;
};

// The window of the latest preview run (written by the report runner, read
// by its OnPreview handler); cleared when that window goes.
extern TFVistaPrevia* FVistaPrevia;
