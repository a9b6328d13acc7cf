// The compressed-row storage of the pressure matrix of grid types 20, 30 and 50: the entry count, the
// one-time allocation of the matrix, factor and BiCGSTAB arrays, and the two pattern builders.
#include "data/alloc_check.hpp"
#include "data/groups.hpp"
#include "solvers/solvers.hpp"

namespace mrx {

void ALLOC_CSR_SOLVER() {
  // The unstructured grid types reach the compressed-row solve whatever IPRESS says, so the full set of
  // arrays is made every time this runs.
  run_allocator("ALLOC_CSR_SOLVER", [] {
    SolverGroup& SV = SOLVER;
    const long NNZ = SV.NNZ, NB = GRID.NB;
    SV.JACSR.allocate(NNZ);
    SV.IACSR.allocate(NB + 1);
    SV.ACSR.allocate(NNZ);
    SV.ILCOL.allocate(3 * NNZ);
    SV.ILROW.allocate(NB + 1);
    SV.IUCOL.allocate(3 * NNZ);
    SV.IUROW.allocate(NB + 1);
    SV.ILUDINV_ALT.allocate(NB);
    SV.ILVAL_ALT.allocate(3 * NNZ);
    SV.IUVAL_ALT.allocate(3 * NNZ);
    SV.IUVAL.allocate(2 * NNZ);
    SV.ILVAL.allocate(2 * NNZ);
    SV.ILUZ.allocate(NB);
    SV.ILUDINV.allocate(NB);
    SV.ILUWROW.allocate(NB);
    SV.ILUKUP.allocate(NB);
    SV.ILUKLOW.allocate(NB);
    SV.ILUKLEV.allocate(NB);
    SV.ILUKCNT.allocate(iluk_level_slots, NB);
    SV.BSTR.allocate(NB);
    SV.BSTW.allocate(NB);
    SV.BSTRH.allocate(NB);
    SV.BSTP.allocate(NB);
    SV.BSTT.allocate(NB);
    SV.BSTV.allocate(NB);
    SV.BSTS.allocate(NB);
  });
}

void CSR_PATTERN_G50() {
  SolverGroup& SV = SOLVER;
  const auto& INBR = GRID.INBR;
  const int NB = GRID.NB;
  // z-, y-, x- neighbours, the block, x+, y+, z+: ascending block numbers with x running fastest.
  static constexpr int lower_columns[3] = {3, 1, 5};
  static constexpr int upper_columns[3] = {6, 2, 4};
  int k = 1;
  for (int i = 1; i <= NB; ++i) {
    SV.IACSR(i) = k;
    for (int c : lower_columns)
      if (INBR(i, c) > 0) SV.JACSR(k++) = INBR(i, c);
    SV.JACSR(k++) = i;
    for (int c : upper_columns)
      if (INBR(i, c) > 0) SV.JACSR(k++) = INBR(i, c);
  }
  UGRID.NOV = NB;
  if (NB >= 0) SV.IACSR(NB + 1) = SV.NNZ + 1;
  SV.NNZPAT = SV.NNZ;
}

void CSR_PATTERN_UG() {
  SolverGroup& SV = SOLVER;
  const UGridGroup& U = UGRID;
  int k = 1;
  for (int i = 1; i <= U.NOV; ++i) {
    SV.IACSR(i) = k;
    for (int m = 1; m <= U.NNBRV(i); ++m) SV.JACSR(k++) = U.NBRV(i, m);
  }
  if (U.NOV >= 0) SV.IACSR(U.NOV + 1) = SV.NNZ + 1;
  SV.NNZPAT = SV.NNZ;
}

void CSR_SETUP_G50() {
  const int NB = GRID.NB;
  int NNZ = 0;
  for (int i = 1; i <= NB; ++i) {
    NNZ += 1;
    for (int m = 1; m <= 6; ++m)
      if (GRID.INBR(i, m) > 0) ++NNZ;
  }
  SOLVER.NNZ = NNZ;
  ALLOC_CSR_SOLVER();
  CSR_PATTERN_G50();
  int level = 0;
  ILUK_SYMBOLIC(level);
}

}  // namespace mrx
