#pragma once
// Lengths as types: a length in millimetres, in twips, in points or in device
// pixels never turns into another without saying so.
//
// Generated pages measure in millimetres (the report's own unit, whatever the
// device); devices convert once, when a page is drawn.

#include <compare>

template <typename Tag>
struct QRLength {
  double Value = 0.0;

  constexpr QRLength() = default;
  constexpr explicit QRLength(double value) : Value(value) {}

  constexpr QRLength operator+(QRLength o) const { return QRLength(Value + o.Value); }
  constexpr QRLength operator-(QRLength o) const { return QRLength(Value - o.Value); }
  constexpr QRLength operator-() const { return QRLength(-Value); }
  constexpr QRLength operator*(double f) const { return QRLength(Value * f); }
  constexpr QRLength operator/(double f) const { return QRLength(Value / f); }
  constexpr double operator/(QRLength o) const { return Value / o.Value; }
  constexpr QRLength& operator+=(QRLength o) {
    Value += o.Value;
    return *this;
  }
  constexpr QRLength& operator-=(QRLength o) {
    Value -= o.Value;
    return *this;
  }
  constexpr auto operator<=>(const QRLength&) const = default;
};

struct MmTag {};
struct TwipsTag {};
struct PointsTag {};
struct PixelsTag {};

using Mm = QRLength<MmTag>;
using Twips = QRLength<TwipsTag>;
using Points = QRLength<PointsTag>;
using DevicePixels = QRLength<PixelsTag>;

constexpr double kMmPerInch = 25.4;

constexpr Mm ToMm(Twips t) {
  return Mm(t.Value * kMmPerInch / 1440.0);
}
constexpr Mm ToMm(Points p) {
  return Mm(p.Value * kMmPerInch / 72.0);
}
constexpr Twips ToTwips(Mm m) {
  return Twips(m.Value * 1440.0 / kMmPerInch);
}
constexpr Points ToPoints(Mm m) {
  return Points(m.Value * 72.0 / kMmPerInch);
}
constexpr Mm ToMm(DevicePixels p, double dpi) {
  return Mm(p.Value * kMmPerInch / dpi);
}
constexpr DevicePixels ToPixels(Mm m, double dpi) {
  return DevicePixels(m.Value * dpi / kMmPerInch);
}

// A point or a rectangle on a generated page, in millimetres from the page's top left corner.
struct QRPointMm {
  Mm X;
  Mm Y;
  constexpr bool operator==(const QRPointMm&) const = default;
};

struct QRRectMm {
  Mm Left;
  Mm Top;
  Mm Width;
  Mm Height;
  constexpr Mm Right() const { return Left + Width; }
  constexpr Mm Bottom() const { return Top + Height; }
  constexpr bool operator==(const QRRectMm&) const = default;
};
