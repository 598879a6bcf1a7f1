/*
 * Widens the range to the full int64 range, so SetFromInt64 accepts every value.
 */
#include "platform/data/TLargeintField.h"

#include <limits>

std::int64_t TLargeintField::MinValue() const { return std::numeric_limits<std::int64_t>::min(); }
std::int64_t TLargeintField::MaxValue() const { return std::numeric_limits<std::int64_t>::max(); }
