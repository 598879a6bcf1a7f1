#pragma once
// Base of the controls printed on a band. Position and size are kept twice,
// as the form files hold them: pixels (Left, Top, Width, Height, at 96 pixels
// per inch and the report's zoom) and report units (Size); setting one
// updates the other. While a file is read both keep what it gave; when it
// gave only one, the other is made from it once the file is read.

#include <memory>

#include "platform/classes/TControl.h"
#include "platform/classes/TFont.h"
#include "platform/data/TField.h"  // TAlignment
#include "platform/report/TQRFrame.h"
#include "platform/report/TQRSize.h"

class TQuickRep;
class TQRCustomBand;

class TQRPrintable : public TControl {
 public:
  explicit TQRPrintable(TComponent* owner);
  ~TQRPrintable() override;
  const char* ClassName() const override { return "TQRPrintable"; }

  TQRFrame& Frame() { return frame_; }
  const TQRFrame& Frame() const { return frame_; }
  TQRSize& Size() { return size_; }
  const TQRSize& Size() const { return size_; }
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v) { parentFont_ = v; }
  // Point size, written by the form file after everything else. The size a
  // file writes is its height rounded, so a height that rounds to it is kept
  // (-6 pixels are 4.5 points, written as 5, which would give -7).
  int FontSize() const { return font_.Size(); }
  void SetFontSize(int points) {
    if (font_.Size() != points) font_.SetSize(points);
  }

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a) { alignment_ = a; }
  bool AlignToBand() const { return alignToBand_; }
  void SetAlignToBand(bool v) { alignToBand_ = v; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v) { autoSize_ = v; }
  bool AutoStretch() const { return autoStretch_; }
  void SetAutoStretch(bool v) { autoStretch_ = v; }
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v) { transparent_ = v; }

  // The band this control is on, and that band's report.
  TQRCustomBand* ParentBand() const;
  TQuickRep* ParentReport() const;

  void SetBounds(int left, int top, int width, int height) override;
  void Loaded() override;

 protected:
  void BoundsChanged() override;

 private:
  void SizeChanged();
  void SizeFromBounds();
  void BoundsFromSize();
  // Held in place: a form makes thousands of these, and each would
  // otherwise cost three more allocations.
  TQRFrame frame_;
  TQRSize size_;
  TFont font_;
  bool parentFont_ = true;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool alignToBand_ = false;
  bool autoSize_ = true;
  bool autoStretch_ = false;
  TColor color_ = colors::clWhite;
  bool transparent_ = false;
  bool syncing_ = false;
  // A file being read gave the pixel bounds, the size.
  bool boundsRead_ = false;
  bool sizeRead_ = false;
};
