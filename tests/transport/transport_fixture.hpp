#pragma once
// Cartesian grids for the transport tests: the limits and counts, the neighbour table, and a block
// state whose values differ between blocks, phases and components, so that a value taken from the
// wrong slot shows. The cell (i,j,k) of every block is known to the tests, which find neighbours from
// it and not from INBR or the strides.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/units.hpp"
#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "support/run_limits.hpp"
#include "transport/transport.hpp"

namespace mrx::test {

/// Calls of the fake history writer so far.
extern int history_rewrites;

/// The cell indices of a block.
struct Cell {
  int i, j, k;
};

inline Cell cell_of(int n) {
  const int NY = GRID.NY, NZ = GRID.NZ;
  const int r = n - 1;
  return {r / (NY * NZ) + 1, r % NY + 1, (r / NY) % NZ + 1};
}

/// The plus neighbour of block n in direction d (1 y, 2 z, 3 x), 0 at the end of its line.
inline int plus_neighbour(int n, int d) {
  Cell c = cell_of(n);
  if (d == 1) {
    if (c.j == GRID.NY) return 0;
    ++c.j;
  } else if (d == 2) {
    if (c.k == GRID.NZ) return 0;
    ++c.k;
  } else {
    if (c.i == GRID.NX) return 0;
    ++c.i;
  }
  return GRID.IBLK(c.i, c.j, c.k);
}

struct TransportTest : ::testing::Test {
  TempDir dir;
  ChangeDir cd{dir.path};
  void TearDown() override { fresh_process(); }

  /// A Cartesian grid (IGEOM 12) of nx x ny x nz blocks with NP phases, NC components and room for
  /// `wells` wells.
  void grid(int nx, int ny, int nz, int NP = 3, int NC = 2, int wells = 2) {
    allocate_run({.NXM = nx,
                  .NYM = ny,
                  .NZM = nz,
                  .NPM = 4,
                  .NCM = NC,
                  .NWM = wells,
                  .MAXNZM = std::max(7, 2 * ny * nz + 1)});
    set_grid(12, nx, ny, nz);
    COMPONENTS.NP = NP;
    COMPONENTS.NC = NC;
    COMPONENTS.NC1 = NC + 1;
    RUNCONTROL.DT = 1.0;
    NEIGHBOURS_CART();
  }

  /// The first-order face stage before the solve, from the potentials to the phase fluxes.
  static void face_stage() {
    POT_DIFF_CART();
    UPSTREAM_CLEAR();
    FACE_UPSTREAM_CART();
    FACE_MOB_CART();
    FLUX_COEF_CART();
    PHASE_FLUX_CART();
  }

  /// A value that differs between the three indices.
  static double v(int a, int b, int c) { return 0.1 + 0.01 * ((7 * a + 3 * b + 5 * c) % 13); }

  /// The block state the face stage reads, on every allocated slot.
  void fill_state() {
    auto& G = GRID;
    auto& B = BLOCKSTATE;
    const int NBM = SIZES.NBM, NPM = SIZES.NPM;
    for (int n = 1; n <= NBM; ++n) {
      B.PRES(n) = 3000.0 + 7.0 * ((5 * n) % 11);
      G.TX(n) = 10.0 * v(n, 1, 1);
      G.TY(n) = 10.0 * v(n, 2, 1);
      G.TZ(n) = 10.0 * v(n, 3, 1);
      for (int p = 1; p <= NPM; ++p) {
        B.RELPRM(n, p) = v(n, p, 4);
        B.VISCPH(n, p) = v(n, p, 5);
        B.DENM(n, p) = v(n, p, 6);
        B.DPOTX(n, p) = 3.0 * (v(n, p, 7) - 0.15);
        B.DPOTY(n, p) = 3.0 * (v(n, p, 8) - 0.15);
        B.DPOTZ(n, p) = 3.0 * (v(n, p, 9) - 0.15);
        for (int k = 1; k <= SIZES.NCM; ++k) B.XPH(n, p, k) = v(n, p, k + 10);
      }
    }
  }
};

}  // namespace mrx::test
