// The derivative kernels of a time step over 10,000 blocks of the example deck's six-component fluid
// (Peng-Robinson at 160 F): PHASE_LISTS, EOS_Z_DERIV and EOS_LNPHI_DERIV with every block holding one
// hydrocarbon phase (the deck's oil at 3500 psia) and with every block holding two (oil and gas
// between 1400 and 1600 psia); the whole derivative sequence of a step (PHASE_LISTS, EOS_Z_DERIV,
// EOS_LNPHI_DERIV, DERCVT) on the same blocks with KI = 0 and KI = 2, and DERCVT alone on the two-phase
// blocks; and MCHOL_BLOCKS factorising and solving the 10,000 6 x 6 Gibbs-energy Hessians of the
// two-phase blocks.
#include <benchmark/benchmark.h>

#include "example_oil.hpp"
#include "pressure/pressure.hpp"

namespace mrx {
namespace {

using bench::NC;
constexpr int NBLOCKS = 10000;
// Phase compositions: the deck's oil and a gas in equilibrium with it near 1500 psia (rounded).
using bench::OIL;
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
  bench::allocate_limits(NBLOCKS);
  bench::load_oil();
  auto& C = COMPONENTS;
  auto& R = ROCKFLUID;
  R.DENSWS = 3.47;
  R.CW = 3.0e-6;
  R.PW = 14.7;
  INIT_IDMAT();
  auto& F = FLASHCTL;
  F.NCFL = NC;
  for (int i = 1; i <= NC; ++i) {
    F.BFL(i) = C.BEOS(i);
    for (int j = 1; j <= NC; ++j) F.AIJFL(i, j) = C.AIJ(i, j);
  }

  auto& B = BLOCKSTATE;
  for (int n = 1; n <= NBLOCKS; ++n) {
    const double t = double(n - 1) / (NBLOCKS - 1);
    B.PRES(n) = two_phase ? 1400.0 + 200.0 * t : 3400.0 + 200.0 * t;
    B.IPHASE(n, 1) = 1;
    B.PMOLES(n, 1) = B.TNK(n, NC + 1) = 50.0;
    B.DENM(n, 1) = 3.4;
    // Water saturation 0.3 in a compressible pore volume.
    B.PV(n) = 50.0 / (3.4 * 0.3);
    B.SAT(n, 1) = 0.3;
    GRID.POR(n) = 0.2;
    GRID.VB(n) = B.PV(n) / 0.2;
    GRID.CF(n) = 4.0e-6;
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

void OnePhaseBlocks(benchmark::State& state) {
  derivative_kernels(state, false);
}
BENCHMARK(OnePhaseBlocks)->Unit(benchmark::kMillisecond);

void TwoPhaseBlocks(benchmark::State& state) {
  derivative_kernels(state, true);
}
BENCHMARK(TwoPhaseBlocks)->Unit(benchmark::kMillisecond);

/// The step's derivative sequence; KI is set again before every pass, so that a fall-back of the
/// linearised update would show in ki_after rather than change the road measured. With `dercvt_only`
/// the kernels run once before the passes and each pass is DERCVT alone (it reads nothing it writes).
void step_derivatives(benchmark::State& state, bool two_phase, int ki, bool dercvt_only = false) {
  setup(two_phase);
  auto kernels = [] {
    PHASE_LISTS();
    EOS_Z_DERIV();
    EOS_LNPHI_DERIV();
  };
  if (dercvt_only) kernels();
  for (auto _ : state) {
    EOSOPTS.KI = ki;
    if (!dercvt_only) kernels();
    DERCVT();
    benchmark::ClobberMemory();
  }
  state.counters["ki_after"] = EOSOPTS.KI;
  state.counters["indefinite"] = FLASHCTL.NSPDCH;
  state.counters["blocks_per_s"] =
      benchmark::Counter(double(NBLOCKS), benchmark::Counter::kIsIterationInvariantRate);
}

void StepDerivativesOnePhaseKI0(benchmark::State& state) {
  step_derivatives(state, false, 0);
}
BENCHMARK(StepDerivativesOnePhaseKI0)->Unit(benchmark::kMillisecond);
void StepDerivativesOnePhaseKI2(benchmark::State& state) {
  step_derivatives(state, false, 2);
}
BENCHMARK(StepDerivativesOnePhaseKI2)->Unit(benchmark::kMillisecond);
void StepDerivativesTwoPhaseKI0(benchmark::State& state) {
  step_derivatives(state, true, 0);
}
BENCHMARK(StepDerivativesTwoPhaseKI0)->Unit(benchmark::kMillisecond);
void StepDerivativesTwoPhaseKI2(benchmark::State& state) {
  step_derivatives(state, true, 2);
}
BENCHMARK(StepDerivativesTwoPhaseKI2)->Unit(benchmark::kMillisecond);
void DercvtTwoPhaseKI0(benchmark::State& state) {
  step_derivatives(state, true, 0, true);
}
BENCHMARK(DercvtTwoPhaseKI0)->Unit(benchmark::kMillisecond);
void DercvtTwoPhaseKI2(benchmark::State& state) {
  step_derivatives(state, true, 2, true);
}
BENCHMARK(DercvtTwoPhaseKI2)->Unit(benchmark::kMillisecond);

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
