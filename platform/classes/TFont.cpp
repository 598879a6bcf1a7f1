#include "platform/classes/TFont.h"

#include <algorithm>
#include <cmath>
#include <limits>

void TFont::Assign(const TFont& other) {
  name_ = other.name_;
  height_ = other.height_;
  color_ = other.color_;
  style_ = other.style_;
  charset_ = other.charset_;
  pitch_ = other.pitch_;
}

bool TFont::SameAs(const TFont& other) const {
  return name_ == other.name_ && height_ == other.height_ && color_ == other.color_ &&
         style_ == other.style_ && charset_ == other.charset_ && pitch_ == other.pitch_;
}

namespace {

// A value out of an int's range (a file may hold any number) is held at the
// range's ends, symmetric so that it can be negated.
int RoundedWithinInt(double v) {
  constexpr double kMax = std::numeric_limits<int>::max();
  return static_cast<int>(std::round(std::clamp(v, -kMax, kMax)));
}

}  // namespace

int TFont::Size() const {
  return RoundedWithinInt(-static_cast<double>(height_) * 72.0 / PixelsPerInch);
}

void TFont::SetSize(int points) {
  height_ = -RoundedWithinInt(static_cast<double>(points) * PixelsPerInch / 72.0);
}
