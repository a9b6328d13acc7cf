// The aqueous-phase updates of a time step over 10,000 blocks of the example deck's six-component oil
// with water at 160 F: half of the blocks between 1850 and 1990 psia (oil and gas), the other half
// between 2100 and 2300 psia (one liquid phase), as in the flash benchmark.
//
// "HenryReflash": gas solubility on (ISOLU = 1). The initial flash, the Henry table and the initial
// aqueous state are set once; every iteration is one HENRY_REFLASH at pressures 100 psi up from the
// start, so each call moves moles between the phases and re-flashes every block.
// "OilDissolution": oil dissolution on (IFOSW = 1) with a two-row partition table against the
// surfactant concentration and equilibrium transfer (the several-component iteration). Every iteration
// starts from the same state, fresh water in every block (nothing dissolved), restored outside the
// timing.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/units.hpp"
#include "data/readdim.hpp"
#include "example_oil.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

using bench::NC;
constexpr int NBLOCKS = 10000;
constexpr int NC1 = NC + 1;

/// The flashed oil with water: pressures, the initial flash with its slot placement, presence flags,
/// volumes, saturations, densities and the moles of each phase.
void setup_blocks(int isolu) {
  bench::allocate_limits(NBLOCKS);
  set_constants();  // the water constants of the Henry table too
  bench::load_oil();
  EOSOPTS.IEST = 1;
  EOSOPTS.IOIL = 1;  // a lone phase stays oleic (slot 2)
  EOSOPTS.ITRK = 1;
  EOSOPTS.DMSLIM = 0.01;
  AQUEOUS.ISOLU = isolu;
  ROCKFLUID.MW = 18.015;
  ROCKFLUID.VISCW = 0.4;
  RUNCONTROL.ISTART = 1;
  auto& B = BLOCKSTATE;
  auto& G = GRID;
  for (int n = 1; n <= NBLOCKS; ++n) {
    const double t = double((n - 1) / 2) / (NBLOCKS / 2);
    B.PRES(n) = n % 2 == 1 ? 1850.0 + 140.0 * t : 2100.0 + 200.0 * t;
    for (int i = 1; i <= NC; ++i) B.OMFR(n, i) = bench::OIL[i - 1];
  }
  FLASH_INIT_ALL();
  for (int n = 1; n <= NBLOCKS; ++n) {
    G.VB(n) = 1000.0;
    B.PORP(n) = 0.2;
    B.PV(n) = 200.0;
    const bool gas = B.PHMFR(n, 3) > 0.0;
    B.IPHASE(n, 1) = 1;
    B.IPHASE(n, 2) = 1;
    B.IPHASE(n, 3) = gas;
    B.SAT(n, 1) = 0.25;
    B.SAT(n, 2) = gas ? 0.55 : 0.75;
    B.SAT(n, 3) = gas ? 0.2 : 0.0;
    B.DENM(n, 1) = 3.44;
    B.DENM(n, 2) = 0.5;
    B.DENM(n, 3) = gas ? 0.12 : 0.0;
    B.PMOLES(n, 1) = B.SAT(n, 1) * B.DENM(n, 1) * B.PV(n);
    B.PMOLES(n, 2) = B.SAT(n, 2) * B.DENM(n, 2) * B.PV(n);
    B.PMOLES(n, 3) = B.SAT(n, 3) * B.DENM(n, 3) * B.PV(n);
    const double hc = B.PMOLES(n, 2) + B.PMOLES(n, 3);
    B.BMOLES(n) = B.PMOLES(n, 1) + hc;
    for (int i = 1; i <= NC; ++i) B.TNK(n, i) = hc * B.OMFR(n, i);
    B.TNK(n, NC1) = B.PMOLES(n, 1);
  }
}

void report(benchmark::State& state) {
  int two = 0;
  for (int n = 1; n <= NBLOCKS; ++n) two += BLOCKSTATE.PMOLES(n, 3) > 0.0;
  state.counters["gas_blocks"] = two;
  state.counters["blocks_per_s"] =
      benchmark::Counter(double(NBLOCKS), benchmark::Counter::kIsIterationInvariantRate);
}

