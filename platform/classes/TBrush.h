/*
 * Describes a persistent fill as a colour plus a pattern from TBrushStyle, each read and set
 * through plain accessors; a new brush is solid white.
 */
#pragma once
// Fill of a shape.

#include "platform/classes/TColor.h"
#include "platform/classes/TPersistent.h"

enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

class TBrush : public TPersistent {
 public:
  const char* ClassName() const override { return "TBrush"; }
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle s) { style_ = s; }

 private:
  TColor color_ = colors::clWhite;
  TBrushStyle style_ = bsSolid;
};
