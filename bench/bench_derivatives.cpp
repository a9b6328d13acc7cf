// The derivative kernels of a time step over 10,000 blocks of the example deck's six-component fluid
// (Peng-Robinson at 160 F): PHASE_LISTS, EOS_Z_DERIV and EOS_LNPHI_DERIV with every block holding one
// hydrocarbon phase (the deck's oil at 3500 psia) and with every block holding two (oil and gas
// between 1400 and 1600 psia); and MCHOL_BLOCKS factorising and solving the 10,000 6 x 6 Gibbs-energy
// Hessians of the two-phase blocks.
#include <benchmark/benchmark.h>

#include "core/sp.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "pressure/pressure.hpp"

namespace mrx {
namespace {

constexpr int NC = 6;
constexpr int NBLOCKS = 10000;
// C1, C2, C3, n-C4, n-C6, n-C10 of the example deck: Pc [psia], Tc [R], acentric factor.
constexpr double PC[NC] = {667.0, 706.6, 616.1, 550.6, 438.7, 306.0};
constexpr double TC[NC] = {343.01, 549.58, 665.69, 765.22, 913.68, 1111.86};
constexpr double W[NC] = {0.011, 0.099, 0.152, 0.200, 0.300, 0.490};
constexpr double CIJ_LOW[NC][NC] = {{0},
                                    {0.0025},
                                    {0.0083, 0.0017},
                                    {0.0149, 0.0052, 0.0010},
                                    {0.0286, 0.0144, 0.0063, 0.0023},
                                    {0.0543, 0.0344, 0.0212, 0.0132, 0.0045}};
// Phase compositions: the deck's oil and a gas in equilibrium with it near 1500 psia (rounded).
constexpr double OIL[NC] = {0.40, 0.08, 0.06, 0.05, 0.11, 0.30};
constexpr double GAS[NC] = {0.86, 0.07, 0.035, 0.018, 0.012, 0.005};

/// Z of one composition at pressure P from FUGACITY, with the tables loaded uncompacted.
double z_of(const double* x, double P) {
  auto& F = FLASHCTL;
  for (int i = 1; i <= NC; ++i) F.XFL(2, i) = x[i - 1];
  F.JPFIRST = F.JPLAST = 2;
  EOSOPTS.PFL = P;
  int ISTD = 0;
  FUGACITY(ISTD);
  return F.ZFL(2);
}

void setup(bool two_phase) {
  reset_all_groups();
  auto& S = SIZES;
  S.NXM = NBLOCKS;
  S.NYM = S.NZM = 1;
  S.NBM = NBLOCKS;
  S.NPM = 3;
  S.NCM = NC;
  S.NCMT = S.NWM = S.NLAYM = S.NHSM = 1;
  S.MAXNZM = 7;
  S.NNODM = (NBLOCKS + 1) * 4;
  S.NBPM1 = 2 * NBLOCKS;
  S.NBCM = 1;
  S.NBB = NBLOCKS;
  S.NC2M = 2 * NC;
  S.NCM1 = NC + 1;
  S.NPCM = 2 * NC;
  S.NDIM_A30 = S.NDIM_A30B = 30;
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
  auto& K = CONSTANTS;
  K.ONE = 1.0;
  K.TWO = 2.0;
  K.THREE = 3.0;
  K.FOUR = 4.0;
  K.HALF = 0.5;
  K.EPS10 = 1e-10;
  K.EPS12 = 1e-12;
  K.SQRT2F = sp(1.4142135623730951);
  K.RSQRT8F = sp(0.35355339059327373);
  K.RGAS2 = sp(10.732);
  SOLVER.SRELPR = 2.220446049250313e-16;
  auto& R = ROCKFLUID;
  R.TEMPR = 620.0;
  R.TSTDR = 520.0;
  R.RT = K.RGAS2 * 620.0;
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
    C.OMEGAA(i) = 0.45724;
    C.OMEGAB(i) = 0.07780;
    for (int j = 1; j < i; ++j) C.CIJ(i, j) = C.CIJ(j, i) = CIJ_LOW[i - 1][j - 1];
  }
  EOSOPTS.IEOS = 1;
  EOSOPTS.RTFL = R.RT;
  AIBI();
  auto& F = FLASHCTL;
  F.NCFL = NC;
  for (int i = 1; i <= NC; ++i) {
    F.BFL(i) = C.BEOS(i);
    for (int j = 1; j <= NC; ++j) F.AIJFL(i, j) = C.AIJ(i, j);
  }

