#pragma once
// What the report and its bands share: a frame, a font, a colour.

#include <memory>

#include "platform/classes/TControl.h"
#include "platform/classes/TFont.h"
#include "platform/report/TQRFrame.h"

class TQuickRep;

class TQRBasePanel : public TControl {
 public:
  explicit TQRBasePanel(TComponent* owner);
  ~TQRBasePanel() override;
  const char* ClassName() const override { return "TQRBasePanel"; }

  TQRFrame& Frame() { return *frame_; }
  const TQRFrame& Frame() const { return *frame_; }
  TFont& Font() { return *font_; }
  const TFont& Font() const { return *font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v) { parentFont_ = v; }
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }

  // The report this panel is (TQuickRep) or sits on, through the parents.
  virtual TQuickRep* ParentReport() const;

 private:
  std::unique_ptr<TQRFrame> frame_;
  std::unique_ptr<TFont> font_;
  bool parentFont_ = true;
  TColor color_ = colors::clWhite;
};
