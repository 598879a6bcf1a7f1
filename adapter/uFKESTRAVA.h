#pragma once
// The main window of Ostrevan: the list of formats, the on-screen log, the
// progress in the status bar and "Cerrar", the only way to close it. The
// work itself is done by TAdaptadorVerifactu, which the window owns and
// observes.

#include <QWidget>
#include <memory>
#include <vector>

#include "adapter/uAdaptadorVerifactu.h"
#include "adapter/uAdaptadorVista.h"

class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTreeWidget;

class TFKESTRAVA : public QWidget, public TAdaptadorVista {
 public:
  // `params`: the program's parameters without the program name. Raises the
  // loading error of the format list file, before anything is shown.
  TFKESTRAVA(QWidget* owner, const std::vector<String>& params);
  ~TFKESTRAVA() override;

  TAdaptadorVerifactu& Adaptador() { return *adaptador_; }

  // The window's work, done by its adapter.
  void OpenLogFile() { adaptador_->OpenLogFile(); }
  void WriteLog(const String& text) { adaptador_->WriteLog(text); }
  void ProcessFormats() { adaptador_->ProcessFormats(); }
  bool AdaptFormat(const String& line) { return adaptador_->AdaptFormat(line); }
  IDatabaseTablePtr FindInvoiceTable(const String& kind) { return adaptador_->FindInvoiceTable(kind); }
  IDatabaseTablePtr FindTable(const String& name) { return adaptador_->FindTable(name); }
  IDatabaseFieldDefinitionPtr FindTableField(const IDatabaseTablePtr& table, const String& fieldName) {
    return adaptador_->FindTableField(table, fieldName);
  }
  void AddQrBlock(const ISectionPtr& section) { adaptador_->AddQrBlock(section); }
  void AddCorrectiveInvoiceBlock(const ISectionPtr& section, const String& kind) {
    adaptador_->AddCorrectiveInvoiceBlock(section, kind);
  }
  static void SetReportObjectFont(const IFontPtr& font, const String& name, int size) {
    TAdaptadorVerifactu::SetReportObjectFont(font, name, size);
  }

  // Handlers.
  void FormActivate();
  void btnCloseClick();

  // Components.
  QFrame* pnTop = nullptr;
  QLabel* lbCaption = nullptr;
  QLabel* lbAdvertencia = nullptr;
  QWidget* pnMain = nullptr;
  QLabel* lbTextDirectorios = nullptr;
  QListWidget* lbFormatos = nullptr;
  QLabel* lbTextFicheros = nullptr;
  QTreeWidget* lvExceptions = nullptr;
  QPushButton* btnClose = nullptr;
  QStatusBar* sbProceso = nullptr;
  QProgressBar* pbProceso = nullptr;
  QLabel* sbProcesoPanel1 = nullptr;

  // TAdaptadorVista
  void LogAdded(const String& text) override;
  void LogCleared() override;
  void FormatsCleared() override;
  void FormatAdded(const String& entry) override;
  void FormatSelected(int index) override;
  void MainEnabled(bool enabled) override;
  void ProgressReset(int maximum) override;
  void ProgressPosition(int position) override;
  void ProgressText(const String& text) override;
  void ProcessMessages() override;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void BuildComponents();
  void FormClose();

  std::unique_ptr<TAdaptadorVerifactu> adaptador_;
  bool closing_ = false;
};

// The one main window of the program while it lives.
extern TFKESTRAVA* FKESTRAVA;
