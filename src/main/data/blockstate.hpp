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

  // Per-block scratch vectors. Shared by many routines; none carries a value from one routine to
  // another, so no routine may call another that uses the same vector while it still needs its values.
  Array<double, 1> BWORK1;   ///< general per-block scratch vector, (NBM), written by its users
  Array<double, 1> BWORK2;   ///< general per-block scratch vector, (NBM), written by its users
  Array<double, 1> BWORK3;   ///< general per-block scratch vector, (NBM), written by its users
  Array<double, 1> BWORK4;   ///< general per-block scratch vector, (NBM), written by its users
  Array<double, 1> BWORKRP;  ///< scratch of the relative-permeability, capillary-pressure, IFT, polymer and potential routines, (NBB), written by its users
  Array<double, 1> BWORK5;   ///< scratch of the polymer, pressure-solve, IFT, vector-flash, viscosity and solubility routines, (NBB), written by its users
  Array<double, 2> PWORK1;   ///< per-block, per-phase scratch (IFT, capillary number, dispersion, foam velocities, viscosity), (NBM, NPM), written by its users
  Array<double, 2> PWORK2;   ///< per-block, per-phase scratch of the relative-permeability models and the dispersion routines, (NBM, NPM), written by its users
};

extern BlockStateGroup BLOCKSTATE;

}  // namespace mrx
