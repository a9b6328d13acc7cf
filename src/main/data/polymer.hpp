#pragma once
// POLYMER: polymer option and parameters.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct PolymerGroup {
  // Polymer data.

  // Polymer arrays.
};

extern PolymerGroup POLYMER;

}  // namespace mrx
