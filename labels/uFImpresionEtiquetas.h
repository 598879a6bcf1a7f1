#pragma once
// The label report form: it holds the label format being worked on (the
// report "QuickRep", its detail band and the controls on it), reads and
// writes it as a format file (a text form file whose root is this form), and
// adjusts the controls' texts while the report prints (bar codes, amounts,
// the free texts of the blank labels that lead a run from a start cell).
//
// The form is never shown. Its design-time content comes from its form file,
// built into the library. It holds at most one report job (TInforme): made
// when a format is loaded or a new report is built, released after every
// save and every read of a page record, and whenever it would be replaced or
// its report goes.
//
// Tags of the controls of a label report:
//    2  data field or expression: bar code (BarcodeOnPrint)
//    1, 3  data field or expression: amount (AmountOnPrint)
//    any text label: free text (BlankLabelOnPrint)
// A form Tag of 1 marks a format made by hand.

#include <memory>
#include <unordered_map>

#include "platform/classes/TStreamedForm.h"
#include "platform/rtl/AnsiString.h"

template <typename T>
class TClassBuilder;
class TDataSet;
class TDBFiltro;
class TInforme;
class TPrinter;
class TQRBand;
class TQRCustomBand;
class TQRDBText;
class TQuickRep;

class TFImpresionEtiquetas : public TStreamedForm {
 public:
  // Builds the form from its form file, then start cell 1, 1, no blank
  // records and Tag 0. FormCreate (the file's OnCreate) makes the filter.
  explicit TFImpresionEtiquetas(TComponent* owner);
  ~TFImpresionEtiquetas() override;
  const char* ClassName() const override { return "TFImpresionEtiquetas"; }

  // Published components: the report is found by its name, the detail band
  // by its type; each is null while the form holds none.
  TQuickRep* QuickRep = nullptr;
  TQRBand* DetailBand = nullptr;
  TQRDBText* QRDBText1 = nullptr;
  TQRDBText* QRDBText2 = nullptr;
  TQRDBText* QRDBText3 = nullptr;
  TQRDBText* QRDBText4 = nullptr;

  // Published handlers (a format file may name these four, and only these).
  void FormCreate(TComponent* sender);
  void FormDestroy(TComponent* sender);
  void QuickRepBeforePrint(TQuickRep* sender, bool& printReport);
  void DetailBandBeforePrint(TQRCustomBand* sender, bool& printBand);

  // Print hooks given to the controls by QuickRepBeforePrint; not published.
  void BarcodeOnPrint(TComponent* sender, UnicodeString& value);
  void AmountOnPrint(TComponent* sender, UnicodeString& value);
  void BlankLabelOnPrint(TComponent* sender, UnicodeString& value);

  // Tag 0, every component of the form destroyed (first of the list until
  // none is left), the report job released.
  void ClearFormat();
  void SetStartRow(int row) { FStartRow = row; }
  void SetStartColumn(int column) { FStartColumn = column; }
  // Writes the form to the labels folder under `fileName`, which must be a
  // bare file name. The whole text is made first and the file then replaced
  // in one step, so a failed save keeps the old file. EFCreateError when the
  // file cannot be written (or the name is not a bare file name); false when
  // the form cannot be streamed. Releases the report job.
  bool SaveFormat(const AnsiString& fileName);
  // Reads a format file: a bare name from the labels folder, a name with a
  // folder part ('/', '\' or ':') as the path it is. A missing file reads
  // nothing and gives false; a file that cannot be opened raises EFOpenError
  // (the form is empty by then); a file that is no valid format gives false
  // and keeps what was read before the fault. Whatever report the form then
  // holds is bound: data set, the detail band's BeforePrint, a new report
  // job, the printer's index and copies (printer may be null).
  bool LoadFormat(const AnsiString& name, TPrinter* printer, TDataSet* dataSet);
  // True for a name that is one file of the labels folder: not empty, no
  // folder part, not "." or "..". What SaveFormat accepts.
  static bool IsFormatFileName(const AnsiString& name);

  // FBoundDataSet forgotten and the report job freed; the report keeps its data set.
  void ReleaseReportJob();

  // Binds `dataSet` as the label data set (FBoundDataSet) and makes it the report's.
  void BindDataSet(TDataSet* dataSet);
  // Replaces the report job by a new one on the current report.
  void NewReportJob();

  std::unique_ptr<TDBFiltro> FReportFilter;
  int FStartRow = 1;
  int FStartColumn = 1;
  int FBlankCount = 0;
  int FPrintedBands = 0;
  std::unique_ptr<TInforme> FReportJob;
  TDataSet* FBoundDataSet = nullptr;  // not owned

  // What AmountOnPrint formats with when a control brought no mask of its own.
  static constexpr const char16_t* kDefaultAmountMask = u"#,##0.00 \u20ac;-#,##0.00 \u20ac";
  static constexpr const char16_t* kAmountError = u"#error#";

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The published component fields, looked up again after a read.
  void FindPublishedComponents();
  // Takes the mask of an amount control so that only the hook formats it.
  void TakeAmountMask(TComponent* control, UnicodeString mask);

  // The mask each amount control had when the hooks first met it in the
  // loaded format (empty: the default mask). Kept until the control goes.
  std::unordered_map<const TComponent*, UnicodeString> FAmountMasks;
  bool destroying_ = false;
};

// The label report form of the open label window (created and freed by it).
extern TFImpresionEtiquetas* FImpresionEtiquetas;

// Describes the form class to the class registry (called when the library loads).
void RegisterLabelReportFormStreaming();

// The handlers that a format file may name, and only these, added to the
// description of a form class that has them: this form's, or a stand-in's
// (platform/classes/TClassInfo.h declares the builder).
template <typename F>
TClassBuilder<F>& LabelReportFormHandlers(TClassBuilder<F>& builder) {
  return builder
      .template Handler<void(TComponent*)>("FormCreate",
                                           [](F& f) { return [&f](TComponent* s) { f.FormCreate(s); }; })
      .template Handler<void(TComponent*)>("FormDestroy",
                                           [](F& f) { return [&f](TComponent* s) { f.FormDestroy(s); }; })
      .template Handler<void(TQuickRep*, bool&)>(
          "QuickRepBeforePrint",
          [](F& f) { return [&f](TQuickRep* r, bool& p) { f.QuickRepBeforePrint(r, p); }; })
      .template Handler<void(TQRCustomBand*, bool&)>("DetailBandBeforePrint", [](F& f) {
        return [&f](TQRCustomBand* b, bool& p) { f.DetailBandBeforePrint(b, p); };
      });
}
