#pragma once
// BLOCKSTATE: the state of every grid block.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct BlockStateGroup {
  // Component and equation-of-state mixing sums.

  // Block phase state.

  // Pressure, pore volume and pressure system.

  // Compositions, phase amounts and component moles.

  // Interblock flow terms.

  // Volume-derivative arrays.

  // Per-block scratch vectors.
};

extern BlockStateGroup BLOCKSTATE;

}  // namespace mrx
