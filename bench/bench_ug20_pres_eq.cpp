// PRES_EQ_UG20 on two-dimensional element meshes of about 1,000, 10,000 and 40,000 vertices: squares
// (argument 0) or the same squares each split into two triangles (argument 1), slightly distorted; three
// phases, six components, every phase present at every vertex, one rate well and one pressure producer.
// The mesh, its control volumes and geometry are built once; each iteration is one assembly (element
// coefficients, interfaces, accumulation, wells, dispersion). Counter: nanoseconds per control volume.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "core/units.hpp"
#include "example_oil.hpp"
#include "grids/grids.hpp"
#include "grids/mesh_arrays.hpp"
#include "ug20_bench_mesh.hpp"

namespace mrx {
namespace {

/// An n by n square mesh of 10 ft cells, or its triangles.
void build_mesh(int n, bool triangles) {
  bench::build_ug20_mesh(n, [triangles](int, int) { return triangles; });
}

/// The fluid state of every vertex and the element mobilities.
void set_state() {
  auto& U = UGRID;
  auto& B = BLOCKSTATE;
  const int NC = bench::NC, NOV = U.NOV;
  COMPONENTS.NP = 3, COMPONENTS.NC = NC, COMPONENTS.NC1 = NC + 1;
  RUNCONTROL.DT = 1.0;
  for (int i = 1; i <= NOV; ++i) {
    B.PRES(i) = 3000 + 0.01 * i;
    B.VT(i) = 101, B.PV(i) = 100, B.DVTDP(i) = -1e-3;
    for (int p = 1; p <= 3; ++p) {
      B.PCAP(i, p) = p == 1 ? -5.0 : (p == 3 ? 3.0 : 0.0);
      B.SAT(i, p) = 1.0 / 3, B.RELPRM(i, p) = 0.2, B.DENM(i, p) = 0.3 * p, B.VISCPH(i, p) = 0.5;
      for (int k = 1; k <= NC; ++k) B.XPH(i, p, k) = 1.0 / NC;
    }
    for (int k = 1; k <= NC + 1; ++k) B.VBAR(i, k) = 0.5 + 0.1 * k;
  }
  for (int e = 1; e <= U.NOE; ++e)
    for (int p = 1; p <= 3; ++p)
      for (int k = 1; k <= NC + 1; ++k)
        for (int f = 1; f <= 4; ++f) U.UPMOBEL(f, k, p, e) = 0.1 + 0.01 * ((e + f + k + p) % 5);
  auto& W = WELLS;
  W.NW = 1;
  W.IWTYPE(1) = -2;
  W.IWCBLK(1, 1) = NOV / 2;
  W.WI(1, 1) = 5.0;
  W.PWCLEQ(1, 1) = 2500;
}

void BM_PresEqUg20(benchmark::State& st) {
  const int n = int(st.range(0));
  const bool triangles = st.range(1) == 1;
  build_mesh(n, triangles);
  set_state();
  for (auto _ : st) {
    PRES_EQ_UG20();
    benchmark::DoNotOptimize(SOLVER.PRHS.data());
  }
  st.counters["ns_per_control_volume"] = benchmark::Counter(
      double(st.iterations()) * UGRID.NOV * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PresEqUg20)->ArgsProduct({{31, 99, 199}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
