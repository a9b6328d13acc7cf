// The dispersion part of the grid-type-20 face stage (DARCY_VEL_G20, then DISPERSION_G20 with the
// velocity-dependent dispersivities, the element tensors, UG20_DISP_ELEM and DISP_FLUX_G20) on
// two-dimensional meshes of about 1,000, 10,000 and 40,000 vertices: squares (argument 0) or the same
// squares each split into two triangles (argument 1), slightly distorted; three phases, six
// components, every phase present at every vertex. Counter: nanoseconds per control volume and step.
#include <benchmark/benchmark.h>

#include "data/alloc.hpp"
#include "mesh_state.hpp"
#include "transport/transport.hpp"
#include "ug20_bench_mesh.hpp"

namespace mrx {
namespace {

void BM_DispersionUg20(benchmark::State& st) {
  const bool triangles = st.range(1) == 1;
  bench::build_ug20_mesh(int(st.range(0)), [triangles](int, int) { return triangles; });
  bench::set_mesh_state(4);
  auto& U = UGRID;
  auto& B = BLOCKSTATE;
  // A pressure field with a gradient across the mesh and viscosities varying along it.
  for (int v = 1; v <= U.NOV; ++v) {
    B.PRES(v) = 3000 + 0.5 * GRID.XGP(v) - 0.2 * GRID.YGP(v);
    for (int p = 1; p <= 3; ++p) B.IPHASE(v, p) = 1, B.VISCPH(v, p) = 0.5 + 1e-4 * GRID.XGP(v);
  }
  for (int e = 1; e <= U.NOE; ++e) {
    B.PORP(e) = 0.2;
    for (int f = 1; f <= U.NVEN(e); ++f)
      for (int p = 1; p <= 3; ++p) U.IUPEL(f, f, p, e) = 1.0;
  }
  auto& D = DISPERSION;
  GRID.IGEOM = 20;
  D.MDISP = 2;
  D.BETAL = 0.1, D.BETAT = 0.05, D.ALMAX = 50, D.ATMAX = 10;
  for (int p = 1; p <= 3; ++p) {
    D.ALPHAL(p) = 10, D.ALPHAT(p) = 1;
    for (int k = 1; k <= bench::NC; ++k) D.DIFFM(p, k) = 0.01;
  }
  alloc_disp_flux_g20();
  for (auto _ : st) {
    DARCY_VEL_G20();
    DISPERSION_G20();
    benchmark::DoNotOptimize(D.DISPFLX.data());
  }
  bench::count_per_control_volume(st);
}
BENCHMARK(BM_DispersionUg20)->ArgsProduct({{31, 99, 199}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrx
