#pragma once
// Lattice counts and numbering of the corner-point grid: nodes and cells run x fastest, then y, then z.
#include "data/cpgrid.hpp"
#include "data/grid.hpp"

namespace mrx {

/// Sets the CPGRID counts NX1CP .. NCELLCP for a lattice of nx x ny x nz cells:
/// NX1CP = nx+1, NY1CP = ny+1, NZ1CP = nz+1, NXY1CP = (nx+1)(ny+1), NNODCP = (nx+1)(ny+1)(nz+1),
/// NXYCP = nx ny, NCELLCP = nx ny nz. The storage of the CPGRID arrays is not touched.
void set_cp_lattice_counts(int nx, int ny, int nz);

/// Number of node (i, j, k), 1 <= i <= NX+1: i + (j-1) NX1CP + (k-1) NXY1CP.
inline int cp_node_number(int i, int j, int k) {
  return i + (j - 1) * CPGRID.NX1CP + (k - 1) * CPGRID.NXY1CP;
}

/// Number of cell (i, j, k), 1 <= i <= NX: i + (j-1) NX + (k-1) NXYCP. Its eight corner nodes are
/// the nodes (i or i+1, j or j+1, k or k+1).
inline int cp_cell_number(int i, int j, int k) {
  return i + (j - 1) * GRID.NX + (k - 1) * CPGRID.NXYCP;
}

}  // namespace mrx
