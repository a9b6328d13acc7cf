// PRES_SOLVE_CART: the pressure solve of the block grids. Brings the seven-diagonal system of PCOEF
// (columns 1 x-, 2 z-, 3 y-, 4 centre, 5 y+, 6 z+, 7 x+) into the layout of the method IPRESS selects,
// solves it into PRES and leaves the change of the step in DPRES. PCOEF is the methods' working
// storage and holds no equation afterwards. PRES_REORDER_G50 returns the pressures of grid type 50 from
// the solver order (y fastest, then z, then x) to the cell order (x fastest, then y, then z).
#include <algorithm>
#include <cmath>

#include "core/stop.hpp"
#include "data/groups.hpp"
#include "solvers/pressure_fault.hpp"
#include "solvers/solvers.hpp"

namespace mrx {

namespace {

/// The method code of the iterative package for IPRESS 3 to 6: BCG, BCGS, ORTHOMIN, no solve.
constexpr int ITER_METHOD[4] = {1, 2, 3, 99};

/// Copies column `from` of PCOEF into column `to`, rows 1..NB.
void copy_column(int from, int to, int NB) {
  auto& PCOEF = SOLVER.PCOEF;
  std::copy_n(PCOEF.ptr(1, from), NB, PCOEF.ptr(1, to));
}

void column_to_vector(int from, Array<double, 1>& v, int NB) {
  std::copy_n(SOLVER.PCOEF.ptr(1, from), NB, v.ptr(1));
}

void vector_to_column(const Array<double, 1>& v, int to, int NB) {
  std::copy_n(v.ptr(1), NB, SOLVER.PCOEF.ptr(1, to));
}

/// Moves the three bands of the one direction of grid types 11, 12 and 13 into columns 1 (lower), 2
/// (diagonal) and 3 (upper).
void tridiagonal_layout(int IGEOM, int NB) {
  if (IGEOM == 11) {
    copy_column(3, 1, NB);
    copy_column(4, 2, NB);
    copy_column(5, 3, NB);
  } else if (IGEOM == 12) {
    copy_column(4, 2, NB);
    copy_column(7, 3, NB);
  } else if (IGEOM == 13) {
    copy_column(2, 1, NB);
    copy_column(4, 2, NB);
    copy_column(6, 3, NB);
  }
}

/// Builds the band of half width M in columns 1..2M+1 of PCOEF, the diagonal in column M+1 and the
/// coefficient of block n+d in column M+1+d. False for a grid type without a band layout.
bool band_layout(int IGEOM, int NB) {
  const auto& G = GRID;
  auto& B = BLOCKSTATE;
  int M = 0;
  if (IGEOM == 21 || IGEOM == 22)
    M = G.NY;
  else if (IGEOM == 23)
    M = G.NZ;
  else if (IGEOM == 31)
    M = G.NYNZ;
  else
    return false;

  auto &xm = B.BWORK1, &zm = B.BWORK2, &ym = B.BWORK3, &yp = B.BWORK4, &zp = B.BWORKRP, &xp = B.BWORK5;
  column_to_vector(1, xm, NB);
  column_to_vector(2, zm, NB);
  column_to_vector(3, ym, NB);
  column_to_vector(5, yp, NB);
  column_to_vector(6, zp, NB);
  column_to_vector(7, xp, NB);
  copy_column(4, M + 1, NB);
  auto& PCOEF = SOLVER.PCOEF;
  for (int j = 1; j <= 2 * M + 1; ++j)
    if (j != M + 1) std::fill_n(PCOEF.ptr(1, j), NB, 0.0);

  if (IGEOM == 21) {
    vector_to_column(xm, 1, NB);
    vector_to_column(ym, M, NB);
    vector_to_column(yp, M + 2, NB);
    vector_to_column(xp, 2 * M + 1, NB);
  } else if (IGEOM == 22) {
    vector_to_column(zm, 1, NB);
    vector_to_column(ym, M, NB);
    vector_to_column(yp, M + 2, NB);
    vector_to_column(zp, 2 * M + 1, NB);
  } else if (IGEOM == 23) {
    vector_to_column(xm, 1, NB);
    vector_to_column(zm, M, NB);
    vector_to_column(zp, M + 2, NB);
    vector_to_column(xp, 2 * M + 1, NB);
  } else {
    const int NY = G.NY;
    vector_to_column(xm, 1, NB);
    vector_to_column(zm, M + 1 - NY, NB);
    vector_to_column(ym, M, NB);
    vector_to_column(yp, M + 2, NB);
    vector_to_column(zp, M + 1 + NY, NB);
    vector_to_column(xp, 2 * M + 1, NB);
  }
  return true;
}

/// v(cell I + (J-1) NX + (K-1) NXYCP) := v(row J + (K-1) NY + (I-1) NY NZ), through a scratch vector.
void solver_to_cell_order(Array<double, 1>& v) {
  const auto& G = GRID;
  const int NB = G.NB, NX = G.NX, NY = G.NY, NZ = G.NZ, NYNZ = G.NY * G.NZ, NXYCP = CPGRID.NXYCP;
  auto& W = BLOCKSTATE.BWORK1;
  std::copy_n(v.ptr(1), NB, W.ptr(1));
  for (int K = 1; K <= NZ; ++K)
    for (int J = 1; J <= NY; ++J)
      for (int I = 1; I <= NX; ++I)
        v(I + (J - 1) * NX + (K - 1) * NXYCP) = W(J + (K - 1) * NY + (I - 1) * NYNZ);
}

}  // namespace

void PRES_REORDER_G50() {
  solver_to_cell_order(BLOCKSTATE.PRES);
}

void PRES_SOLVE_CART() {
  auto& S = SOLVER;
  auto& PCOEF = S.PCOEF;
  const auto& PRHS = S.PRHS;
  auto& PRES = BLOCKSTATE.PRES;
  auto& DPRES = BLOCKSTATE.DPRES;
  const int NB = GRID.NB, IGEOM = GRID.IGEOM, IPRESS = S.IPRESS;
  const int LDA = int(PCOEF.extent(1));

  // 1-2. No residual from a direct solve; DPRES keeps the old pressures until the end.
  S.RELRES = 0.0;
  for (int n = 1; n <= NB; ++n) DPRES(n) = PRES(n);

  // 3. A single block is solved by one division, whatever the method does next.
  if (NB == 1) {
    const double pivot = PCOEF(1, 4);
    if (!usable_pivot(pivot)) stop_pressure_fault("PRES_SOLVE_CART", "A ZERO OR NON-FINITE PIVOT", 1, pivot);
    PRES(1) = PRHS(1) / pivot;
  }

  // 4-7. The method.
  if (IPRESS == 1) {
    tridiagonal_layout(IGEOM, NB);
    TRIDIAG_SOLVE(PCOEF.data(), PRES.data(), PRHS.data(), NB, LDA);
  } else if (IPRESS == 2) {
    if (band_layout(IGEOM, NB)) {
      int FLAG = 1;
      BAND_LU_SOLVE(PCOEF.data(), PRES.data(), PRHS.data(), FLAG, NB, LDA, S.IBW);
    }
  } else if (IPRESS >= 3 && IPRESS <= 6) {
    ITER_SOLVE(NB, ITER_METHOD[IPRESS - 3]);
  }

  // 8-9. The change of the step, both vectors in the cell order of the grid.
  for (int n = 1; n <= NB; ++n) DPRES(n) = PRES(n) - DPRES(n);
  if (IGEOM == 50) {
    PRES_REORDER_G50();
    solver_to_cell_order(DPRES);
  }

  // A pressure that is not a finite number would spread through every later stage of the step. While
  // the main program can take the step again at a smaller size, it does so instead of stopping.
  for (int n = 1; n <= NB; ++n) {
    if (std::isfinite(PRES(n))) continue;
    if (RUNCONTROL.step_redo_armed) throw StepFailed{};
    stop_pressure_fault("PRES_SOLVE_CART", "A NON-FINITE PRESSURE", n, PRES(n),
                        IGEOM == 50 ? BlockOrder::Cell : BlockOrder::Solver);
  }
}

}  // namespace mrx
