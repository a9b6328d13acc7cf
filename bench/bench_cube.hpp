#pragma once
// The cubes of the stage benchmarks: the limits READDIM would set for an n x n x n deck of three
// phases and six components, every shared array, and the counts and strides of the grid (grid type
// 31, the neighbour table built).
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "pressure/pressure.hpp"

namespace mrx::bench {

constexpr int NP = 3;
constexpr int NC = 6;

/// The counts and strides of an n x n x n grid of type 31.
inline void set_cube_grid(int n) {
  auto& G = GRID;
  G.IGEOM = 31;
  G.NX = G.NY = G.NZ = n;
  G.NB = n * n * n;
  G.NY1 = n + 1;
  G.NYNZ = n * n;
  G.NYNZ1 = n * n + 1;
  G.NB1 = G.NB - 1;
  G.NBNY = G.NB - n;
  G.NBNYNZ = G.NB - n * n;
}

/// Allocates for an n^3 cube with MAXNZM columns and room for ncmt tracers, and sets its grid.
inline void allocate_cube(int n, int maxnzm, int ncmt = 1) {
  reset_all_groups();
  auto& S = SIZES;
  S.NXM = S.NYM = S.NZM = n;
  S.NPM = NP;
  S.NCM = NC;
  S.NCMT = ncmt;
  S.NWM = 2;
  S.NBM = n * n * n;
  S.MAXNZM = maxnzm;
  S.NPRM = S.NPFM = S.NCTM = S.NHSM = S.NPRPERMM = S.NDIMX2 = 1;
  S.NNODM = (n + 1) * (n + 1) * (n + 1);
  S.NBCM = 1;
  S.NBPM1 = S.NBM * (NP - 1);
  S.NBB = S.NBM;
  S.NC2M = 2 * NC;
  S.NCM1 = NC + 1;
  S.NLAYM = S.NBM;
  S.NPCM = (NP - 1) * NC;
  CONSTANTS.EPS10 = 1e-10;
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  set_cube_grid(n);
  COMPONENTS.NP = NP;
  COMPONENTS.NC = NC;
  COMPONENTS.NC1 = NC + 1;
  NEIGHBOURS_CART();
}

}  // namespace mrx::bench
