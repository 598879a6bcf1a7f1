/*
 * Looks up paper sizes in millimetres and keeps the page's seven lengths in tenths of a
 * millimetre. Margins start at 100, that is 10 mm, and the width and length follow the paper;
 * changing the paper or orientation reapplies it and then calls the change callback.
 */
#include "platform/report/TQRPage.h"

void QRPaperSizeMm(TQRPaperSize paper, double& width, double& length) {
  struct Size {
    double w, l;
  };
  static const Size sizes[] = {{0, 0},           {215.9, 279.4},   {215.9, 279.4},  {279.4, 431.8},
                               {431.8, 279.4},   {215.9, 355.6},   {139.7, 215.9},  {184.15, 266.7},
                               {297, 420},       {210, 297},       {210, 297},      {148, 210},
                               {250, 353},       {182, 257},       {215.9, 330.2},  {215, 275},
                               {254, 355.6},     {279.4, 431.8},   {215.9, 279.4},  {98.425, 225.425},
                               {104.775, 241.3}, {114.3, 263.525}, {120.65, 279.4}, {127, 292.1},
                               {431.8, 558.8},   {558.8, 863.6},   {863.6, 1117.6}, {0, 0}};
  const auto i = static_cast<std::size_t>(paper);
  // A value beyond the table gives 0 by 0, as Default and Custom do, and ApplyPaper then leaves
  // the size alone.
  if (i >= sizeof sizes / sizeof sizes[0]) {
    width = length = 0;
    return;
  }
  width = sizes[i].w;
  length = sizes[i].l;
}

TQRPage::TQRPage(std::function<TQRUnit()> unitsOf, std::function<void()> changed)
    : TQRUnitBase(7, std::move(unitsOf)) {
  SetNative(TopMarginIndex, 100);
  SetNative(BottomMarginIndex, 100);
  SetNative(LeftMarginIndex, 100);
  SetNative(RightMarginIndex, 100);
  ApplyPaper();
  changed_ = std::move(changed);  // not for the defaults above
}

void TQRPage::ApplyPaper() {
  double w = 0, l = 0;
  QRPaperSizeMm(paperSize_, w, l);
  if (w <= 0 || l <= 0) return;  // Default and Custom keep their own size
  if (orientation_ == poLandscape) std::swap(w, l);
  // A4 in landscape: 210 by 297 swaps to width 2970 and length 2100 tenths.
  SetNative(WidthIndex, w * 10.0);
  SetNative(LengthIndex, l * 10.0);
}

void TQRPage::SetPaperSize(TQRPaperSize paper) {
  paperSize_ = paper;
  ApplyPaper();
  Changed();
}

void TQRPage::SetOrientation(TPrinterOrientation orientation) {
  // The same orientation again does nothing, not even a change call.
  if (orientation == orientation_) return;
  orientation_ = orientation;
  if (paperSize_ == Custom || paperSize_ == Default) {
    // A page of its own size turns too.
    const double w = GetNative(WidthIndex);
    SetNative(WidthIndex, GetNative(LengthIndex));
    SetNative(LengthIndex, w);
  } else {
    // A named paper is read again from the table and turned.
    ApplyPaper();
  }
  Changed();
}

void TQRPage::SetWidth(double v) {
  // For a named paper the call changes nothing.
  if (paperSize_ == Custom || paperSize_ == Default) Set(WidthIndex, v);
}

void TQRPage::SetLength(double v) {
  if (paperSize_ == Custom || paperSize_ == Default) Set(LengthIndex, v);
}
