#pragma once
// How a sheet of labels is counted: the page record, the list of formats,
// the start-cell dialog, the print run and the report engine all ask here,
// so that they never disagree on how many rows a page holds.
//
// Lengths reach them through text (a report's Hint), tenths of a
// millimetre (the form files' values) and divisions (a label height fitted
// to a page), each of which may lose the last bits of a double: a row that
// fits to within kTolerance fits. The tolerance is far below what a printer
// can show, so no real overflow is ever counted as fitting.

#include "platform/report/QRUnits.h"

class TQuickRep;

class QRLabelSheet {
 public:
  static constexpr Mm kTolerance{1e-6};

  // Whether `item` fits in `length`.
  static bool Fits(Mm length, Mm item) { return item <= length + kTolerance; }

  // Whole labels of `labelHeight` down `length`: 0 when none fits or the
  // height is not above 0, never more than an int holds.
  static int RowsThatFit(Mm length, Mm labelHeight);

  // Where every column of the report's pages ends: the page length less the
  // bottom margin and the page footer.
  static Mm ColumnBottom(const TQuickRep& report);
  // The length that the first column of the first page gives the labels:
  // from the top margin, below the bands printed above it there (the page
  // header when the report prints it on the first page, the title, the
  // column header, each with its child bands), down to ColumnBottom. The
  // bottom margin is the page's own, which need not equal the top one.
  static Mm FirstColumnLength(const TQuickRep& report);
  // Rows of labels of `labelHeight` in that first column.
  static int RowsPerColumn(const TQuickRep& report, Mm labelHeight);
  // The same for the report's detail band, the label that the engine prints.
  static int DetailRowsPerColumn(const TQuickRep& report);
};
