/*
 * Fills the shared CPGRID counts; a 2 x 3 x 1 lattice gives 24 nodes and 6 cells.
 */
#include "data/cp_lattice.hpp"

namespace mrx {

void set_cp_lattice_counts(int nx, int ny, int nz) {
  CpGridGroup& C = CPGRID;
  C.NX1CP = nx + 1;
  C.NY1CP = ny + 1;
  C.NZ1CP = nz + 1;
  C.NXY1CP = (nx + 1) * (ny + 1);
  C.NNODCP = (nx + 1) * (ny + 1) * (nz + 1);
  C.NXYCP = nx * ny;
  C.NCELLCP = nx * ny * nz;
}

}  // namespace mrx
