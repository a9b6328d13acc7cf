// Fluid-model kernels on the six-component oil of the example deck: FUGACITY on one phase slot and on
// a two-phase pair, FUGACITY_DERIV and FUGACITY_TRIAL_DERIV on the pair, and EOS_MIX_SUMS and
// VISC_LBC over 10,000 blocks.
#include <benchmark/benchmark.h>

#include <cmath>

#include "data/groups.hpp"
#include "fluid/fluid.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

constexpr int NC = 6;
// Phase slots are numbered from 1; these benchmarks put the liquid in slot 2 and the vapour in
// slot 3 and give slot 1 no composition.
constexpr int NP = 3;
constexpr int NBLOCKS = 10000;
constexpr double R = 10.732;
constexpr double TEMPR = 620.0;  // 160 F

// The six-component oil of the example deck (C1, C2, C3, NC4, NC6, NC10): Tc [R], Pc [psia],
// acentric factor, M, Vc [ft3/lb-mole], and its binary coefficients (lower triangle).
constexpr double TC[NC] = {343.01, 549.58, 665.69, 765.22, 913.68, 1111.86};
constexpr double PC[NC] = {667.0, 706.6, 616.1, 550.6, 438.7, 306.0};
constexpr double W[NC] = {0.011, 0.099, 0.152, 0.200, 0.300, 0.490};
constexpr double MWC[NC] = {16.043, 30.070, 44.097, 58.123, 86.177, 142.285};
constexpr double VC[NC] = {1.5794, 2.3307, 3.2037, 4.0847, 5.9428, 9.9955};
// Row is the higher component index. The zeros above the diagonal are placeholders, so read the
// table through kij().
constexpr double KIJ[NC][NC] = {{0, 0, 0, 0, 0, 0},
                                {0.0025, 0, 0, 0, 0, 0},
                                {0.0083, 0.0017, 0, 0, 0, 0},
                                {0.0149, 0.0052, 0.0010, 0, 0, 0},
                                {0.0286, 0.0144, 0.0063, 0.0023, 0, 0},
                                {0.0543, 0.0344, 0.0212, 0.0132, 0.0045, 0}};
// The deck's initial oil (one phase at 3500 psia), and its oil and gas at 1500 psia.
constexpr double FEED[NC] = {0.40, 0.08, 0.06, 0.05, 0.11, 0.30};
constexpr double LIQ[NC] = {0.3116, 0.0787, 0.0647, 0.0567, 0.1296, 0.3587};
constexpr double VAP[NC] = {0.8473, 0.0865, 0.0362, 0.0162, 0.0107, 0.0031};

// Symmetric lookup with zero-based indices: kij(0, 5) swaps to KIJ[5][0] = 0.0543, and the
// diagonal gives 0.
double kij(int i, int j) {
  return i >= j ? KIJ[i][j] : KIJ[j][i];
}

void pr_tables(double* a, double* b) {
  for (int i = 0; i < NC; ++i) {
    const double k = 0.37464 + 1.54226 * W[i] - 0.26992 * W[i] * W[i];
    const double s = 1 + k * (1 - std::sqrt(TEMPR / TC[i]));
    a[i] = 0.45724 * R * R * TC[i] * TC[i] / PC[i] * s * s;
    b[i] = 0.0778 * R * TC[i] / PC[i];
  }
}

// Prepares the flash arrays for a liquid and vapour pair at 1500 psia. The reset has to come
// before the allocations and values. The phase range JPFIRST to JPLAST is left to each benchmark,
// which must set it before calling FUGACITY.
void setup_flash() {
  reset_all_groups();
  auto& F = FLASHCTL;
  F.ZFL.allocate(NP);
  F.ZFLEOS.allocate(NP);
  F.XFL.allocate(NP, NC);
  F.BETAFL.allocate(NP);
  F.ACENFL.allocate(NC);
  F.BFL.allocate(NC);
  F.CSHFL.allocate(NC);
  F.AIJFL.allocate(NC, NC);
  F.AIJSFL.allocate(NC, NC);
  F.AIJDFL.allocate(NC, NC);
  F.AIJDSFL.allocate(NC, NC);
  F.LNPHIFL.allocate(NP, NC);
  F.fg_psi.allocate(NP, NC);
  F.fg_beta.allocate(NP, NC);
  F.fg_amix.allocate(NP);
  F.fg_bmix.allocate(NP);
  F.fg_log.allocate(NP);
  double a[NC], b[NC];
  pr_tables(a, b);
  F.NCFL = NC;
  for (int i = 1; i <= NC; ++i) {
    F.BFL(i) = b[i - 1];
    F.ACENFL(i) = W[i - 1];
    // Geometric-mean mixing rule reduced by the binary coefficient; on the diagonal it gives back
    // a[i - 1].
    for (int j = 1; j <= NC; ++j) F.AIJFL(i, j) = (1 - kij(i - 1, j - 1)) * std::sqrt(a[i - 1] * a[j - 1]);
    F.XFL(2, i) = LIQ[i - 1];
    F.XFL(3, i) = VAP[i - 1];
  }
  EOSOPTS.IEOS = 1;
  EOSOPTS.PFL = 1500.0;
  EOSOPTS.RTFL = R * TEMPR;
}

