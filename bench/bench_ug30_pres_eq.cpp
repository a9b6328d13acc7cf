// PRES_EQ_UG30 on three-dimensional element meshes of 1,000 and 8,000 vertices: n x n x n boxes of
// 10 ft as hexahedra (argument 0) or each box cut into six tetrahedra round its diagonal (argument 1),
// the interior vertices moved; three phases, six components, every phase present at every vertex, one
// pressure producer. The mesh is written to "MESH.TXT" in the temporary directory and read, then the
// control volumes and the geometry are built once; each iteration is one assembly (element
// coefficients, interfaces, accumulation, well, dispersion, the "maw.txt" records). Counters:
// nanoseconds per control volume, and the heap allocations of the timed calls, which must be none.
#include <benchmark/benchmark.h>

#include "../tests/support/allocation_counter.hpp"
#include "core/units.hpp"
#include "grids/grids.hpp"
#include "pressure/pressure.hpp"
#include "ug30_bench_mesh.hpp"

namespace mrx {
namespace {

void BM_PresEqUg30(benchmark::State& st) {
  bench::build_ug30_mesh(int(st.range(0)), st.range(1) == 1);
  allocations = 0;
  for (auto _ : st) {
    counting = true;
    PRES_EQ_UG30();
    counting = false;
    benchmark::DoNotOptimize(SOLVER.PRHS.data());
  }
  close_all_units();
  bench::count_per_control_volume(st);
  st.counters["allocations"] = double(allocations);
  if (allocations > 0) st.SkipWithError("PRES_EQ_UG30 allocated on the heap");
}
// 9 and 19 boxes a side: 1,000 and 8,000 vertices.
BENCHMARK(BM_PresEqUg30)->ArgsProduct({{9, 19}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
