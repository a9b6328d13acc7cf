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
// "OnePhaseStability": every block one liquid phase above the bubble point, between 2100 and 3500
// psia, as the oil zone of the example at every step: the flash of each block is the one-phase
// stability test (STMIN) of its feed, which finds it stable.
#include <benchmark/benchmark.h>

#include "example_oil.hpp"
#include "phase/phase.hpp"
#include "phase/pvtlab.hpp"

namespace mrx {
namespace {

using bench::MW;
using bench::NC;
using bench::PC;
using bench::TC;
using bench::W;
constexpr int NBLOCKS = 10000;
constexpr const double* FEED = bench::OIL;

void setup() {
  bench::allocate_limits(NBLOCKS);
  bench::load_oil();
  EOSOPTS.IEST = 1;
  auto& B = BLOCKSTATE;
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

void OnePhaseStability(benchmark::State& state) {
  setup();
  for (int n = 1; n <= NBLOCKS; ++n) BLOCKSTATE.PRES(n) = 2100.0 + 1400.0 * double(n - 1) / NBLOCKS;
  for (auto _ : state) {
    for (int n = 1; n <= NBLOCKS; ++n) BLOCKSTATE.NPHBLK(n) = 2;
    FLASH(0);
    benchmark::ClobberMemory();
  }
  report(state);
}
BENCHMARK(OnePhaseStability)->Unit(benchmark::kMillisecond);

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
