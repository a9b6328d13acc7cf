#pragma once
// CONSTANTS: physical and numerical constants, set once by READDIM and read-only afterwards.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct ConstantsGroup {
  // Size limits and constants.

  // Needed by the temperature derivations.
  double RGAS = 0.0;  ///< gas constant, 10.732 in single precision [psia ft3/(lb-mole R)], READDIM
};

extern ConstantsGroup CONSTANTS;

}  // namespace mrx
