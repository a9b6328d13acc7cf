#pragma once
// RELPERM: relative permeability, capillary pressure, hysteresis and trapping data.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct RelPermGroup {
  // Relative-permeability parameter arrays.

  // Relative-permeability scalars.

  // Hysteresis path state.

  // Three-phase model parameter sets.
};

extern RelPermGroup RELPERM;

}  // namespace mrx