// Overrides the composition and pressure from setup_flash with the deck's feed at 3500 psia, and
// limits the phase range to slot 2, so the vapour left in slot 3 is outside the range.
void BM_FugacityOnePhase(benchmark::State& st) {
  setup_flash();
  for (int i = 1; i <= NC; ++i) FLASHCTL.XFL(2, i) = FEED[i - 1];
  EOSOPTS.PFL = 3500.0;
  FLASHCTL.JPFIRST = FLASHCTL.JPLAST = 2;
  int istd = 0;
  for (auto _ : st) {
    FUGACITY(istd);
    benchmark::DoNotOptimize(FLASHCTL.LNPHIFL.data());
  }
  // Reported so that a change in the computed result shows up beside a change in speed.
  st.counters["Z"] = FLASHCTL.ZFLEOS(2);
}
BENCHMARK(BM_FugacityOnePhase);

void BM_FugacityTwoPhasePair(benchmark::State& st) {
  setup_flash();
  FLASHCTL.JPFIRST = 2;
  FLASHCTL.JPLAST = 3;
  int istd = 0;
  for (auto _ : st) {
    FUGACITY(istd);
    benchmark::DoNotOptimize(FLASHCTL.LNPHIFL.data());
  }
  st.counters["Zliq"] = FLASHCTL.ZFLEOS(2);
  st.counters["Zvap"] = FLASHCTL.ZFLEOS(3);
}
BENCHMARK(BM_FugacityTwoPhasePair);

void BM_FugacityDerivTwoPhasePair(benchmark::State& st) {
  setup_flash();
  FLASHCTL.DLNPHIFL.allocate(NP, NC, NC);
  FLASHCTL.JPFIRST = FLASHCTL.JDFIRST = 2;
  FLASHCTL.JPLAST = FLASHCTL.JDLAST = 3;
  // The phase fractions sum to 1 and agree with the feed: for C1, 0.835 * 0.3116 + 0.165 * 0.8473
  // = 0.400.
  FLASHCTL.BETAFL(2) = 0.835;
  FLASHCTL.BETAFL(3) = 0.165;
  int istd = 0;
  // Evaluated once at the same state before the timed loop, so the timing covers the derivatives
  // alone.
  FUGACITY(istd);
  for (auto _ : st) {
    FUGACITY_DERIV(istd);
    benchmark::DoNotOptimize(FLASHCTL.DLNPHIFL.data());
  }
}
BENCHMARK(BM_FugacityDerivTwoPhasePair);

void BM_FugacityTrialDerivTwoPhasePair(benchmark::State& st) {
  setup_flash();
  FLASHCTL.DLNPHITR.allocate(NP, NC, NC);
  // Work vectors that setup_flash does not allocate; the other flash benchmarks here run without
  // them.
  FLASHCTL.st_w1.allocate(NC);
  FLASHCTL.st_w2.allocate(NC);
  FLASHCTL.JPFIRST = FLASHCTL.JDFIRST = 2;
  FLASHCTL.JPLAST = FLASHCTL.JDLAST = 3;
  int istd = 0;
  FUGACITY(istd);
  for (auto _ : st) {
    FUGACITY_TRIAL_DERIV(istd);
    benchmark::DoNotOptimize(FLASHCTL.DLNPHITR.data());
  }
}
BENCHMARK(BM_FugacityTrialDerivTwoPhasePair);

