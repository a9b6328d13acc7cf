#include "data/alloc.hpp"
#include "data/alloc_check.hpp"
#include "data/cp_lattice.hpp"
#include "data/groups.hpp"

namespace mrx {

namespace {

void alloc_node_grid() {
  const SizesGroup& S = SIZES;
  // Provisional lattice from the limits; the corner-point reader recounts it from the mesh into this
  // storage, and the deck readers of the other grid types set NX, NY and NZ.
  GRID.NX = S.NXM;
  GRID.NY = S.NYM;
  GRID.NZ = S.NZM;
  set_cp_lattice_counts(S.NXM, S.NYM, S.NZM);

  CpGridGroup& C = CPGRID;
  const int nnod = C.NNODCP;
  const int ncell = C.NCELLCP;
  C.XCP.allocate(nnod);
  C.YCP.allocate(nnod);
  C.ZCP.allocate(nnod);
  Array<double, 1>* const cell_arrays[] = {
      &C.CPLX,  &C.CPLY,  &C.CPLZ,  &C.CPVOL, &C.CPGX1, &C.CPGX2, &C.CPGX3, &C.CPGX4,  &C.CPGX5,
      &C.CPGX6, &C.CPGX7, &C.CPGX8, &C.CPGX9, &C.CPGY1, &C.CPGY2, &C.CPGY3, &C.CPGY4,  &C.CPGY5,
      &C.CPGY6, &C.CPGY7, &C.CPGY8, &C.CPGY9, &C.CPGZ1, &C.CPGZ2, &C.CPGZ3, &C.CPGZ4,  &C.CPGZ5,
      &C.CPGZ6, &C.CPGZ7, &C.CPGZ8, &C.CPGZ9, &C.CPJX,  &C.CPJY,  &C.CPJZ,  &C.CPDEPTH};
  for (Array<double, 1>* a : cell_arrays) a->allocate(ncell);
  C.INBRCP.allocate(ncell, 6);
  C.NSTEPCP.allocate(ncell, 6);
  Array<double, 1>* const cross_factors[] = {&C.CPXT1, &C.CPXT2, &C.CPXT3, &C.CPXT4, &C.CPXT5, &C.CPXT6};
  for (Array<double, 1>* a : cross_factors) a->allocate(S.NBM);
  C.CPDPX.allocate(S.NBM, S.NPM);
  C.CPDPY.allocate(S.NBM, S.NPM);
  C.CPDPZ.allocate(S.NBM, S.NPM);
  C.PCOEFCP.allocate(S.NBM, 7);
}

}  // namespace

void ALLOC_NODE_GRID() {
  run_allocator("ALLOC_NODE_GRID", alloc_node_grid);
}

}  // namespace mrx
