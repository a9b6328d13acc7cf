#pragma once
// An n by n square mesh of 10 ft cells for the grid-type-20 benchmarks, slightly distorted inside,
// placed straight into the mesh arrays, then its control volumes and geometry. Each square is one
// quadrilateral or two triangles, as `split(i, j)` says for the square at column i, row j.
#include <cmath>
#include <filesystem>

#include "core/units.hpp"
#include "example_oil.hpp"
#include "grids/grids.hpp"
#include "grids/mesh_arrays.hpp"

namespace mrx::bench {

template <class Split>
void build_ug20_mesh(int n, const Split& split) {
  const int nov = (n + 1) * (n + 1);
  int noe = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) noe += split(i, j) ? 2 : 1;
  allocate_limits(nov);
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
      if (split(i, j)) {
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

}  // namespace mrx::bench
