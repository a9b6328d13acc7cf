// The transport stages of a step on cubes of 10^3, 20^3 and 40^3 blocks (three phases, six
// components, a producer and an injector completed in every layer): the face stage before the solve
// (potentials, upstream table, first-order face values, mobilities, flux coefficients, phase fluxes)
// and the stage after it (potentials, phase fluxes, component balance, mole update); the higher-order
// face values (two-point, third order, TVD), the physical dispersion with MDISP 1 and 2, and the
// aqueous balance with gas solubility, per block-step.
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
  // Sizes, saturations, porosities, aqueous compositions and dispersion data, varying by block.
  for (int i = 1; i <= G.NB; ++i) {
    const double s = 1.0 + 0.1 * std::sin(double(i));
    G.DXB(i) = G.DYB(i) = G.DZB(i) = 30.0;
    B.PORP(i) = 0.2 * s;
    AQUEOUS.XWAQ(i) = 0.9 * s / 1.1;
    for (int p = 1; p <= NP; ++p) B.SAT(i, p) = 1.0 / NP;
    for (int k = 1; k <= NC; ++k) {
      B.XPH(i, 1, k) = (1.0 - AQUEOUS.XWAQ(i)) / NC;
      for (int p = 2; p <= NP; ++p) B.XPH(i, p, k) = (1.0 + 0.2 * std::sin(double(i * k + p))) / NC;
    }
  }
  auto& D = DISPERSION;
  for (int p = 1; p <= NP; ++p) {
    D.ALPHAL(p) = 3.0;
    D.ALPHAT(p) = 0.3;
    for (int k = 1; k <= NC; ++k) D.DIFFM(p, k) = 0.01;
  }
  D.BETAL = D.BETAT = 0.1;
  D.ALMAX = 10.0;
  D.ATMAX = 1.0;
  POT_DIFF_CART();
  UPSTREAM_CLEAR();
  FACE_UPSTREAM_CART();
  FACE_MOB_CART();
}

/// Geometric weights of a uniform grid: 1/6 for the third-order values, 2 for the TVD limiter.
void uniform_weights(double w) {
  auto& G = GRID;
  for (auto* f : {&G.FACEG1, &G.FACEG2, &G.FACEG3, &G.FACEG4, &G.FACEG5, &G.FACEG6}) f->fill(w);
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

void BM_FaceValuesTwoPoint(benchmark::State& st) {
  cube_state(int(st.range(0)));
  RUNCONTROL.IUPSTW = 2;
  uniform_weights(1.0 / 6.0);
  for (auto _ : st) {
    FACE_UPSTREAM_CART();
    FACE_COMP_2PT();
    FACE_KR_2PT();
    benchmark::DoNotOptimize(BLOCKSTATE.XUPX.data());
  }
  per_block(st);
}
BENCHMARK(BM_FaceValuesTwoPoint)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

/// Third-order (IUPSTW 3) and TVD (IUPSTW 4) face compositions and relative permeabilities.
void BM_FaceValuesHigherOrder(benchmark::State& st) {
  cube_state(int(st.range(0)));
  RUNCONTROL.IUPSTW = int(st.range(1));
  uniform_weights(st.range(1) == 4 ? 2.0 : 1.0 / 6.0);
  for (auto _ : st) {
    FACE_UPSTREAM_CART();
    FACE_COMP_HO();
    FACE_KR_HO();
    benchmark::DoNotOptimize(BLOCKSTATE.XUPX.data());
  }
  per_block(st);
}
BENCHMARK(BM_FaceValuesHigherOrder)->ArgsProduct({{10, 20, 40}, {3, 4}})->Unit(benchmark::kMillisecond);

void BM_DispersionCart(benchmark::State& st) {
  cube_state(int(st.range(0)));
  DISPERSION.MDISP = int(st.range(1));
  FLUX_COEF_CART();
  PHASE_FLUX_CART();
  for (auto _ : st) {
    DISPERSION_CART();
    benchmark::DoNotOptimize(DISPERSION.DISPFLX.data());
  }
  per_block(st);
}
BENCHMARK(BM_DispersionCart)->ArgsProduct({{10, 20, 40}, {1, 2}})->Unit(benchmark::kMillisecond);

void BM_CompFluxCartAq(benchmark::State& st) {
  cube_state(int(st.range(0)));
  AQUEOUS.ISOLU = 1;
  DISPERSION.MDISP = 1;
  WELLS.QWCOMP(1, NC + 1) = -10.0;
  FACE_AQ_INIT();
  FLUX_COEF_CART();
  PHASE_FLUX_CART();
  for (auto _ : st) {
    COMP_FLUX_CART_AQ();
    benchmark::DoNotOptimize(AQUEOUS.DTNKW.data());
  }
  per_block(st);
}
BENCHMARK(BM_CompFluxCartAq)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
