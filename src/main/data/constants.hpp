#pragma once
// CONSTANTS: physical and numerical constants, set once by READDIM and read-only afterwards.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct ConstantsGroup {
  // Size limits and constants.
};

extern ConstantsGroup CONSTANTS;

}  // namespace mrx
