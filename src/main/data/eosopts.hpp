#pragma once
// EOSOPTS: equation-of-state and flash options.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct EosOptsGroup {
  // Component and equation-of-state data.
};

extern EosOptsGroup EOSOPTS;

}  // namespace mrx
