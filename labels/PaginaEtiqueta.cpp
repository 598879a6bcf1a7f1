#include "labels/PaginaEtiqueta.h"

#include "labels/TIniEtiquetas.h"
#include "labels/uFImpresionEtiquetas.h"
#include "platform/classes/TStringList.h"
#include "platform/report/QRLabelSheet.h"
#include "platform/report/TPrinter.h"
#include "platform/report/TQRBand.h"
#include "platform/report/TQuickRep.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/FormatSettings.h"

namespace {

struct PageTypeInfo {
  TQRPaperSize paper;
  TPrinterOrientation orientation;
  double width;
  double height;
};

// Types 0 to 4; type 5 is the Custom paper with the record's own size.
constexpr PageTypeInfo kPageTypes[5] = {
    {A4, poPortrait, 210, 297},  {A4, poLandscape, 297, 210}, {A5, poPortrait, 148, 210},
    {A5, poLandscape, 210, 148}, {B5, poPortrait, 182, 257},
};
constexpr int kCustomPageType = 5;

double NotNegative(double value) {
  return value < 0 ? 0 : value;
}

// The label height that a report's Hint holds. It is written with the
// locale's decimal separator; a format written under another locale (another
// login, another machine) holds the other one, and still reads.
double HintHeight(const UnicodeString& hint) {
  double height = 0;
  if (TryStrToFloat(hint, height)) return height;
  TFormatSettings other = FormatSettings();
  other.DecimalSeparator = other.DecimalSeparator == u',' ? u'.' : u',';
  return StrToFloat(hint, other);  // EConvertError names the text
}

// Releases the form's report job on every way out of a read.
struct ReleaseJobOnExit {
  TFImpresionEtiquetas& form;
  ~ReleaseJobOnExit() { form.ReleaseReportJob(); }
};

}  // namespace

const char* const TPaginaEtiqueta::kPageTypeNames[6] = {"A4 (210 x 297 mm)", "A4 Horizontal (29,7 x 21 cm)",
                                                        "A5 (148 x 210 mm)", "A5 Horizontal (210 x 148 mm)",
                                                        "B5 (182 x 257 mm)", "A Medida"};

TPaginaEtiqueta::TPaginaEtiqueta() {
  SetPageType(0);
}

TPaginaEtiqueta::~TPaginaEtiqueta() {
  FQuickRep = nullptr;
}

void TPaginaEtiqueta::Assign(const TPaginaEtiqueta& source) {
  FFormatName = source.FFormatName;
  FPageType = source.FPageType;
  FPageHeight = source.FPageHeight;
  FPageWidth = source.FPageWidth;
  FTopMargin = source.FTopMargin;
  FSideMargin = source.FSideMargin;
  FColumns = source.FColumns;
  FRows = source.FRows;
  FHorizontalPitch = source.FHorizontalPitch;
  FVerticalPitch = source.FVerticalPitch;
  FLabelHeight = source.FLabelHeight;
  FLabelWidth = source.FLabelWidth;
  FQuickRep = source.FQuickRep;
  FModifiable = source.FModifiable;
}

void TPaginaEtiqueta::SetPageType(int pageType) {
  if (pageType == kCustomPageType) {
    FPageType = pageType;
    return;
  }
  if (pageType < 0 || pageType > kCustomPageType) pageType = 0;
  FPageType = pageType;
  SetPageWidth(kPageTypes[pageType].width);
  SetPageHeight(kPageTypes[pageType].height);
}

void TPaginaEtiqueta::SetPageHeight(double value) {
  FPageHeight = NotNegative(value);
}

void TPaginaEtiqueta::SetPageWidth(double value) {
  FPageWidth = NotNegative(value);
}

void TPaginaEtiqueta::SetTopMargin(double value) {
  FTopMargin = NotNegative(value);
}

void TPaginaEtiqueta::SetSideMargin(double value) {
  FSideMargin = NotNegative(value);
}

void TPaginaEtiqueta::SetColumns(int value) {
  FColumns = value < 1 ? 1 : value;
}

void TPaginaEtiqueta::SetRows(int value) {
  FRows = value < 1 ? 1 : value;
}

void TPaginaEtiqueta::SetHorizontalPitch(double value) {
  FHorizontalPitch = value < FLabelWidth ? FLabelWidth : value;
}

void TPaginaEtiqueta::SetVerticalPitch(double value) {
  FVerticalPitch = value < FLabelHeight ? FLabelHeight : value;
}

std::unique_ptr<TPaginaEtiqueta> ReadPageRecord(const AnsiString& formatName, TIniEtiquetas& catalogue,
                                                TPrinter* printer, TDataSet* labelData,
                                                TFImpresionEtiquetas& form) {
  return ReadPageRecordFromFile(catalogue.Formats()->Values(formatName), printer, labelData, form);
}

