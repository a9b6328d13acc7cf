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
#include "mesh_state.hpp"
#include "pressure/pressure.hpp"
#include "ug20_bench_mesh.hpp"

namespace mrx {
namespace {

/// An n by n square mesh of 10 ft cells, or its triangles.
void build_mesh(int n, bool triangles) {
  bench::build_ug20_mesh(n, [triangles](int, int) { return triangles; });
}

void BM_PresEqUg20(benchmark::State& st) {
  const int n = int(st.range(0));
  const bool triangles = st.range(1) == 1;
  build_mesh(n, triangles);
  bench::set_mesh_state(4);
  for (auto _ : st) {
    PRES_EQ_UG20();
    benchmark::DoNotOptimize(SOLVER.PRHS.data());
  }
  bench::count_per_control_volume(st);
}
BENCHMARK(BM_PresEqUg20)->ArgsProduct({{31, 99, 199}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