/// NBLOCKS blocks with oil and gas of slightly varying compositions and pressures.
void setup_blocks() {
  reset_all_groups();
  GRID.NB = NBLOCKS;
  COMPONENTS.NP = NP;
  COMPONENTS.NC = NC;
  auto& S = BLOCKSTATE;
  S.PRES.allocate(NBLOCKS);
  for (Array<double, 1>* a : {&S.BWORK1, &S.BWORK2, &S.BWORK3, &S.BWORK4, &S.BWORK5, &S.BWORKRP})
    a->allocate(NBLOCKS);
  for (Array<double, 2>* a : {&S.AMIX, &S.BMIX, &S.CMIX, &S.AAM, &S.BBM, &S.CCM, &S.DENM, &S.VISCPH})
    a->allocate(NBLOCKS, NP);
  S.IPHASE.allocate(NBLOCKS, NP);
  S.XPH.allocate(NBLOCKS, NP, NC);
  S.ASUM.allocate(NBLOCKS, NP, NC);
  S.ASUMD.allocate(NBLOCKS, NP, NC);
  auto& C = COMPONENTS;
  for (Array<double, 1>* a : {&C.BEOS, &C.CSHIFT, &C.TCRIT, &C.PCRIT, &C.VCRIT, &C.CMW, &C.VISLP, &C.XIVIS})
    a->allocate(NC);
  C.AIJ.allocate(NC, NC);
  C.AIJD.allocate(NC, NC);
  double a[NC], b[NC];
  pr_tables(a, b);
  for (int i = 1; i <= NC; ++i) {
    C.BEOS(i) = b[i - 1];
    C.CSHIFT(i) = 0.05 * b[i - 1];
    C.TCRIT(i) = TC[i - 1];
    C.PCRIT(i) = PC[i - 1];
    C.VCRIT(i) = VC[i - 1];
    C.CMW(i) = MWC[i - 1];
    for (int j = 1; j <= NC; ++j) C.AIJ(i, j) = (1 - kij(i - 1, j - 1)) * std::sqrt(a[i - 1] * a[j - 1]);
  }
  ROCKFLUID.TEMPR = TEMPR;
  ROCKFLUID.RTINV = 1 / (R * TEMPR);
  ROCKFLUID.RT2INV = ROCKFLUID.RTINV * ROCKFLUID.RTINV;
  RELPERM.LBCCOEF.allocate(5);
  const double lbc[5] = {1.023, 0.23364, 0.58533, -0.40758, 0.093324};
  for (int k = 1; k <= 5; ++k) RELPERM.LBCCOEF(k) = lbc[k - 1];
  // Has to follow the critical constants, molar masses and TEMPR set above. It runs once here,
  // outside the timed loops.
  VISC_STIEL_THODOS();
  for (int n = 1; n <= NBLOCKS; ++n) {
    // Runs from 0 to 96/97 and repeats every 97 blocks: n = 97 gives 0 and 1000 psia, n = 96 gives
    // about 1990 psia. The inputs are therefore the same on every run.
    const double t = double(n % 97) / 97.0;
    S.PRES(n) = 1000 + 1000 * t;
    for (int p = 1; p <= NP; ++p) S.IPHASE(n, p) = -1;
    S.DENM(n, 2) = 0.45 + 0.05 * t;
    S.DENM(n, 3) = 0.15 + 0.05 * t;
    for (int k = 1; k <= NC; ++k) {
      // Both compositions are the same in every block; only the pressure and the two densities
      // change with t.
      S.XPH(n, 2, k) = LIQ[k - 1];
      S.XPH(n, 3, k) = VAP[k - 1];
    }
  }
}

void BM_EosMixSums10k(benchmark::State& st) {
  setup_blocks();
  // Set after setup_blocks, because the reset at its start covers all groups.
  EOSOPTS.IEOS = 1;
  for (auto _ : st) {
    EOS_MIX_SUMS();
    benchmark::DoNotOptimize(BLOCKSTATE.AAM.data());
  }
  // The rate is blocks per second over all iterations, and kInvert turns it into seconds per
  // block. A pass of 1 ms over 10,000 blocks gives 1e-7, which the console prints as 100n.
  st.counters["ns_per_block"] = benchmark::Counter(
      double(NBLOCKS), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EosMixSums10k);

// Times the viscosity pass over densities, compositions and component constants that stay fixed
// between iterations, so each iteration repeats the same work.
void BM_ViscLbc10k(benchmark::State& st) {
  setup_blocks();
  for (auto _ : st) {
    VISC_LBC();
    benchmark::DoNotOptimize(BLOCKSTATE.VISCPH.data());
  }
  st.counters["ns_per_block"] = benchmark::Counter(
      double(NBLOCKS), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ViscLbc10k);

}  // namespace
}  // namespace mrx
