#pragma once
// ROCKFLUID: water properties, temperatures and standard conditions.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct RockFluidGroup {
  // Water properties and temperatures.
};

extern RockFluidGroup ROCKFLUID;

}  // namespace mrx
