#include "platform/classes/TPersistent.h"

#include "platform/classes/TKeptProperties.h"

TPersistent::TPersistent() = default;
TPersistent::~TPersistent() = default;

TKeptProperties& TPersistent::Keep() {
  if (!kept_) kept_ = std::make_unique<TKeptProperties>();
  return *kept_;
}
