// The transport stages of a step on cubes of 10^3, 20^3 and 40^3 blocks (three phases, six
// components, a producer and an injector completed in every layer): the face stage before the solve
// (potentials, upstream table, first-order face values, mobilities, flux coefficients, phase fluxes)
// and the stage after it (potentials, phase fluxes, component balance, mole update).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_cube.hpp"
#include "data/groups.hpp"
#include "pressure/pressure.hpp"
#include "transport/transport.hpp"

namespace mrx {
namespace {

using bench::NC;
using bench::NP;

/// An n^3 cube with a three-phase state in every block, potentials that point both ways, and two wells.
void cube_state(int n) {
  bench::allocate_cube(n, 7);
  auto& G = GRID;
  RUNCONTROL.DT = 1e-6;
  auto& B = BLOCKSTATE;
  for (int i = 1; i <= G.NB; ++i) {
    const double s = 1.0 + 0.1 * std::sin(double(i));
    G.VB(i) = 25000.0;
    G.TX(i) = G.TY(i) = G.TZ(i) = 5.0 * s;
    B.PRES(i) = 3000.0 * s;
    for (int k = 1; k <= NC + 1; ++k) B.TNK(i, k) = 1000.0 * s;
    for (int p = 1; p <= NP; ++p) {
      B.RELPRM(i, p) = 0.2 * s;
      B.DENM(i, p) = 0.5 * p;
      B.VISCPH(i, p) = 0.5 / p;
      B.PMOLES(i, p) = 100.0 * s;
      for (auto* D : {&B.DPOTX, &B.DPOTY, &B.DPOTZ}) (*D)(i, p) = 0.1 * s;
      for (int k = 1; k <= NC; ++k) B.XPH(i, p, k) = 1.0 / NC;
    }
  }
  auto& W = WELLS;
  W.NW = 2;
  const int column[2] = {n + (n - 1) * n * n, 1};
  for (int w = 1; w <= 2; ++w) {
    W.IDIR(w) = 3;
    W.LZFIRST(w) = 1;
    W.LZLAST(w) = n;
    for (int l = 1; l <= n; ++l) {
      W.IWCBLK(l, w) = column[w - 1] + (l - 1) * n;
      for (int k = 1; k <= NC + 1; ++k) W.WCOMPF(w, l, k) = w == 1 ? -10.0 : 10.0;
    }
  }
  POT_DIFF_CART();
  UPSTREAM_CLEAR();
  FACE_UPSTREAM_CART();
  FACE_MOB_CART();
}

void per_block(benchmark::State& st) {
  st.counters["ns_per_block"] = benchmark::Counter(
      double(GRID.NB), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FaceStage(benchmark::State& st) {
  cube_state(int(st.range(0)));
  for (auto _ : st) {
    POT_DIFF_CART();
    UPSTREAM_CLEAR();
    FACE_UPSTREAM_CART();
    FACE_MOB_CART();
    FLUX_COEF_CART();
    PHASE_FLUX_CART();
    benchmark::DoNotOptimize(BLOCKSTATE.PVEL3.data());
  }
  per_block(st);
}
BENCHMARK(BM_FaceStage)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_AfterSolveStage(benchmark::State& st) {
  cube_state(int(st.range(0)));
  for (auto _ : st) {
    POT_DIFF_CART();
    PHASE_FLUX_CART();
    COMP_FLUX_CART();
    ZCOMP();
    benchmark::DoNotOptimize(BLOCKSTATE.OMFR.data());
  }
  per_block(st);
}
BENCHMARK(BM_AfterSolveStage)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
