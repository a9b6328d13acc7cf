#pragma once
// The grids of the pressure-solve benchmarks: the limits READDIM would set for an nx x ny x nz deck of one
// phase and one component with every array allocated, and on such a grid a seven-point system with the
// factors of the incomplete factorisation.
#include <cmath>

#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "solvers/iter_package.hpp"
#include "solvers/solvers.hpp"

namespace mrx::bench {

/// The limits of an nx x ny x nz deck of one phase and component, then every array.
inline void allocate_one_phase_grid(int nx, int ny, int nz) {
  reset_all_groups();
  auto& S = SIZES;
  S.NXM = nx;
  S.NYM = ny;
  S.NZM = nz;
  S.NPM = S.NCM = S.NCMT = 1;
  S.NWM = 2;
  S.NBM = nx * ny * nz;
  S.MAXNZM = 7;
  S.NPRM = S.NPFM = S.NCTM = S.NHSM = S.NPRPERMM = S.NDIMX2 = 1;
  S.NNODM = (nx + 1) * (ny + 1) * (nz + 1);
  S.NBCM = 1;
  S.NBPM1 = S.NBB = S.NBM;
  S.NC2M = S.NCM1 = 2;
  S.NLAYM = nz;
  S.NPCM = 1;
  S.NDIM_A20 = 20;
  CONSTANTS.EPS10 = 1e-10;
  CONSTANTS.HUNDRED = 100.0;
  CONSTANTS.C500 = 500.0;
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
}

/// On a fresh nx x ny x nz grid, the seven-point matrix of unit couplings across x and y and TZ across z
/// with a centre of their sum plus ACCUMULATION in PCOEF, b(n) = cos(0.1 n) in PRHS, PRES(n) = 3000 +
/// sin(0.3 n), the grid's counts, and the factors of conjugate gradients squared with IPREC 3 in the
/// natural order (PREP).
inline void seven_point_system(int nx, int ny, int nz, double TZ, double ACCUMULATION) {
  allocate_one_phase_grid(nx, ny, nz);
  auto& G = GRID;
  G.NX = nx;
  G.NY = ny;
  G.NZ = nz;
  G.NB = nx * ny * nz;
  auto& P = SOLVER.PCOEF;
  for (int i = 1; i <= nx; ++i)
    for (int k = 1; k <= nz; ++k)
      for (int j = 1; j <= ny; ++j) {
        const int b = (i - 1) * ny * nz + (k - 1) * ny + j;
        double centre = ACCUMULATION;
        const auto couple = [&](bool exists, int column, double t) {
          if (!exists) return;
          P(b, column) = -t;
          centre += t;
        };
        couple(j > 1, 3, 1.0);
        couple(j < ny, 5, 1.0);
        couple(i > 1, 1, 1.0);
        couple(i < nx, 7, 1.0);
        couple(k > 1, 2, TZ);
        couple(k < nz, 6, TZ);
        P(b, 4) = centre;
        SOLVER.PRHS(b) = std::cos(0.1 * b);
        BLOCKSTATE.PRES(b) = 3000.0 + std::sin(0.3 * b);
      }
  auto& S = SOLVER;
  S.IPRESS = 4;
  S.IPREC = 3;
  S.METHSL = 1;
  S.OMEGA = 1.0;
  S.SRELPR = 2.220446049250313e-16;
  alloc_iter_workspace();
  int IER = 0;
  PREP(G.NB, IER);
}

}  // namespace mrx::bench
