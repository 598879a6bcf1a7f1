#pragma once
// A nested object that only holds kept properties (TKeptProperties): its
// class name, a static text, picks its table of published properties
// ("TControlScrollBar", "TSizeConstraints" ...).

#include "platform/classes/TPersistent.h"

class TKeptObject final : public TPersistent {
 public:
  explicit TKeptObject(const char* className) : className_(className) {}
  const char* ClassName() const override { return className_; }

 private:
  const char* className_;
};
