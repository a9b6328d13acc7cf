// The block flash FLASH over 10,000 blocks of the example deck's six-component oil at 160 F, with the
// deck's flash options (minimisation stability test, previous-composition estimates): half of the
// blocks between 1850 and 1990 psia, just below the bubble point (about 2000 psia), the other half
// between 2100 and 2300 psia, one liquid phase.
//
// "InitialState": every block starts as one hydrocarbon phase, as at the initial flash, so every
// block gets the stability test of its feed and the two-phase blocks the split.
// "PreviousState": the blocks keep the phases of the last flash, as in a time step; the two-phase
// blocks start from their previous compositions.
// "KValueRoad": KI = 1, the K-value equation that the PVT laboratory fits on the oil at start-up
// (its report goes to the console, "fort.11" and "fort.17"); half of the blocks between 1300 and
// 1900 psia, two phases by the equation, the other half between 3000 and 3500 psia, one phase. The
// blocks keep the phases of the last flash, as in a time step.
#include <benchmark/benchmark.h>

#include "core/sp.hpp"
#include "fluid/fluid.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

constexpr int NC = 6;
constexpr int NBLOCKS = 10000;
// C1, C2, C3, n-C4, n-C6, n-C10 of the example deck: Pc [psia], Tc [R], acentric factor, M.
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
constexpr double FEED[NC] = {0.40, 0.08, 0.06, 0.05, 0.11, 0.30};

void setup() {
  reset_all_groups();
  auto& S = SIZES;
  S.NPM = 3;
  S.NCM = NC;
  S.NCM1 = NC + 1;
  S.NPCM = 2 * NC;
  S.NBM = NBLOCKS;
  S.NBB = NBLOCKS;
  S.NDIM_A30 = S.NDIM_A30B = 30;  // the PVT laboratory's tables
  ALLOC_WORK_ARRAYS();
  CONSTANTS.RGAS2 = sp(10.732);
  ROCKFLUID.TEMPF = 160.0;
  ROCKFLUID.TEMPR = 620.0;
  ROCKFLUID.TSTDR = 520.0;
  ROCKFLUID.RT = CONSTANTS.RGAS2 * 620.0;
  auto& C = COMPONENTS;
  C.NP = 3;
  C.NC = NC;
  C.NC1 = NC + 1;
  C.NCDIST = NC;
  for (Array<double, 1>* v :
       {&C.PCRIT, &C.TCRIT, &C.ACEN, &C.CMW, &C.BEOS, &C.CSHIFT, &C.VSHIFT, &C.OMEGAA, &C.OMEGAB})
    v->allocate(NC);
  for (Array<double, 2>* v : {&C.CIJ, &C.DIJ, &C.AIJ, &C.AIJSTD, &C.AIJD, &C.AIJDSTD}) v->allocate(NC, NC);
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
  E.IEST = 1;
  E.TOLFLA = E.TOLFLM = E.TOLPD = 1e-10;
  E.TOLSAM = E.TOLSAS = E.TOLSUM = 1e-8;
  E.MAXFLA = E.MAXFLM = 100;
  E.MAXPD = 50;
  E.MAXSAM = E.MAXSAS = 100;
  E.SWIPCC = E.SWIPSA = 1e-6;
  E.RTFL = ROCKFLUID.RT;
  AIBI();

  GRID.NB = NBLOCKS;
  auto& B = BLOCKSTATE;
  B.PRES.allocate(NBLOCKS);
  B.NPHBLK.allocate(NBLOCKS);
  B.IFLASH.allocate(NBLOCKS);
  B.OMFR.allocate(NBLOCKS, NC);
  B.XPH.allocate(NBLOCKS, 3, NC);
  B.PHMFR.allocate(NBLOCKS, 3);
  B.ZFACT.allocate(NBLOCKS, 3);
  AQUEOUS.IZFLASH.allocate(NC);
  for (int n = 1; n <= NBLOCKS; ++n) {
    const double t = double((n - 1) / 2) / (NBLOCKS / 2);
    B.PRES(n) = n % 2 == 1 ? 1850.0 + 140.0 * t : 2100.0 + 200.0 * t;
    B.IFLASH(n) = 1;
    B.NPHBLK(n) = 2;
    for (int i = 1; i <= NC; ++i) B.OMFR(n, i) = FEED[i - 1];
  }
  EOSOPTS.IBFL = 0;
}

/// The counters of a run: the blocks left with two phases and the blocks flashed per second.
void report(benchmark::State& state) {
  int two = 0;
  for (int n = 1; n <= NBLOCKS; ++n) two += BLOCKSTATE.NPHBLK(n) == 3;
  state.counters["two_phase_blocks"] = two;
  state.counters["blocks_per_s"] =
      benchmark::Counter(double(NBLOCKS), benchmark::Counter::kIsIterationInvariantRate);
}

void InitialState(benchmark::State& state) {
  setup();
  for (auto _ : state) {
    for (int n = 1; n <= NBLOCKS; ++n) BLOCKSTATE.NPHBLK(n) = 2;
    FLASH(0);
    benchmark::ClobberMemory();
  }
  report(state);
}
BENCHMARK(InitialState)->Unit(benchmark::kMillisecond);

void PreviousState(benchmark::State& state) {
  setup();
  FLASH(0);
  for (auto _ : state) {
    FLASH(0);
    benchmark::ClobberMemory();
  }
  state.counters["blocks_per_s"] =
      benchmark::Counter(double(NBLOCKS), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PreviousState)->Unit(benchmark::kMillisecond);

/// Normal boiling points of the components [K] (Poling, Prausnitz and O'Connell, 5th ed., appendix A).
constexpr double TB_K[NC] = {111.66, 184.55, 231.02, 272.66, 341.88, 447.30};

void KValueRoad(benchmark::State& state) {
  setup();
  auto& K = CONSTANTS;
  K.TINY30 = 1e-30;
  K.EPS8B = 1e-8;
  K.P05B = 0.05;
  K.C5EM5 = 5e-5;
  ROCKFLUID.TEMPK = 620.0 * 5.0 / 9.0;
  auto& L = FLASHCTL;
  L.NCLAB = NC;
  for (int i = 1; i <= NC; ++i) {
    L.MWLAB(i) = MW[i - 1];
    L.OMLAB(i) = W[i - 1];
    L.PCLAB(i) = PC[i - 1] / sp(14.696);
    L.TCLAB(i) = TC[i - 1] * 5.0 / 9.0;
    L.TBOIL(i) = TB_K[i - 1];
    L.ZLAB(i) = FEED[i - 1];
    for (int j = 1; j <= NC; ++j) L.KIJLAB(i, j) = COMPONENTS.CIJ(i, j);
  }
  L.PLAB = 3500.0 / sp(14.696);
  PVTLAB();
  EOSOPTS.KI = 1;
  auto& B = BLOCKSTATE;
  for (int n = 1; n <= NBLOCKS; ++n) {
    const double t = double((n - 1) / 2) / (NBLOCKS / 2);
    B.PRES(n) = n % 2 == 1 ? 1300.0 + 600.0 * t : 3000.0 + 500.0 * t;
  }
  FLASH(0);
  for (auto _ : state) {
    FLASH(0);
    benchmark::ClobberMemory();
  }
  report(state);
}
BENCHMARK(KValueRoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
