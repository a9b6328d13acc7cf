#pragma once
// GRID: grid dimensions and rock geometry of the block grid.
#include "core/array.hpp"
#include "core/fixed_string.hpp"

namespace mrx {

struct GridGroup {
  // Block grid geometry.

  // Diffusion and dispersivity data.

  // Interblock flow terms.

  // Face factors and block coordinates.
};

extern GridGroup GRID;

}  // namespace mrx
