#pragma once
// FOAM: foam model selection and data.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct FoamGroup {
  // Foam data.

  // Foam arrays.
};

extern FoamGroup FOAM;

}  // namespace mrx
