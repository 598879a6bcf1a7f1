#pragma once
// Lengths of the report model kept as the form files store them: in tenths of
// a millimetre ("native" units), whatever the report's Units. The accessors
// read and write in the units of the report the object belongs to.

#include <functional>
#include <vector>

#include "platform/classes/TPersistent.h"

enum TQRUnit { MM, Inches, Pixels, Characters, Native };

// Screen resolution the pixel positions of controls refer to.
constexpr double kQRScreenPixelsPerInch = 96.0;

// Tenths of a millimetre per one of the given unit (Characters as 1/10 inch wide).
double QRNativePerUnit(TQRUnit unit);
int QRNativeToPixels(double native);
double QRPixelsToNative(int pixels);

class TQRUnitBase : public TPersistent {
 public:
  // unitsOf tells the units of the report (MM when it gives nothing).
  TQRUnitBase(int count, std::function<TQRUnit()> unitsOf);
  const char* ClassName() const override { return "TQRUnitBase"; }

  TQRUnit Units() const;
  // The raw values, tenths of a millimetre, in the order of the form file.
  const std::vector<double>& Values() const { return values_; }
  void SetValues(const std::vector<double>& values);

 protected:
  double Get(int index) const;  // in report units
  void Set(int index, double value);
  double GetNative(int index) const { return values_.at(static_cast<std::size_t>(index)); }
  void SetNative(int index, double value);
  // Runs after a value changed.
  virtual void Changed() {}

 private:
  std::vector<double> values_;
  std::function<TQRUnit()> unitsOf_;
};
