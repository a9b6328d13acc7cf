// The element transport of grid type 30 on the meshes of the grid-30 pressure benchmark (1,000 and
// 8,000 vertices, hexahedra: argument 0, tetrahedra: argument 1), three phases, six components: the
// face stage of a step (element densities, upstream weights, interface mobilities) and the component
// update after the solve, each on the element coefficients one assembly left. Counters: nanoseconds
// per control volume, and the heap allocations of the timed calls, which must be none.
#include <benchmark/benchmark.h>

#include "../tests/support/allocation_counter.hpp"
#include "grids/grids.hpp"
#include "transport/transport.hpp"
#include "ug30_bench_mesh.hpp"

namespace mrx {
namespace {

/// The benchmark mesh with every phase present, mass densities and a pressure field that varies in
/// every direction, so that the upstream ends differ between edges and phases.
void build(benchmark::State& st) {
  bench::build_ug30_mesh(int(st.range(0)), st.range(1) == 1);
  auto& B = BLOCKSTATE;
  const auto& G = GRID;
  const double denmas[3] = {62.4, 45.0, 8.0};
  for (int i = 1; i <= UGRID.NOV; ++i) {
    B.PRES(i) = 3000 + 0.3 * G.XGP(i) - 0.2 * G.YGP(i) + 0.35 * G.ZGP(i);
    for (int p = 1; p <= 3; ++p) B.IPHASE(i, p) = 1, B.DENMAS(i, p) = denmas[p - 1];
  }
  allocations = 0;
}

void finish(benchmark::State& st, const char* what) {
  close_all_units();
  bench::count_per_control_volume(st);
  st.counters["allocations"] = double(allocations);
  if (allocations > 0) st.SkipWithError(what);
}

void BM_FaceStageUg30(benchmark::State& st) {
  build(st);
  for (auto _ : st) {
    counting = true;
    UG_ELEM_DENSITY();
    UPSTREAM_G30();
    UG30_ELEM_MOBILITY();
    counting = false;
    benchmark::DoNotOptimize(UGRID.UPMOBEL.data());
  }
  finish(st, "the face stage allocated on the heap");
}

void BM_CompUpdateUg30(benchmark::State& st) {
  build(st);
  for (auto _ : st) {
    counting = true;
    COMP_UPDATE_G30();
    counting = false;
    benchmark::DoNotOptimize(BLOCKSTATE.DTNK.data());
  }
  finish(st, "COMP_UPDATE_G30 allocated on the heap");
}

// 9 and 19 boxes a side: 1,000 and 8,000 vertices.
BENCHMARK(BM_FaceStageUg30)->ArgsProduct({{9, 19}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompUpdateUg30)->ArgsProduct({{9, 19}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
