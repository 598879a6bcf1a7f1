/*
 * Holds a frame's settings as plain values: colour, one switch per side, pen style and width. No
 * side is drawn by default, so AnyFrame is false until a side is switched on.
 */
#pragma once
// The lines drawn around a band or control.

#include "platform/classes/TColor.h"
#include "platform/classes/TPen.h"
#include "platform/classes/TPersistent.h"

class TQRFrame : public TPersistent {
 public:
  const char* ClassName() const override { return "TQRFrame"; }

  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  bool DrawTop() const { return drawTop_; }
  bool DrawBottom() const { return drawBottom_; }
  bool DrawLeft() const { return drawLeft_; }
  bool DrawRight() const { return drawRight_; }
  void SetDrawTop(bool v) { drawTop_ = v; }
  void SetDrawBottom(bool v) { drawBottom_ = v; }
  void SetDrawLeft(bool v) { drawLeft_ = v; }
  void SetDrawRight(bool v) { drawRight_ = v; }
  // True when at least one side is drawn; colour, style and width play no part.
  bool AnyFrame() const { return drawTop_ || drawBottom_ || drawLeft_ || drawRight_; }
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle s) { style_ = s; }
  // Line width in pixels.
  int Width() const { return width_; }
  void SetWidth(int w) { width_ = w; }

 private:
  TColor color_ = colors::clBlack;
  bool drawTop_ = false;
  bool drawBottom_ = false;
  bool drawLeft_ = false;
  bool drawRight_ = false;
  TPenStyle style_ = psSolid;
  int width_ = 1;
};
