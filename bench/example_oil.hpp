#pragma once
// The example deck's six-component oil (C1, C2, C3, n-C4, n-C6, n-C10, Peng-Robinson at 160 F) for the
// benchmarks: its component table, the limits of a grid of many blocks with every group allocated,
// and the oil loaded into the component tables with the deck's flash options.
#include "core/sp.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"

namespace mrx::bench {

constexpr int NC = 6;
// Pc [psia], Tc [R], acentric factor, molecular weight.
constexpr double PC[NC] = {667.0, 706.6, 616.1, 550.6, 438.7, 306.0};
constexpr double TC[NC] = {343.01, 549.58, 665.69, 765.22, 913.68, 1111.86};
constexpr double W[NC] = {0.011, 0.099, 0.152, 0.200, 0.300, 0.490};
constexpr double MW[NC] = {16.043, 30.070, 44.097, 58.123, 86.177, 142.285};
constexpr double CIJ_LOW[NC][NC] = {{0},
                                    {0.0025},
                                    {0.0083, 0.0017},
                                    {0.0149, 0.0052, 0.0010},
                                    {0.0286, 0.0144, 0.0063, 0.0023},
                                    {0.0543, 0.0344, 0.0212, 0.0132, 0.0045}};
/// The deck's oil, the overall composition of its initial state.
constexpr double OIL[NC] = {0.40, 0.08, 0.06, 0.05, 0.11, 0.30};

/// Limits for nblocks blocks in a row, three phase slots and the oil's components, nwells wells of up
/// to ncompl completions, every group allocated, GRID.NB = nblocks; the dimension reader's constants
/// that the step kernels read.
inline void allocate_limits(int nblocks, int nwells = 1, int ncompl = 1) {
  reset_all_groups();
  auto& S = SIZES;
  S.NXM = nblocks;
  S.NYM = S.NZM = 1;
  S.NBM = S.NBB = nblocks;
  S.NPM = 3;
  S.NCM = NC;
  S.NCM1 = NC + 1;
  S.NCMT = S.NHSM = 1;
  S.NWM = nwells;
  S.NLAYM = ncompl;
  S.MAXNZM = 7;
  S.NNODM = (nblocks + 1) * 4;
  S.NBPM1 = 2 * nblocks;
  S.NBCM = 1;
  S.NC2M = 2 * NC;
  S.NPCM = 2 * NC;
  S.NDIM_A30 = S.NDIM_A30B = 30;
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  auto& K = CONSTANTS;
  K.ZERO = 0.0;
  K.ONE = 1.0;
  K.TWO = 2.0;
  K.THREE = 3.0;
  K.FOUR = 4.0;
  K.HALF = 0.5;
  K.QUART = 0.25;
  K.THIRDB = 1.0 / 3.0;
  K.C1BY27 = 1.0 / 27.0;
  K.EPS10 = 1e-10;
  K.EPS12 = 1e-12;
  K.SQRT2 = 1.4142135623730951;
  K.SQRT2F = sp(1.4142135623730951);
  K.RSQRT8F = sp(0.35355339059327373);
  K.TWOPI3F = sp(2.0943951023931953);
  K.FOURPI3F = sp(4.1887902047863905);
  K.THOUSAND = 1000.0;
  K.RGAS2 = sp(10.732);
  SOLVER.SRELPR = 2.220446049250313e-16;
  GRID.NB = nblocks;
}

/// The oil at 160 F: its component data and equation-of-state constants (AIBI), the temperature
/// terms, NP = 3, and the deck's flash options (minimisation stability test, Newton stage of the
/// split).
inline void load_oil() {
  auto& R = ROCKFLUID;
  R.TEMPF = 160.0;
  R.TEMPR = 620.0;
  R.TSTDR = 520.0;
  R.RT = CONSTANTS.RGAS2 * 620.0;
  R.RTINV = 1.0 / R.RT;
  R.RT2 = R.RT * R.RT;
  R.RT2INV = 1.0 / R.RT2;
  auto& C = COMPONENTS;
  C.NP = 3;
  C.NC = NC;
  C.NC1 = NC + 1;
  C.NCDIST = NC;
  for (int i = 1; i <= NC; ++i) {
    C.PCRIT(i) = PC[i - 1];
    C.TCRIT(i) = TC[i - 1];
    C.ACEN(i) = W[i - 1];
    C.CMW(i) = MW[i - 1];
    C.OMEGAA(i) = 0.45724;
    C.OMEGAB(i) = 0.07780;
    for (int j = 1; j < i; ++j) C.CIJ(i, j) = C.CIJ(j, i) = CIJ_LOW[i - 1][j - 1];
  }
  auto& E = EOSOPTS;
  E.IEOS = 1;
  E.IPEM = 1;
  E.ISTAM = 1;
  E.TOLFLA = E.TOLFLM = E.TOLPD = 1e-10;
  E.TOLSAM = E.TOLSAS = E.TOLSUM = 1e-8;
  E.MAXFLA = E.MAXFLM = 100;
  E.MAXPD = 50;
  E.MAXSAM = E.MAXSAS = 100;
  E.SWIPCC = E.SWIPSA = 1e-6;
  E.RTFL = R.RT;
  AIBI();
}

}  // namespace mrx::bench
