// The corner-point kernels of a step on sheared lattices of 10^3, 20^3 and 40^3 cells (every cell the
// parallelepiped of one tilted frame, a full permeability tensor, three phases, six components, a
// pressure producer and a rate injector completed in every layer): PRES_EQ_CP50 with IPRESS 1 (cell
// order) and 3 (renumbered for the Cartesian solvers), the stage before the pressure solve
// (POT_DIFF_G50X + UPSTREAM_G50), the stage after it (POT_DIFF_G50 + COMP_FLUX_G50), and CAPNUM_GRAD.
// The lattice, its geometry and transmissibilities are built once. Before timing, each kernel is run
// once with the heap allocations counted: a kernel that allocates fails its benchmark.
// Counter: nanoseconds per cell and step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

// The heap-allocation counter of the tests (it replaces the global operator new of this program).
#include "../tests/support/allocation_counter.hpp"
#include "bench_cube.hpp"
#include "data/cp_lattice.hpp"
#include "grids/cp_cell.hpp"
#include "grids/grids.hpp"
#include "pressure/pressure.hpp"
#include "rockfluid/rockfluid.hpp"
#include "transport/transport.hpp"

namespace mrx {
namespace {

using bench::NC;
using bench::NP;

/// The frame of every cell: a right-handed set tilted off every axis [ft].
const CpVec SHEAR[3] = {{10.0, 0.5, 1.5}, {2.0, 7.0, -0.8}, {0.7, 1.1, 3.0}};

/// An n^3 sheared lattice placed straight into the node arrays, its cell depths, geometry, neighbours
/// and face terms, a full permeability tensor and the transmissibilities.
void build_lattice(int n) {
  bench::allocate_cube(n, 7);
  auto& G = GRID;
  auto& C = CPGRID;
  G.IGEOM = 50;
  ALLOC_NODE_GRID();
  for (int K = 1; K <= n + 1; ++K)
    for (int J = 1; J <= n + 1; ++J)
      for (int I = 1; I <= n + 1; ++I) {
        const CpVec p = (double(I - 1) * SHEAR[0] + double(J - 1) * SHEAR[1]) +
                        (double(K - 1) * SHEAR[2] + CpVec{100, 50, 4000});
        const int t = cp_node_number(I, J, K);
        C.XCP(t) = p.x, C.YCP(t) = p.y, C.ZCP(t) = p.z;
      }
  for (int k = 1; k <= n; ++k)
    for (int j = 1; j <= n; ++j)
      for (int i = 1; i <= n; ++i) C.CPDEPTH(cp_cell_number(i, j, k)) = cp_cell_centre(i, j, k).z;
  CP_GEOMETRY();
  for (int c = 1; c <= G.NB; ++c) {
    G.PERMX(c) = 120, G.PERMY(c) = 80, G.PERMZ(c) = 30;
    G.PERMXY(c) = 15, G.PERMXZ(c) = -8, G.PERMYZ(c) = 6;
    G.VB(c) = 1.0 / C.CPVOL(c);
    G.POR(c) = 0.2;
    G.CF(c) = 5e-6;
  }
  TRANS_CP();
}

/// A three-phase state in every cell (pressures varying from cell to cell so that the faces' flows
/// run both ways), the face mobilities and compositions, two wells, and the upstream cells.
void set_state(int n) {
  auto& G = GRID;
  auto& B = BLOCKSTATE;
  RUNCONTROL.DT = 1.0;
  for (int i = 1; i <= G.NB; ++i) {
    const double s = 1.0 + 0.1 * std::sin(double(i));
    B.PRES(i) = 3000.0 * s;
    B.PV(i) = 0.2 * G.VB(i);
    B.VT(i) = B.PV(i) * s;
    B.DVTDP(i) = -1e-4 * G.VB(i);
    for (int k = 1; k <= NC + 1; ++k) B.VBAR(i, k) = 0.3 * s + 0.1 * k;
    for (int p = 1; p <= NP; ++p) {
      B.SAT(i, p) = 1.0 / NP;
      B.DENM(i, p) = 0.5 * p;
      B.DENMAS(i, p) = 20.0 * p;
      B.PCAP(i, p) = p == 1 ? -5.0 * s : (p == 3 ? 3.0 * s : 0.0);
      for (auto* F : {&B.FACEVX, &B.FACEVY, &B.FACEVZ}) (*F)(i, p) = 2.0 * s;
      for (int k = 1; k <= NC + 1; ++k)
        for (auto* X : {&B.XUPX, &B.XUPY, &B.XUPZ}) (*X)(i, p, k) = 1.0 / NC;
    }
  }
  // A pressure producer in column (n, n) and a rate injector in column (1, 1), all layers.
  auto& W = WELLS;
  W.NW = 2;
  for (int w = 1; w <= 2; ++w) {
    const int i = w == 1 ? n : 1;
    W.IWTYPE(w) = w == 1 ? -2 : 1;
    W.IDIR(w) = 3;
    W.LX(w) = W.LY(w) = i;
    W.LZFIRST(w) = 1;
    W.LZLAST(w) = n;
    for (int l = 1; l <= n; ++l) {
      W.IWCBLK(l, w) = cp_cell_number(i, i, l);
      W.WI(w, l) = 5.0;
      W.PWCLEQ(w, l) = 2500.0;
      for (int k = 1; k <= NC + 1; ++k) W.WCOMPF(w, l, k) = w == 1 ? -10.0 : 10.0;
    }
  }
  POT_DIFF_G50X();
  UPSTREAM_G50();
}

/// The lattice and state of n^3 cells, then one call of `kernel` with the allocations counted; false
/// (and the benchmark marked failed) when it allocated.
template <class Kernel>
bool prepare(benchmark::State& st, Kernel kernel) {
  const int n = int(st.range(0));
  build_lattice(n);
  set_state(n);
  allocations = 0;
  counting = true;
  kernel();
  counting = false;
  if (allocations == 0) return true;
  st.SkipWithError(("the kernel allocated " + std::to_string(allocations) + " times in one call").c_str());
  return false;
}

void per_cell(benchmark::State& st) {
  st.counters["ns_per_cell"] = benchmark::Counter(
      double(GRID.NB), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// IPRESS 3 renumbers PRES in place each call: a permutation, so the work of every call is the same.
void BM_PresEqCp50(benchmark::State& st) {
  SOLVER.IPRESS = int(st.range(1));
  if (!prepare(st, PRES_EQ_CP50)) return;
  for (auto _ : st) {
    PRES_EQ_CP50();
    benchmark::DoNotOptimize(SOLVER.PRHS.data());
  }
  per_cell(st);
}
BENCHMARK(BM_PresEqCp50)->ArgsProduct({{10, 20, 40}, {1, 3}})->Unit(benchmark::kMillisecond);

void before_solve() {
  POT_DIFF_G50X();
  UPSTREAM_G50();
}

void BM_PotDiffUpstreamG50(benchmark::State& st) {
  if (!prepare(st, before_solve)) return;
  for (auto _ : st) {
    before_solve();
    benchmark::DoNotOptimize(BLOCKSTATE.IUPW.data());
  }
  per_cell(st);
}
BENCHMARK(BM_PotDiffUpstreamG50)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void after_solve() {
  POT_DIFF_G50();
  COMP_FLUX_G50();
}

void BM_PotDiffCompFluxG50(benchmark::State& st) {
  if (!prepare(st, after_solve)) return;
  for (auto _ : st) {
    after_solve();
    benchmark::DoNotOptimize(BLOCKSTATE.DTNK.data());
  }
  per_cell(st);
}
BENCHMARK(BM_PotDiffCompFluxG50)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_CapnumGrad(benchmark::State& st) {
  if (!prepare(st, CAPNUM_GRAD)) return;
  for (auto _ : st) {
    CAPNUM_GRAD();
    benchmark::DoNotOptimize(RELPERM.TRAPNUM.data());
  }
  per_cell(st);
}
BENCHMARK(BM_CapnumGrad)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
