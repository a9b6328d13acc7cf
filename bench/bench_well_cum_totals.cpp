// WELL_CUM_TOTALS over 64,000 blocks of seven components (six hydrocarbons and water), three phases and
// two wells, without and with aqueous solubility.
#include <benchmark/benchmark.h>

#include "data/groups.hpp"
#include "wells/wells.hpp"

namespace mrx {
namespace {

// Builds a synthetic state in the shared groups, then times one routine on it. The setup runs
// outside the timed loop and is not repeated between iterations, so each pass starts from what the
// last one left.
constexpr int NBLOCKS = 64000;
constexpr int NC = 6;
constexpr int NC1 = NC + 1;
constexpr int NP = 3;
constexpr int NW = 2;

void setup(int ISOLU) {
  reset_all_groups();
  GRID.NB = NBLOCKS;
  COMPONENTS.NP = NP;
  COMPONENTS.NC = NC;
  COMPONENTS.NC1 = NC1;
  WELLS.NW = NW;
  AQUEOUS.ISOLU = ISOLU;
  RUNCONTROL.DT = 1.0;
  auto& B = BLOCKSTATE;
  B.TNK.allocate(NBLOCKS, NC1);
  B.BMOLES.allocate(NBLOCKS);
  B.PMOLES.allocate(NBLOCKS, NP);
  B.PHMFR.allocate(NBLOCKS, NP);
  AQUEOUS.TNKW.allocate(NBLOCKS, NC1);
  AQUEOUS.QWAQ.allocate(NW, NC1);
  for (int i = 1; i <= NC1; ++i)
    for (int n = 1; n <= NBLOCKS; ++n) {
      // Values run from 11.0001 (component 1, block 1) to 23.4 (component 7, block 64000).
      B.TNK(n, i) = 10.0 + i + 1e-4 * n;
      AQUEOUS.TNKW(n, i) = 0.1 * i;
    }
  for (int n = 1; n <= NBLOCKS; ++n) {
    // Phases 2 and 3 split each block 0.7 to 0.3; phase 1 keeps the zero from allocation.
    B.PHMFR(n, 2) = 0.7;
    B.PHMFR(n, 3) = 0.3;
  }
  auto& W = WELLS;
  W.QWCOMP.allocate(NW, NC1);
  W.QWPH.allocate(NW, NP);
  W.QWOILADJ.allocate(NW, NP);
  for (int i = 1; i <= NC1; ++i) {
    W.QWCOMP(1, i) = 5.0;
    W.QWCOMP(2, i) = -3.0;
  }
  W.QWPH(2, 2) = -40.0;
  auto& BAL = BALANCE;
  for (Array<double, 1>* a : {&BAL.CUMINJ, &BAL.CUMPRO, &BAL.CUMNETP, &BAL.CUMINPL}) a->allocate(NC1);
  BAL.CUMPPH.allocate(NP);
}

void BM_WellCumTotals64k(benchmark::State& st) {
  setup(int(st.range(0)));
  for (auto _ : st) {
    WELL_CUM_TOTALS();
    benchmark::DoNotOptimize(BLOCKSTATE.PMOLES.data());
  }
  // Blocks times iterations over time, inverted, is seconds per block: a pass of 64 microseconds
  // gives 1e-9.
  st.counters["ns_per_block"] = benchmark::Counter(
      double(NBLOCKS), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WellCumTotals64k)->Arg(0)->Arg(1);

}  // namespace
}  // namespace mrx
