// The geomechanics displacement system on n x n x n brick cells (n = 10, 20, 30) of 40 x 40 x 15 in, with
// moduli varying by layer, the base fixed and rollers on the x and y faces, loaded on the top:
// PE_STIFFNESS followed by the compressed-row build, once; the step's PE_SOLVE in mode 1 (MR 30,
// tolerances 1E-8); and the product with the stored stiffness. Counter: solver inner iterations.
// The solver writes its lines on the console: run with stdout sent elsewhere and --benchmark_out.
#include <benchmark/benchmark.h>

#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "geomech/pe_elements.hpp"
#include "geomech/poroe_arrays.hpp"

namespace mrx {
namespace {

int node_of(int i, int j, int k) {
  return j + (k - 1) * (GRID.NY + 1) + (i - 1) * (GRID.NY + 1) * (GRID.NZ + 1);
}

/// The lattice, the material, the solver settings and a top load; the stiffness not yet assembled.
void lattice(int n) {
  reset_all_groups();
  auto& G = GRID;
  auto& M = GEOMECH;
  G.IGEOM = 31, G.NX = G.NY = G.NZ = n, G.NB = n * n * n;
  G.IBLK.allocate(n, n, n);
  G.DXB.allocate(G.NB), G.DYB.allocate(G.NB), G.DZB.allocate(G.NB);
  alloc_poroe_arrays();
  M.FTPERIN = 1.0 / 12.0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      for (int k = 1; k <= n; ++k) {
        const int b = j + (k - 1) * n + (i - 1) * n * n;
        G.IBLK(i, j, k) = b;
        G.DXB(b) = G.DYB(b) = 40.0 * M.FTPERIN;
        G.DZB(b) = 15.0 * M.FTPERIN;
        M.EMODUL(b) = k % 3 == 0 ? 4.0e5 : 1.5e5;
        M.EPOISS(b) = k % 3 == 0 ? 3.0e5 : 1.0e5;
        M.EBIOTA(b) = 0.8;
      }
  M.PESOLVER = 1, M.PEGMRESMAXIT = 200, M.PEGMRESMR = 30, M.PEGMRESTOL_ABS = 1e-8, M.PEGMRESTOL_REL = 1e-8;
  PE_NODE_OFFSETS();
  PE_LOCAL_TABLES();
}

/// Prescribed degrees of freedom as the boundary treatment leaves them: couplings zeroed, diagonal kept.
void constrain(int n, int d) {
  auto& M = GEOMECH;
  const int nnod = int(M.STIFFD.extent(2));
  const int off[3][2] = {{2, 3}, {2, 5}, {3, 5}};
  M.STIFFD(off[d - 1][0], n) = M.STIFFD(off[d - 1][1], n) = 0.0;
  for (int s = 1; s <= 13; ++s) {
    for (int c = 0; c < 3; ++c) M.STIFFO(d + 3 * c, s, n) = 0.0;
    const int r = n + M.NODOFF(s);
    if (r <= nnod)
      for (int c = 1; c <= 3; ++c) M.STIFFO(3 * (d - 1) + c, s, r) = 0.0;
  }
}

void boundaries_and_load(int n) {
  for (int i = 1; i <= n + 1; ++i)
    for (int j = 1; j <= n + 1; ++j)
      for (int k = 1; k <= n + 1; ++k) {
        const int nd = node_of(i, j, k);
        if (i == 1 || i == n + 1) constrain(nd, 1);
        if (j == 1 || j == n + 1) constrain(nd, 2);
        if (k == n + 1)
          for (int d = 1; d <= 3; ++d) constrain(nd, d);
        if (k == 1) GEOMECH.PEFORCE(nd, 3) = 1000.0 * 40.0 * 40.0 * (1.0 + 0.1 * ((i + j) % 3));
      }
}

void BM_StiffnessAndBuild(benchmark::State& st) {
  const int n = int(st.range(0));
  for (auto _ : st) {
    st.PauseTiming();
    lattice(n);
    st.ResumeTiming();
    PE_STIFFNESS();
    pe_build_matrix();
  }
}

void BM_SolveStep(benchmark::State& st) {
  const int n = int(st.range(0));
  lattice(n);
  PE_STIFFNESS();
  boundaries_and_load(n);
  PE_SOLVE(0);
  for (auto _ : st) PE_SOLVE(1);
  st.counters["iterations"] = SOLVER.gmres_iterations;
}

void BM_StoredProduct(benchmark::State& st) {
  const int n = int(st.range(0));
  lattice(n);
  PE_STIFFNESS();
  for (double& u : GEOMECH.DISP) u = 1e-3;
  for (auto _ : st) {
    pe_subtract_product(GEOMECH.DISP, GEOMECH.DIRLOAD);
    benchmark::DoNotOptimize(GEOMECH.DIRLOAD.data());
  }
}

BENCHMARK(BM_StiffnessAndBuild)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SolveStep)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredProduct)->Arg(10)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
