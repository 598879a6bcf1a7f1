#pragma once
// The report runner: one run of a report from start to end. The report's
// filter decides first whether the run goes on, then the caller's before
// event may cancel it; the controls on the report's form are completed (amount
// masks, the report's data set for unbound data texts, closed SQL queries
// opened), the after event runs, and the report goes to the preview window or
// to the printer.

#include <functional>
#include <memory>

#include "platform/classes/TPersistent.h"

class TComponent;
class TDBFiltro;
class TQuickRep;
class TStringList;

class TInforme;
using TInformeEvent = std::function<void(TInforme* sender)>;

// One run: the report, its filter, the go-on flag and the two events. The
// report and the filter belong to their form; the run only refers to them.
class TInforme : public TPersistent {
 public:
  TInforme(TQuickRep* report, TDBFiltro* filter);
  ~TInforme() override;
  const char* ClassName() const override { return "TInforme"; }

  TQuickRep* FReport = nullptr;
  TDBFiltro* FFilter = nullptr;
  // Set just before FOnBeforeRun; the handler clears it to cancel the run.
  bool FContinue = false;
  TInformeEvent FOnBeforeRun;
  TInformeEvent FOnAfterRun;
};

// The runner a caller keeps for its whole life.
class TInformes {
 public:
  // Masks given to amount controls (Tag 1) that have none.
  static constexpr const char16_t* kExprAmountMask = u",0.00 €;-,0.00 €";
  static constexpr const char16_t* kDBTextAmountMask = u"#,##0.00 €;-#,##0.00 €;0.00 €";
  static constexpr const char16_t* kPreviewCaption = u"Vastora - Informe : ";

  TInformes();
  ~TInformes();
  TInformes(const TInformes&) = delete;
  TInformes& operator=(const TInformes&) = delete;

  // Runs `run`; a null run does nothing.
  void Execute(TInforme* run);

  // The report's OnPreview: `sender` is the engine's printer object of the
  // preview, handed to the window of the current preview run, which is then shown.
  void ShowPreviewForm(TComponent* sender);

  // Reports by category: each item's object is a string list whose objects
  // are runs; the catalogue frees those runs.
  TStringList& Categories() { return *FCategories; }

  // True: runs end in the preview window; false: they print.
  bool FPreview = false;
  // True: a print run shows the printer dialog first.
  bool FPrinterSetup = false;

 private:
  void RunReport(TInforme* run);
  void AdjustReportForm(TQuickRep& report);
  void PreviewRun(TQuickRep& report);
  void PrintRun(TQuickRep& report);

  std::unique_ptr<TStringList> FCategories;
};
