#pragma once
// CONSTANTS: physical and numerical constants, set once by READDIM and read-only afterwards.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct ConstantsGroup {
  // Size limits and constants.

  // Constants of the higher-order face weights (needed by the face factors)
  double TWOB = 0.0;    ///< 2.0, set by READDIM
  double THIRDB = 0.0;  ///< 1/3 in double precision, set by READDIM
  double SIXTHS = 0.0;  ///< 1/6 in single precision, 0.1666666716337204, set by READDIM
};

extern ConstantsGroup CONSTANTS;

}  // namespace mrx
