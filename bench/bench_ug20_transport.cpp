// The transport of grid type 20 on two-dimensional element meshes of about 1,000, 10,000 and 40,000
// vertices: squares (argument 0) or the same squares each split into two triangles (argument 1),
// slightly distorted; three phases, six components, every phase present at every vertex. The mesh, its
// control volumes and geometry are built once. BM_Ug20FaceStage: one face stage before the solve
// without dispersion (upstream weights, then element mobilities); BM_Ug20Update: one component balance
// after the solve from the element coefficients of one assembly. Counter: nanoseconds per control
// volume.
#include <benchmark/benchmark.h>

#include "grids/grids.hpp"
#include "mesh_state.hpp"
#include "pressure/pressure.hpp"
#include "transport/transport.hpp"
#include "ug20_bench_mesh.hpp"

namespace mrx {
namespace {

/// The mesh and the fluid state, with pressures that vary across the mesh so that the upstream
/// vertices differ from interface to interface.
void set_up(int n, bool triangles) {
  bench::build_ug20_mesh(n, [triangles](int, int) { return triangles; });
  bench::set_mesh_state(4);
  auto& B = BLOCKSTATE;
  for (int i = 1; i <= UGRID.NOV; ++i) {
    B.PRES(i) = 3000 + 0.5 * GRID.XGP(i) - 0.3 * GRID.YGP(i);
    for (int p = 1; p <= 3; ++p) B.IPHASE(i, p) = 1;
  }
}

void BM_Ug20FaceStage(benchmark::State& st) {
  set_up(int(st.range(0)), st.range(1) == 1);
  for (auto _ : st) {
    UPSTREAM_G20();
    UG20_ELEM_MOBILITY();
    benchmark::DoNotOptimize(UGRID.UPMOBEL.data());
  }
  bench::count_per_control_volume(st);
}
BENCHMARK(BM_Ug20FaceStage)->ArgsProduct({{31, 99, 199}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_Ug20Update(benchmark::State& st) {
  set_up(int(st.range(0)), st.range(1) == 1);
  UPSTREAM_G20();
  UG20_ELEM_MOBILITY();
  UG20_ELEM_COEF();
  for (auto _ : st) {
    COMP_UPDATE_G20();
    benchmark::DoNotOptimize(BLOCKSTATE.DTNK.data());
  }
  bench::count_per_control_volume(st);
}
BENCHMARK(BM_Ug20Update)->ArgsProduct({{31, 99, 199}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
