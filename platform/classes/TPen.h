/*
 * Holds a shape outline's color, style, drawing mode and width as plain fields with no checks, so
 * every setter stores whatever value it is given.
 */
#pragma once
// Outline of a shape; Width in pixels.

#include "platform/classes/TColor.h"
#include "platform/classes/TPersistent.h"

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};

class TPen : public TPersistent {
 public:
  const char* ClassName() const override { return "TPen"; }
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle s) { style_ = s; }
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode m) { mode_ = m; }
  int Width() const { return width_; }
  void SetWidth(int w) { width_ = w; }

 private:
  // A new pen draws solid black lines one pixel wide in copy mode.
  TColor color_ = colors::clBlack;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
  int width_ = 1;
};
