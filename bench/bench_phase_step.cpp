// The phase-behaviour step PHASE_STEP_CART over 10,000 blocks of the example deck's six-component oil
// at 160 F, with the deck's flash options (minimisation stability test), ISINGL = 1 and no wells or
// neighbours: every block holding one hydrocarbon phase is then left off the full flash, every block
// holding two is tested.
//
// "one_phase": the blocks were flashed at 2120 to 2320 psia (one liquid phase) and are now 20 psi
// lower; "two_phase": flashed at 1870 to 2010 psia, just below the bubble point (about 2000 psia), and
// now 20 psi lower. Each iteration starts again from that state.
// Paths: "scalar" (IVECFL = 0: FLASH takes every block), "list_vflash" (IVECFL = 1, KI = 0: the
// one-phase list and VFLASH), "list_update" (IVECFL = 1, KI = 2: the one-phase list and the
// carried-forward two-phase update, with no change of the moles handed over).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "example_oil.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

using bench::NC;
constexpr int NBLOCKS = 10000;

enum class Path { Scalar, ListVflash, ListUpdate };

/// The limits, the fluid and the blocks flashed at pressures from p0 to p0 + span, then lowered by
/// 20 psi.
void setup(double p0, double span) {
  bench::allocate_limits(NBLOCKS);
  bench::load_oil();
  auto& E = EOSOPTS;
  E.TOLVFL = 1e-8;
  E.MAXVFL = 30;
  E.ITRK = 1;
  E.DMSLIM = 0.01;

  auto& B = BLOCKSTATE;
  for (int n = 1; n <= NBLOCKS; ++n) {
    B.PRES(n) = p0 + span * double(n - 1) / NBLOCKS;
    for (int i = 1; i <= NC; ++i) B.OMFR(n, i) = bench::OIL[i - 1];
  }
  FLASH_INIT_ALL();
  auto& F = FLASHCTL;
  for (int n = 1; n <= NBLOCKS; ++n) {
    B.PRES(n) -= 20.0;
    B.DPRES(n) = -20.0;
    for (int p = 1; p <= 3; ++p) F.PMOLESO(n, p) = B.PHMFR(n, p);
    for (int i = 1; i <= NC; ++i) F.TNKNEW(n, i) = B.OMFR(n, i);
  }
  RUNCONTROL.ISINGL = 1;
}

/// The block state a step changes, kept to start each iteration again.
struct Saved {
  std::vector<double> xph, phmfr, zfact, omfr, xex;
  std::vector<int> nphblk, old, iflash;
};
template <class T, int R>
std::vector<T> copy_of(const Array<T, R>& a) {
  return std::vector<T>(a.data(), a.data() + a.size());
}
template <class T, int R>
void restore(Array<T, R>& a, const std::vector<T>& v) {
  std::copy(v.begin(), v.end(), a.data());
}

void PhaseStep(benchmark::State& state, bool two_phase, Path path) {
  if (two_phase)
    setup(1870.0, 140.0);
  else
    setup(2120.0, 200.0);
  auto& B = BLOCKSTATE;
  auto& F = FLASHCTL;
  const Saved s{copy_of(B.XPH), copy_of(B.PHMFR),  copy_of(B.ZFACT),   copy_of(B.OMFR),
                copy_of(F.XEX), copy_of(B.NPHBLK), copy_of(F.NPHBLKO), copy_of(B.IFLASH)};
  EOSOPTS.IVECFL = path == Path::Scalar ? 0 : 1;
  EOSOPTS.KI = path == Path::ListUpdate ? 2 : 0;
  for (auto _ : state) {
    state.PauseTiming();
    restore(B.XPH, s.xph);
    restore(B.PHMFR, s.phmfr);
    restore(B.ZFACT, s.zfact);
    restore(B.OMFR, s.omfr);
    restore(F.XEX, s.xex);
    restore(B.NPHBLK, s.nphblk);
    restore(F.NPHBLKO, s.old);
    restore(B.IFLASH, s.iflash);
    state.ResumeTiming();
    PHASE_STEP_CART();
    benchmark::ClobberMemory();
  }
  int two = 0, listed = 0;
  for (int n = 1; n <= NBLOCKS; ++n) {
    two += B.NPHBLK(n) == 3;
    listed += path != Path::Scalar && F.VFDONE(n) >= 0.0;
  }
  state.counters["two_phase_blocks"] = two;
  state.counters["list_settled_blocks"] = listed;
  state.counters["blocks_per_s"] =
      benchmark::Counter(double(NBLOCKS), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(PhaseStep, one_phase_scalar, false, Path::Scalar)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PhaseStep, one_phase_list_vflash, false, Path::ListVflash)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PhaseStep, one_phase_list_update, false, Path::ListUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PhaseStep, two_phase_scalar, true, Path::Scalar)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PhaseStep, two_phase_list_vflash, true, Path::ListVflash)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PhaseStep, two_phase_list_update, true, Path::ListUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