void HenryReflash(benchmark::State& state) {
  setup_blocks(1);
  open_unit(2, "/dev/null", Status::Unknown);  // the Henry table is not kept
  HENRY_PRINT();
  HENRY_SOLUB();
  auto& A = AQUEOUS;
  auto& B = BLOCKSTATE;
  RUNCONTROL.DT = 1.0;
  for (int n = 1; n <= NBLOCKS; ++n) {
    A.AQWMOL(n) = A.TNKW(n, NC1);
    for (int k = 1; k <= NC1; ++k) {
      A.TNKOLD(n, k) = B.TNK(n, k);
      A.TNKWOLD(n, k) = A.TNKW(n, k);
    }
    B.PRES(n) += 100.0;
  }
  for (auto _ : state) {
    HENRY_REFLASH();
    benchmark::ClobberMemory();
  }
  report(state);
}
BENCHMARK(HenryReflash)->Unit(benchmark::kMillisecond);

void OilDissolution(benchmark::State& state) {
  setup_blocks(0);
  auto& A = AQUEOUS;
  auto& B = BLOCKSTATE;
  A.IFOSW = 1;
  IFTSURF.NSURFT = 1;
  IFTSURF.NOSWT = 2;
  A.SRFT.allocate(2);
  A.ROSWT.allocate(2, NC);
  A.ROSWTD.allocate(2, NC);
  A.SRFT(1) = 0.0;
  A.SRFT(2) = 0.01;
  for (int k = 1; k <= NC; ++k) {
    A.ROSWT(1, k) = 2e-4 * k;
    A.ROSWT(2, k) = 4e-4 * k;
    A.ROSWTD(2, k) = (A.ROSWT(2, k) - A.ROSWT(1, k)) / 0.01;
    A.RATEM(k) = 0.0;
  }
  for (int n = 1; n <= NBLOCKS; ++n) {
    TRACERS.TRCONC2(n, 1, 1) = 0.01 * double(n % 100) / 100.0;
    A.AQXW(n) = 1.0;
    A.XWAQ(n) = 1.0;
    for (int k = 1; k <= NC; ++k) A.AQCONC(n, k) = A.TNKW(n, k) = 0.0;
    A.TNKW(n, NC1) = B.PMOLES(n, 1);
    A.AQCONC(n, NC1) = B.PMOLES(n, 1) / GRID.VB(n);
  }
  // The entry state each call starts from: what OSLBW rewrites.
  const auto saved = [&] {
    std::vector<double> v;
    for (int n = 1; n <= NBLOCKS; ++n) {
      for (int p = 1; p <= 3; ++p)
        v.insert(v.end(), {B.SAT(n, p), B.PMOLES(n, p), B.DENM(n, p), B.PHMFR(n, p)});
      for (int k = 1; k <= NC1; ++k) v.insert(v.end(), {B.TNK(n, k), A.TNKW(n, k)});
      for (int k = 1; k <= NC; ++k) v.insert(v.end(), {B.XPH(n, 1, k), B.XPH(n, 2, k)});
      v.insert(v.end(), {A.XWAQ(n), A.AQXW(n), B.DENMAS(n, 1)});
    }
    return v;
  }();
  const auto restore = [&] {
    std::size_t m = 0;
    for (int n = 1; n <= NBLOCKS; ++n) {
      for (int p = 1; p <= 3; ++p) {
        B.SAT(n, p) = saved[m++];
        B.PMOLES(n, p) = saved[m++];
        B.DENM(n, p) = saved[m++];
        B.PHMFR(n, p) = saved[m++];
      }
      for (int k = 1; k <= NC1; ++k) {
        B.TNK(n, k) = saved[m++];
        A.TNKW(n, k) = saved[m++];
      }
      for (int k = 1; k <= NC; ++k) {
        B.XPH(n, 1, k) = saved[m++];
        B.XPH(n, 2, k) = saved[m++];
      }
      A.XWAQ(n) = saved[m++];
      A.AQXW(n) = saved[m++];
      B.DENMAS(n, 1) = saved[m++];
    }
  };
  for (auto _ : state) {
    state.PauseTiming();
    restore();
    state.ResumeTiming();
    OSLBW();
    benchmark::ClobberMemory();
  }
  report(state);
}
BENCHMARK(OilDissolution)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
