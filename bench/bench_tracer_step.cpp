// The tracer step and the polymer solution properties on cubes of 10^3, 20^3 and 40^3 blocks: three
// water tracers (the third adsorbing), first-order and third-order face values, without and with
// dispersion, an injector and a producer completed in every layer; the throughput that sets the
// substeps of a step, and a step carried in four substeps.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_cube.hpp"
#include "data/groups.hpp"
#include "data/ho_weights.hpp"
#include "processes/processes.hpp"
#include "processes/tracer_stages.hpp"

namespace mrx {
namespace {

using bench::NC;
using bench::NP;
// Builds one synthetic cube in the global groups and times the tracer and polymer routines on it.
// Every benchmark calls tracer_cube first, because it allocates the arrays and fills the state the
// timed routines work on, then adjusts what its own case needs. The state is not rebuilt between
// iterations, so a timed call starts from whatever the previous one left in the groups. Timings
// are also reported per block, which makes the three cube sizes comparable.
constexpr int NT = 3;

void tracer_cube(int n, int IUPSTW, int MDISP) {
  // Has to come first: the loops below take the block count G.NB and the neighbour table G.INBR
  // from it.
  bench::allocate_cube(n, 7, NT);
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  auto& T = TRACERS;
  RUNCONTROL.DT = 0.01;
  RUNCONTROL.IUPSTW = IUPSTW;
  HO_WEIGHTS();
  DISPERSION.MDISP = MDISP;
  AQUEOUS.IFOSW = 1;  // the dispersion tensor below stands for the step's
  CONSTANTS.PPM = 1e6;
  T.NCTR = NT;
  for (int t = 1; t <= NT; ++t) {
    T.ITYPET(t) = 1, T.IUNIT(t) = 1, T.RKT(t) = 0.3, T.DIFFT(1, t) = T.DIFFT(2, t) = 0.01;
    T.RLAMDA(t) = 0.001;
  }
  T.A1ADT(3) = 0.2, T.A2ADT(3) = 1e-3, T.BADT(3) = 0.01, T.NTRCAT1 = 1;
  for (int p = 1; p <= NP; ++p) T.FFL(p) = T.FFH(p) = 1.0;
  for (int i = 1; i <= G.NB; ++i) {
    // s stays between 0.9 and 1.1, so neighbouring blocks differ by a few per cent and the
    // differences between them do not vanish.
    const double s = 1.0 + 0.1 * std::sin(double(i));
    G.DXB(i) = G.DYB(i) = G.DZB(i) = 10.0;
    G.TX(i) = G.TY(i) = G.TZ(i) = 5.0 * s;
    B.VT(i) = 200.0 * s;
    B.PORP(i) = 0.2;
    B.PRES(i) = 3000.0;
    B.NPHBLK(i) = 3;
    for (int p = 1; p <= NP; ++p) {
      B.IPHASE(i, p) = 1;
      B.SAT(i, p) = 1.0 / NP;
      B.DENMAS(i, p) = 60.0 - 15.0 * p;
      B.DENM(i, p) = 0.5 * p;
      B.RELPRM(i, p) = 0.2 * s;
      B.VISCPH(i, p) = 0.5 * p;
      B.PVEL1(i, p) = 0.01 * s, B.PVEL2(i, p) = -0.02 * s, B.PVEL3(i, p) = 0.03 * s;
      // Direction 1 takes the neighbour as upstream block and directions 2 and 3 the block itself;
      // 0 marks a face with no neighbour.
      B.IUPW(i, p, 1) = G.INBR(i, 2) > 0 ? G.INBR(i, 2) : 0;
      B.IUPW(i, p, 2) = G.INBR(i, 4) > 0 ? i : 0;
      B.IUPW(i, p, 3) = G.INBR(i, 6) > 0 ? i : 0;
      // With 0.05 on the diagonal and 0.005 elsewhere the tensor is symmetric and positive
      // definite (eigenvalues 0.045, 0.045 and 0.06).
      for (auto* D : {&DISPERSION.DSP11, &DISPERSION.DSP22, &DISPERSION.DSP33}) (*D)(i, p) = 0.05;
      for (auto* D : {&DISPERSION.DSP12, &DISPERSION.DSP13, &DISPERSION.DSP21, &DISPERSION.DSP23,
                      &DISPERSION.DSP31, &DISPERSION.DSP32})
        (*D)(i, p) = 0.005;
      for (int t = 1; t <= NT; ++t) T.TRCONC2(i, p, t) = 1e-4 * s * t;
    }
    for (int t = 1; t <= NT; ++t) T.TRTOT(i, t) = 1.0 * s;
  }
  auto& W = WELLS;
  W.NW = 2;
  // First block of each well; later layers add n. For n = 10 well 1 holds blocks 910, 920, ...,
  // 1000 and well 2 holds 1, 11, ..., 91. IWCBLK takes the layer index first, WI and WCOMPF the
  // well.
  const int column[2] = {n + (n - 1) * n * n, 1};
  for (int w = 1; w <= 2; ++w) {
    W.IDIR(w) = 3, W.LX(w) = W.LY(w) = 1, W.LZFIRST(w) = 1, W.LZLAST(w) = n;
    W.IWTYPE(w) = w == 1 ? -1 : 1;
    for (int l = 1; l <= n; ++l) {
      W.IWCBLK(l, w) = column[w - 1] + (l - 1) * n;
      W.WI(w, l) = 1.0;
      for (int k = 1; k <= NC + 1; ++k) W.WCOMPF(w, l, k) = -1.0;
      for (int p = 1; p <= NP; ++p) W.phase_withdrawal(w, l, p) = -10.0;  // lbm/day of each phase
    }
    for (int t = 1; t <= NT; ++t) T.TRWELL(2, t) = 0.1;
  }
  COMPONENTS.CMW(1) = 16.0;
  ROCKFLUID.MW = 18.0;
}

void per_block(benchmark::State& st) {
  // The inverted rate is in seconds per block: 1,000 blocks at 1 ms an iteration give 1e-6 s,
  // which is 1,000 ns.
  st.counters["ns_per_block"] = benchmark::Counter(
      double(GRID.NB), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void time_tracer_steps(benchmark::State& st) {
  for (auto _ : st) {
    TRACER_STEP();
    benchmark::DoNotOptimize(TRACERS.TRTOT.data());
  }
  per_block(st);
}

void BM_TracerStep(benchmark::State& st) {
  tracer_cube(int(st.range(0)), int(st.range(1)), int(st.range(2)));
  time_tracer_steps(st);
}
BENCHMARK(BM_TracerStep)
    ->ArgsProduct({{10, 20, 40}, {1, 3}, {0, 1}})
    ->ArgNames({"n", "IUPSTW", "MDISP"})
    ->Unit(benchmark::kMillisecond);

// The throughput that decides the substeps, on its own, and a step of 3.6 passes of the fastest block's
// tracer, which goes in four substeps.
void BM_TracerThroughput(benchmark::State& st) {
  tracer_cube(int(st.range(0)), 1, int(st.range(1)));
  for (auto _ : st) benchmark::DoNotOptimize(tracer_throughput(RUNCONTROL.DT));
  per_block(st);
}
BENCHMARK(BM_TracerThroughput)
    ->ArgsProduct({{10, 20, 40}, {0, 1}})
    ->ArgNames({"n", "MDISP"})
    ->Unit(benchmark::kMillisecond);

void BM_TracerStepInFourSubsteps(benchmark::State& st) {
  tracer_cube(int(st.range(0)), int(st.range(1)), int(st.range(2)));
  RUNCONTROL.stable_bound = 1.0;
  // The throughput for a unit step gives the rate, so DT times rate is 3.6; against a bound of 1.0
  // that rounds up to four substeps. DT replaces the value tracer_cube set, so this must follow
  // it.
  RUNCONTROL.DT = 3.6 / tracer_throughput(1.0).rate;
  time_tracer_steps(st);
}
BENCHMARK(BM_TracerStepInFourSubsteps)
    ->ArgsProduct({{10, 20, 40}, {1, 3}, {0, 1}})
    ->ArgNames({"n", "IUPSTW", "MDISP"})
    ->Unit(benchmark::kMillisecond);

void BM_PolymerProps(benchmark::State& st) {
  tracer_cube(int(st.range(0)), 1, 0);
  auto& P = POLYMER;
  P.IFPLYT = 1, P.NPOLYT = 3;
  P.AP1 = 0.02, P.AP2 = 1e-4, P.AP3 = 1e-7, P.SSLOPE = -0.5;
  P.GAMMAC = 4.0, P.GAMHF = 10.0, P.POWN = 1.8, P.BRK = 0.1, P.CRK = 0.02;
  ROCKFLUID.VISCW = 0.5;
  auto& G = GRID;
  // tracer_cube leaves the permeabilities unset, so they are filled here before the timed loop.
  for (int i = 1; i <= G.NB; ++i) G.PERMX(i) = G.PERMY(i) = G.PERMZ(i) = 100.0;
  for (auto _ : st) {
    POLYMER_PROPS();
    benchmark::DoNotOptimize(BLOCKSTATE.VISCPH.data());
  }
  per_block(st);
}
BENCHMARK(BM_PolymerProps)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
