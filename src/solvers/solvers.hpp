#pragma once
// Linear solvers of the pressure equation.
// The routines of this folder that other folders call.

namespace mrx {

/// Compressed-row pattern of the grid-type-50 pressure matrix.
void CSR_SETUP_G50();
/// Solves the pressure equation of the block grids; PRES new, DPRES the change.
void PRES_SOLVE_CART();
/// Compressed-row solve of grid type 50.
void PRES_SOLVE_G50();
/// Pressure solve of grid types 20 and 30.
void PRES_SOLVE_UG();

}  // namespace mrx
