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
#include "mesh_state.hpp"
#include "grids/grids.hpp"
#include "grids/mesh_arrays.hpp"

namespace mrx {
namespace {

/// An n by n square mesh of 10 ft cells (or its triangles), placed straight into the mesh arrays, then
/// the control volumes and the geometry.
void build_mesh(int n, bool triangles) {
  const int nov = (n + 1) * (n + 1);
  const int noe = triangles ? 2 * n * n : n * n;
  bench::allocate_limits(nov);
  auto& S = SIZES;
  S.MAXNZM = 9;
  SOLVER.PCOEF.allocate(S.NBM, S.MAXNZM);
  auto& U = UGRID;
  U.NOE = noe;
  U.NOV = nov;
  U.MAXNBR = S.MAXNZM;
  U.DZMESH = 20.0;
  GRID.NB = nov;
  GRID.CF.allocate(noe);
  allocate_ug20_arrays();
  auto v = [n](int i, int j) { return 1 + i + j * (n + 1); };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const bool edge = i == 0 || j == 0 || i == n || j == n;
      GRID.XGP(v(i, j)) = 10.0 * i + (edge ? 0.0 : 1.5 * std::sin(0.7 * i + 1.3 * j));
      GRID.YGP(v(i, j)) = 10.0 * j + (edge ? 0.0 : 1.5 * std::cos(1.1 * i - 0.4 * j));
    }
  int e = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int c[4] = {v(i + 1, j + 1), v(i, j + 1), v(i, j), v(i + 1, j)};
      if (triangles) {
        const int t[2][3] = {{c[0], c[1], c[2]}, {c[0], c[2], c[3]}};
        for (const auto& tri : t) {
          U.NVEN(++e) = 3;
          for (int a = 0; a < 3; ++a) U.NVE(a + 1, e) = tri[a];
        }
      } else {
        U.NVEN(++e) = 4;
        for (int a = 0; a < 4; ++a) U.NVE(a + 1, e) = c[a];
      }
    }
  for (int el = 1; el <= noe; ++el) {
    GRID.PERMX(el) = 100 + el % 7, GRID.PERMY(el) = 60, GRID.PERMXY(el) = GRID.PERMYX(el) = 5;
    GRID.POR(el) = 0.2, GRID.CF(el) = 4e-6;
  }
  // The listing of the control volumes goes to the temporary directory.
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  UG_BUILD_CV();
  close_all_units();
  std::filesystem::current_path(here);
  UG_CV_NBR_INDEX();
  UG20_GEOMETRY();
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
