#include "platform/report/TQRUnitBase.h"

#include <algorithm>
#include <cmath>

double QRNativePerUnit(TQRUnit unit) {
  switch (unit) {
    case MM:
      return 10.0;
    case Inches:
      return 254.0;
    case Pixels:
      return 254.0 / kQRScreenPixelsPerInch;
    case Characters:
      return 25.4;
    case Native:
      return 1.0;
  }
  return 10.0;
}

// Sizes read from a file may be anything: a pixel position is kept within
// a billion either way (NaN gives 0), so converting it never overflows.
int QRNativeToPixels(double native) {
  constexpr double kLimit = 1e9;
  const double pixels = native * kQRScreenPixelsPerInch / 254.0;
  if (!(pixels == pixels)) return 0;
  return static_cast<int>(std::lround(std::clamp(pixels, -kLimit, kLimit)));
}

double QRPixelsToNative(int pixels) {
  return pixels * 254.0 / kQRScreenPixelsPerInch;
}

TQRUnitBase::TQRUnitBase(int count, std::function<TQRUnit()> unitsOf)
    : values_(static_cast<std::size_t>(count), 0.0), unitsOf_(std::move(unitsOf)) {}

TQRUnit TQRUnitBase::Units() const {
  return unitsOf_ ? unitsOf_() : MM;
}

void TQRUnitBase::SetValues(const std::vector<double>& values) {
  // Missing values stay as they were, extra ones are ignored: a form file of
  // another version may hold a different count.
  for (std::size_t i = 0; i < values_.size() && i < values.size(); ++i) values_[i] = values[i];
  Changed();
}

double TQRUnitBase::Get(int index) const {
  return GetNative(index) / QRNativePerUnit(Units());
}

void TQRUnitBase::Set(int index, double value) {
  SetNative(index, value * QRNativePerUnit(Units()));
}

void TQRUnitBase::SetNative(int index, double value) {
  values_.at(static_cast<std::size_t>(index)) = value;
  Changed();
}
