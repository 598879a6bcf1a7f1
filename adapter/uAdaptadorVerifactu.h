#pragma once
// The work of Ostrevan without its window: the command line, the format list,
// the log file, the batch run and the adaptation of one invoice format to the
// VeriFactu rules. The main window TFKESTRAVA owns one and shows what it
// reports through TAdaptadorVista.

#include <memory>
#include <vector>

#include "adapter/Ucrxinterface.h"
#include "adapter/uAdaptadorVista.h"
#include "platform/classes/TStringList.h"
#include "platform/rtl/UnicodeString.h"

class TAdaptadorVerifactu {
 public:
  // `params` are the program's parameters without the program name. With
  // exactly two (base folder, format list file) the list file is loaded,
  // which raises the loading error when the file is missing or unreadable,
  // and only then the log folder is made and the log file opened. Any other
  // count logs "Número de parámetros incorrecto" and nothing else.
  // `view` may be null; it is not owned.
  TAdaptadorVerifactu(const std::vector<String>& params, TAdaptadorVista* view);
  ~TAdaptadorVerifactu();
  TAdaptadorVerifactu(const TAdaptadorVerifactu&) = delete;
  TAdaptadorVerifactu& operator=(const TAdaptadorVerifactu&) = delete;

  // Makes sure a log file is held open, re-creating it when it has gone.
  void OpenLogFile();
  // One log line: to the file (ANSI, at most 498 bytes, CR LF, written
  // through) and, whole, to the view. Never fails for a file problem; the
  // first line of a run that cannot reach the file is followed, on the view
  // only, by a line that says so and why.
  void WriteLog(const String& text);

  // The batch over every line of the format list. Runs at most once.
  void ProcessFormats();

  // One line of the format list; true when the report was modified.
  // Never lets a failure escape.
  bool AdaptFormat(const String& line);

  // The searches AdaptFormat uses; null when nothing matches.
  IDatabaseTablePtr FindInvoiceTable(const String& kind);
  IDatabaseTablePtr FindTable(const String& name);
  IDatabaseFieldDefinitionPtr FindTableField(const IDatabaseTablePtr& table, const String& fieldName);

  // The VeriFactu blocks, each built into a section just added.
  void AddQrBlock(const ISectionPtr& section);
  void AddCorrectiveInvoiceBlock(const ISectionPtr& section, const String& kind);
  static void SetReportObjectFont(const IFontPtr& font, const String& name, int size);

  // The kind of a list line (before its first ";") and its report path
  // (after it); nothing is trimmed.
  static String LineKind(const String& line);
  static String LinePath(const String& line);
  // The field name of a field definition named {TABLE.FIELD}.
  static String BareFieldName(const String& definitionName);

  bool HasFormatList() const { return FFormatList != nullptr; }
  bool BatchStarted() const { return batchStarted_; }
  bool BatchRunning() const { return batchRunning_; }
  const String& ListFileName() const { return FListFileName; }
  const String& LogFileName() const { return FLogFileName; }
  TStringList* FormatList() const { return FFormatList.get(); }
  TCRXInterface* Crx() const { return FCrx.get(); }

  // Deletes the format list file (when the window closes); failures ignored.
  void DeleteListFile();

 private:
  void CloseLogFile();
  // The steps of AdaptFormat after its searches. `modified` is set as soon
  // as the QR section is filled, so that it holds also when a later step fails.
  void LinkAndPlace(const String& kind, const IDatabaseTablePtr& invoiceTable, bool& modified);
  void PageHeaderRule(const IAreasPtr& areas, std::int32_t areaCount, const String& invoiceName, bool& modified);
  void GroupFooterRule(const IAreasPtr& areas);
  void ReportHeaderRule(const IAreasPtr& areas, const String& kind, const String& invoiceName, bool& modified);
  void View(void (TAdaptadorVista::*call)()) {
    if (view_) (view_->*call)();
  }

  std::unique_ptr<TStringList> FFormatList;
  String FListFileName;
  String FLogFileName;
  // The log file: -1 with logHeld_ true is a failed open that counts as held
  // until no file exists at the path any more.
  int FLogHandle = -1;
  bool logHeld_ = false;
  // Why the log folder or the log file could not be had (an errno), and
  // whether the view has been told that the log is not being written.
  int logFolderError_ = 0;
  int logOpenError_ = 0;
  bool logFailureShown_ = false;
  std::unique_ptr<TCRXInterface> FCrx;
  TAdaptadorVista* view_ = nullptr;
  bool batchStarted_ = false;
  bool batchRunning_ = false;
};
