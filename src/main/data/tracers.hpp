#pragma once
// TRACERS: tracer definitions, partitioning, adsorption, concentrations and balances.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct TracersGroup {
  // Tracer data.

  // Adsorption arrays.
};

extern TracersGroup TRACERS;

}  // namespace mrx
