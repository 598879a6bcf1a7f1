#pragma once
// The size (and, for printable controls, the position) of a band or control
// in report units. Bands keep Height and Width, controls Height, Left, Top and
// Width: the "Size.Values" of the form file in that order.

#include "platform/report/TQRUnitBase.h"

class TQRSize : public TQRUnitBase {
 public:
  enum Index { HeightIndex = 0, LeftIndex = 1, TopIndex = 2, WidthIndexControl = 3, WidthIndexBand = 1 };

  TQRSize(bool withPosition, std::function<TQRUnit()> unitsOf, std::function<void()> changed = {});
  const char* ClassName() const override { return "TQRSize"; }

  bool WithPosition() const { return withPosition_; }
  double Height() const { return Get(HeightIndex); }
  double Width() const { return Get(withPosition_ ? WidthIndexControl : WidthIndexBand); }
  double Left() const { return withPosition_ ? Get(LeftIndex) : 0.0; }
  double Top() const { return withPosition_ ? Get(TopIndex) : 0.0; }
  void SetHeight(double v) { Set(HeightIndex, v); }
  void SetWidth(double v) { Set(withPosition_ ? WidthIndexControl : WidthIndexBand, v); }
  void SetLeft(double v) {
    if (withPosition_) Set(LeftIndex, v);
  }
  void SetTop(double v) {
    if (withPosition_) Set(TopIndex, v);
  }

  // Tenths of a millimetre.
  double NativeHeight() const { return GetNative(HeightIndex); }
  double NativeWidth() const { return GetNative(withPosition_ ? WidthIndexControl : WidthIndexBand); }
  double NativeLeft() const { return withPosition_ ? GetNative(LeftIndex) : 0.0; }
  double NativeTop() const { return withPosition_ ? GetNative(TopIndex) : 0.0; }
  void SetNativeHeight(double v) { SetNative(HeightIndex, v); }
  void SetNativeWidth(double v) { SetNative(withPosition_ ? WidthIndexControl : WidthIndexBand, v); }
  void SetNativeLeft(double v) {
    if (withPosition_) SetNative(LeftIndex, v);
  }
  void SetNativeTop(double v) {
    if (withPosition_) SetNative(TopIndex, v);
  }

 protected:
  void Changed() override {
    if (changed_) changed_();
  }

 private:
  bool withPosition_;
  std::function<void()> changed_;
};
