#pragma once
// The page and label geometry of one label format, in millimetres: the page
// and its margins, the grid of labels (columns, rows), the pitch from one
// label to the next and the size of one label.
//
// How it maps onto the label report (report Units MM):
//   FFormatName          ReportTitle
//   FPageType            the page's PaperSize and Orientation (table below)
//   FPageHeight/Width    the page's Length / Width
//   FTopMargin           TopMargin and BottomMargin
//   FSideMargin          LeftMargin and RightMargin
//   FColumns             Columns
//   FHorizontalPitch - FLabelWidth   ColumnSpace
//   FLabelWidth/Height   the detail band's Size; the height also as the report's Hint
//   FRows, FVerticalPitch   not stored: derived again on reading
// Labels print as detail bands stacked without a gap, so the rows are the
// bands that the page's first column holds as QRLabelSheet counts it: down
// to the page's own bottom margin, which a file made elsewhere may hold
// unlike its top one (a record written back gives it the top one).
//
// Page types: 0 A4, 1 A4 landscape, 2 A5, 3 A5 landscape, 4 B5, 5 a size of
// its own (Custom paper).

#include <memory>

#include "platform/rtl/AnsiString.h"

class TDataSet;
class TFImpresionEtiquetas;
class TIniEtiquetas;
class TPrinter;
class TQuickRep;

class TPaginaEtiqueta {
 public:
  // The names of the page types, by index (the label window's page-size list).
  static const char* const kPageTypeNames[6];

  // Name empty, A4 portrait (210 x 297), margins 0, 3 columns, 8 rows,
  // pitches and label size 0, no report, modifiable.
  TPaginaEtiqueta();
  // Forgets the report; it never deletes it.
  ~TPaginaEtiqueta();
  TPaginaEtiqueta(const TPaginaEtiqueta&) = delete;
  TPaginaEtiqueta& operator=(const TPaginaEtiqueta&) = delete;

  // Every field of the source, the report reference and the modifiable flag included.
  void Assign(const TPaginaEtiqueta& source);

  // 0 to 4: the type and its page size (width, then height); 5: the type
  // only; anything else: type 0, 210 x 297.
  void SetPageType(int pageType);
  // Negative lengths are stored as 0.
  void SetPageHeight(double value);
  void SetPageWidth(double value);
  void SetTopMargin(double value);
  void SetSideMargin(double value);
  // Counts below 1 are stored as 1.
  void SetColumns(int value);
  void SetRows(int value);
  // Never below the label size at the moment of the call; no upper bound.
  void SetHorizontalPitch(double value);
  void SetVerticalPitch(double value);
  void SetLabelHeight(double value) { FLabelHeight = value; }
  void SetLabelWidth(double value) { FLabelWidth = value; }

  AnsiString FFormatName;
  int FPageType = 0;
  double FPageHeight = 297;
  double FPageWidth = 210;
  double FTopMargin = 0;
  double FSideMargin = 0;
  int FColumns = 3;
  int FRows = 8;
  double FHorizontalPitch = 0;
  double FVerticalPitch = 0;
  double FLabelHeight = 0;
  double FLabelWidth = 0;
  TQuickRep* FQuickRep = nullptr;  // not owned: the report of the label report form
  bool FModifiable = true;
};

// Loads the catalogue's format `formatName` into `form` (start cell 1, 1)
// and derives its geometry from the report's page and detail band; a
// catalogue value with a folder part names its file directly. A format that
// the catalogue lacks, whose file is missing or is no valid format gives the
// record as constructed. The form keeps the format read and holds no report
// job afterwards. EFOpenError when the file cannot be opened; EConvertError
// when the report's Hint is no number with either decimal separator.
std::unique_ptr<TPaginaEtiqueta> ReadPageRecord(const AnsiString& formatName, TIniEtiquetas& catalogue,
                                                TPrinter* printer, TDataSet* labelData,
                                                TFImpresionEtiquetas& form);
// The same from the file name that the catalogue gives for the format, for a
// caller that has read the catalogue already.
std::unique_ptr<TPaginaEtiqueta> ReadPageRecordFromFile(const UnicodeString& fileName, TPrinter* printer,
                                                        TDataSet* labelData, TFImpresionEtiquetas& form);

// Writes the record into the report the form holds; when the record has no
// report, or the form holds none, a new, empty report is built first (the
// form cleared, the data set bound, a report job made, the printer's index
// and copies copied) and becomes the record's. Saving is the caller's step.
void ApplyPageRecord(TFImpresionEtiquetas& form, TPaginaEtiqueta& record, TPrinter* printer,
                     TDataSet* labelData);
