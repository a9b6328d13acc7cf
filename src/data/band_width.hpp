#pragma once
// Band width of the banded pressure solve, read by the transmissibility set-up (which stores it in
// SOLVER.IBW) and by the reservoir reader (which checks that the band fits the columns of PCOEF).

namespace mrx {

/// Band width 2M + 1 of the Cartesian pressure matrix of grid type IGEOM, M the largest block-number
/// offset of a neighbour: 3 for the one-dimensional types (below 20), 2 NY + 1 for 21 and 22, 2 NZ + 1
/// for 23, 2 NY NZ + 1 for 31 and 50; 0 for a grid type without a band (20, 25, 30).
inline int cartesian_band_width(int IGEOM, int NY, int NZ) {
  if (IGEOM < 20) return 3;
  if (IGEOM == 21 || IGEOM == 22) return 2 * NY + 1;
  if (IGEOM == 23) return 2 * NZ + 1;
  if (IGEOM == 31 || IGEOM == 50) return 2 * NY * NZ + 1;
  return 0;
}

}  // namespace mrx