  GRID.NB = NBLOCKS;
  auto& B = BLOCKSTATE;
  for (int n = 1; n <= NBLOCKS; ++n) {
    const double t = double(n - 1) / (NBLOCKS - 1);
    B.PRES(n) = two_phase ? 1400.0 + 200.0 * t : 3400.0 + 200.0 * t;
    B.IPHASE(n, 1) = 1;
    B.PMOLES(n, 1) = 50.0;
    B.DENM(n, 1) = 3.4;
    B.NPHBLK(n) = two_phase ? 3 : 2;
    for (int p = 2; p <= (two_phase ? 3 : 2); ++p) {
      const double* x = p == 2 ? OIL : GAS;
      B.IPHASE(n, p) = 1;
      B.PMOLES(n, p) = p == 2 ? 70.0 : 30.0;
      B.DENM(n, p) = p == 2 ? 0.4 : 0.1;
      for (int i = 1; i <= NC; ++i) {
        B.XPH(n, p, i) = x[i - 1];
        B.IXPRES(n, p, i) = 1;
        B.IZPRES(n, i) = 1;
        B.OMFR(n, i) = OIL[i - 1];
      }
    }
  }
  // The roots as the flash would store them: one FUGACITY call per phase and block.
  for (int n = 1; n <= NBLOCKS; ++n) {
    B.ZFACT(n, 2) = z_of(OIL, B.PRES(n));
    if (two_phase) B.ZFACT(n, 3) = z_of(GAS, B.PRES(n));
  }
  EOS_MIX_SUMS();
}

void derivative_kernels(benchmark::State& state, bool two_phase) {
  setup(two_phase);
  for (auto _ : state) {
    PHASE_LISTS();
    EOS_Z_DERIV();
    EOS_LNPHI_DERIV();
    benchmark::ClobberMemory();
  }
  state.counters["slots"] = FLASHCTL.NPHSLT;
  state.counters["blocks_per_s"] =
      benchmark::Counter(double(NBLOCKS), benchmark::Counter::kIsIterationInvariantRate);
}

void OnePhaseBlocks(benchmark::State& state) { derivative_kernels(state, false); }
BENCHMARK(OnePhaseBlocks)->Unit(benchmark::kMillisecond);

void TwoPhaseBlocks(benchmark::State& state) { derivative_kernels(state, true); }
BENCHMARK(TwoPhaseBlocks)->Unit(benchmark::kMillisecond);

/// Copies the Gibbs-energy Hessians of the two-phase blocks into the batch arrays.
void load_hessians() {
  for (int j = 1; j <= NC; ++j)
    for (int i = 1; i <= NC; ++i)
      for (int b = 1; b <= NBLOCKS; ++b) HESSBL(b, i, j) = DLFDN2(b, i, j) + DLFDN3(b, i, j);
  for (int b = 1; b <= NBLOCKS; ++b) ADDBL(b) = 0.0;
}

void ModifiedCholeskyFactoriseAndSolve(benchmark::State& state) {
  setup(true);
  PHASE_LISTS();
  EOS_Z_DERIV();
  EOS_LNPHI_DERIV();
  for (int i = 1; i <= NC; ++i)
    for (int b = 1; b <= NBLOCKS; ++b) RHSBL(b, i) = 1.0 / i;
  for (auto _ : state) {
    state.PauseTiming();
    load_hessians();
    state.ResumeTiming();
    MCHOL_BLOCKS(NBLOCKS, NC, 3);
    benchmark::ClobberMemory();
  }
  int spd = 0;
  for (int b = 1; b <= NBLOCKS; ++b) spd += LSPDBL(b) != 0;
  state.counters["positive_definite"] = spd;
  state.counters["blocks_per_s"] =
      benchmark::Counter(double(NBLOCKS), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ModifiedCholeskyFactoriseAndSolve)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
