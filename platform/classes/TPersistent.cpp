/*
 * Creates the kept-properties holder only on the first call to Keep, and frees it through the
 * deleter.
 */
#include "platform/classes/TPersistent.h"

#include "platform/classes/TKeptProperties.h"

void TPersistent::KeptDeleter::operator()(TKeptProperties* kept) const {
  delete kept;
}

TKeptProperties& TPersistent::Keep() {
  if (!kept_) kept_.reset(new TKeptProperties());
  return *kept_;
}
