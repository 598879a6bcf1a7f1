#pragma once
// The report's page: paper, orientation, columns, and lengths in report units.
// "Page.Values" holds, in tenths of a millimetre: TopMargin, Length,
// BottomMargin, Width, LeftMargin, RightMargin, ColumnSpace.
//
// For a paper other than Custom the page keeps the paper's own size (turned
// by the orientation); an explicit Width or Length is kept only for Custom.

#include "platform/report/TQRUnitBase.h"

enum TQRPaperSize {
  Default,
  Letter,
  LetterSmall,
  Tabloid,
  Ledger,
  Legal,
  Statement,
  Executive,
  A3,
  A4,
  A4Small,
  A5,
  B4,
  B5,
  Folio,
  Quarto,
  qr10X14,
  qr11X17,
  Note,
  Env9,
  Env10,
  Env11,
  Env12,
  Env14,
  CSheet,
  DSheet,
  ESheet,
  Custom
};
enum TPrinterOrientation { poPortrait, poLandscape };

// Width and length in millimetres of a paper in portrait; 0 for Default and Custom.
void QRPaperSizeMm(TQRPaperSize paper, double& width, double& length);

class TQRPage : public TQRUnitBase {
 public:
  enum Index {
    TopMarginIndex,
    LengthIndex,
    BottomMarginIndex,
    WidthIndex,
    LeftMarginIndex,
    RightMarginIndex,
    ColumnSpaceIndex
  };

  // changed runs after any length, the paper or the orientation changed.
  explicit TQRPage(std::function<TQRUnit()> unitsOf, std::function<void()> changed = {});
  const char* ClassName() const override { return "TQRPage"; }

  TQRPaperSize PaperSize() const { return paperSize_; }
  void SetPaperSize(TQRPaperSize paper);
  TPrinterOrientation Orientation() const { return orientation_; }
  void SetOrientation(TPrinterOrientation orientation);
  int Columns() const { return columns_; }
  void SetColumns(int columns) { columns_ = columns < 1 ? 1 : columns; }

  double TopMargin() const { return Get(TopMarginIndex); }
  double BottomMargin() const { return Get(BottomMarginIndex); }
  double LeftMargin() const { return Get(LeftMarginIndex); }
  double RightMargin() const { return Get(RightMarginIndex); }
  double ColumnSpace() const { return Get(ColumnSpaceIndex); }
  double Width() const { return Get(WidthIndex); }
  double Length() const { return Get(LengthIndex); }
  void SetTopMargin(double v) { Set(TopMarginIndex, v); }
  void SetBottomMargin(double v) { Set(BottomMarginIndex, v); }
  void SetLeftMargin(double v) { Set(LeftMarginIndex, v); }
  void SetRightMargin(double v) { Set(RightMarginIndex, v); }
  void SetColumnSpace(double v) { Set(ColumnSpaceIndex, v); }
  // Kept only for the Custom paper (see above).
  void SetWidth(double v);
  void SetLength(double v);

  // Millimetres, whatever the units.
  double WidthMm() const { return GetNative(WidthIndex) / 10.0; }
  double LengthMm() const { return GetNative(LengthIndex) / 10.0; }
  double TopMarginMm() const { return GetNative(TopMarginIndex) / 10.0; }
  double BottomMarginMm() const { return GetNative(BottomMarginIndex) / 10.0; }
  double LeftMarginMm() const { return GetNative(LeftMarginIndex) / 10.0; }
  double RightMarginMm() const { return GetNative(RightMarginIndex) / 10.0; }
  double ColumnSpaceMm() const { return GetNative(ColumnSpaceIndex) / 10.0; }

 protected:
  void Changed() override {
    if (changed_) changed_();
  }

 private:
  void ApplyPaper();
  std::function<void()> changed_;
  TQRPaperSize paperSize_ = A4;
  TPrinterOrientation orientation_ = poPortrait;
  int columns_ = 1;
};