std::unique_ptr<TPaginaEtiqueta> ReadPageRecordFromFile(const UnicodeString& fileName, TPrinter* printer,
                                                        TDataSet* labelData, TFImpresionEtiquetas& form) {
  auto record = std::make_unique<TPaginaEtiqueta>();
  form.SetStartRow(1);
  form.SetStartColumn(1);
  // A read leaves no report job behind, whatever its outcome.
  ReleaseJobOnExit release{form};
  if (!form.LoadFormat(AnsiString::FromUnicode(fileName), printer, labelData)) return record;
  TQuickRep* report = form.QuickRep;
  if (report == nullptr) return record;  // a file without a report named QuickRep

  record->FFormatName = AnsiString::FromUnicode(report->ReportTitle());
  const TQRPage& page = report->Page();
  const TQRPaperSize paper = page.PaperSize();
  const TPrinterOrientation orientation = page.Orientation();
  if (paper == Custom) {
    record->SetPageType(5);
  } else {
    for (int type = 0; type < 5; ++type) {
      if (kPageTypes[type].paper == paper && kPageTypes[type].orientation == orientation) {
        record->SetPageType(type);
        break;
      }
    }
  }
  // Any other paper, and B5 in landscape, keep type 0 with the page's own sizes.
  record->SetPageHeight(page.Length());
  record->SetPageWidth(page.Width());
  record->SetTopMargin(page.TopMargin());
  record->SetSideMargin(page.LeftMargin());
  record->SetColumns(page.Columns());

  // The Hint is the copy of the label height that counts; an empty one is
  // filled from the detail band.
  if (report->Hint().empty()) {
    const TQRCustomBand* band = report->BandOfType(rbDetail);
    report->SetHint(FloatToStr(band ? band->Size().Height() : 0.0));
  }
  record->SetLabelHeight(HintHeight(report->Hint()));
  record->SetLabelWidth(
      (record->FPageWidth - 2 * record->FSideMargin - (record->FColumns - 1) * page.ColumnSpace()) /
      record->FColumns);
  // Rows as the page prints them: down to the page's own bottom margin, which
  // a format made by hand or elsewhere may hold unlike its top one. None that
  // fits is stored as one row.
  const Mm column = QRLabelSheet::FirstColumnLength(*report);
  record->SetRows(QRLabelSheet::RowsThatFit(column, Mm(record->FLabelHeight)));
  record->SetHorizontalPitch(page.ColumnSpace() + record->FLabelWidth);
  record->SetVerticalPitch(column.Value / record->FRows);
  record->FQuickRep = report;
  record->FModifiable = form.Tag() != 1;
  return record;
}

void ApplyPageRecord(TFImpresionEtiquetas& form, TPaginaEtiqueta& record, TPrinter* printer,
                     TDataSet* labelData) {
  if (record.FQuickRep == nullptr || form.QuickRep == nullptr) {
    form.ClearFormat();
    auto* report = new TQuickRep(&form);
    report->SetName(u"QuickRep");
    report->SetParent(&form);
    form.QuickRep = report;
    form.BindDataSet(labelData);
    report->SetUnits(MM);
    report->Bands().SetHasDetail(true);
    auto* band = dynamic_cast<TQRBand*>(report->BandOfType(rbDetail));
    if (band) band->SetName(u"DetailBand");
    form.DetailBand = band;
    form.NewReportJob();
    if (printer) {
      report->PrinterSettings().SetPrinterIndex(printer->PrinterIndex());
      report->PrinterSettings().SetCopies(printer->Copies());
    }
    record.FQuickRep = report;
  }
  TQuickRep& report = *form.QuickRep;
  report.SetReportTitle(record.FFormatName.ToUnicode());
  TQRPage& page = report.Page();
  if (record.FPageType >= 0 && record.FPageType < kCustomPageType) {
    page.SetPaperSize(kPageTypes[record.FPageType].paper);
    page.SetOrientation(kPageTypes[record.FPageType].orientation);
  } else if (record.FPageType == kCustomPageType) {
    page.SetPaperSize(Custom);
  }
  page.SetWidth(record.FPageWidth);
  page.SetLength(record.FPageHeight);
  page.SetTopMargin(record.FTopMargin);
  page.SetLeftMargin(record.FSideMargin);
  page.SetRightMargin(record.FSideMargin);
  page.SetBottomMargin(record.FTopMargin);
  page.SetColumns(record.FColumns);
  page.SetColumnSpace(record.FHorizontalPitch - record.FLabelWidth);
  if (TQRCustomBand* band = report.BandOfType(rbDetail)) {
    band->Size().SetWidth(record.FLabelWidth);
    band->Size().SetHeight(record.FLabelHeight);
  }
  report.SetHint(FloatToStr(record.FLabelHeight));
  // Named, so that the format file keeps it and every load restores it.
  report.BeforePrint.Set([&form](TQuickRep* r, bool& p) { form.QuickRepBeforePrint(r, p); },
                         "QuickRepBeforePrint");
}
