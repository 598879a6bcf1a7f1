#pragma once
// The lines of a string list as a vector, to compare in one assertion.

#include <vector>

#include "platform/classes/TStrings.h"

inline std::vector<String> Lines(const TStrings& list) {
  std::vector<String> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Strings(i));
  return out;
}
