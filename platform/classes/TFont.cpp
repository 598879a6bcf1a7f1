#include "platform/classes/TFont.h"

#include <cmath>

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

int TFont::Size() const {
  return static_cast<int>(std::lround(-height_ * 72.0 / PixelsPerInch));
}

void TFont::SetSize(int points) {
  height_ = -static_cast<int>(std::lround(points * PixelsPerInch / 72.0));
}
