/*
 * A printable control that draws one TShapeType figure with its own brush and pen, both held
 * through owned pointers. It starts as a rectangle with a vertical adjustment of zero.
 */
#pragma once
// A rectangle, circle or line.

#include <memory>

#include "platform/classes/TBrush.h"
#include "platform/classes/TPen.h"
#include "platform/report/TQRPrintable.h"

enum TShapeType {
  qrsRectangle,
  qrsCircle,
  qrsVertLine,
  qrsHorLine,
  qrsTopAndBottom,
  qrsRightAndLeft,
  qrsRoundRect,
  qrsBandHeight  // a vertical line down the whole height the band prints with
};

class TQRShape : public TQRPrintable {
 public:
  explicit TQRShape(TComponent* owner);
  ~TQRShape() override;
  const char* ClassName() const override { return "TQRShape"; }

  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType v) { shape_ = v; }
  // Brush and Pen dereference without a check, so they rely on brush_ and pen_ being set.
  TBrush& Brush() { return *brush_; }
  const TBrush& Brush() const { return *brush_; }
  TPen& Pen() { return *pen_; }
  const TPen& Pen() const { return *pen_; }
  int VertAdjust() const { return vertAdjust_; }
  void SetVertAdjust(int v) { vertAdjust_ = v; }

 private:
  TShapeType shape_ = qrsRectangle;
  std::unique_ptr<TBrush> brush_;
  std::unique_ptr<TPen> pen_;
  int vertAdjust_ = 0;
};
