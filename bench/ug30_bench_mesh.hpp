#pragma once
// The three-dimensional element meshes of the grid-type-30 benchmarks: n x n x n boxes of 10 ft as
// hexahedra or each box cut into six tetrahedra round its diagonal, the interior vertices moved. The
// mesh is written to "MESH.TXT" in the temporary directory and read, then the control volumes, the
// geometry and the fluid state of mesh_state.hpp are set up, and one assembly of the pressure equation
// leaves the element coefficients.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "core/units.hpp"
#include "example_oil.hpp"
#include "grids/grids.hpp"
#include "mesh_state.hpp"
#include "pressure/pressure.hpp"

namespace mrx::bench {

struct Lattice {
  int n;
  double x(int i, int j, int k) const { return 10.0 * i + shift(i, j, k, 0.7, 1.3, 0.5); }
  double y(int i, int j, int k) const { return 10.0 * j + shift(i, j, k, 1.1, -0.4, 0.9); }
  double z(int i, int j, int k) const { return 10.0 * k + shift(i, j, k, -0.6, 0.8, 1.7); }
  /// Up to 1.5 ft off the lattice point inside the box, nothing on its faces.
  double shift(int i, int j, int k, double a, double b, double c) const {
    const bool face = i == 0 || j == 0 || k == 0 || i == n || j == n || k == n;
    return face ? 0.0 : 1.5 * std::sin(a * i + b * j + c * k);
  }
  int v(int i, int j, int k) const { return 1 + i + j * (n + 1) + k * (n + 1) * (n + 1); }
};

/// Six times the signed volume of the tetrahedron of lattice points p[0..3], each (i, j, k).
inline double tet_det(const Lattice& L, const int (*p)[3]) {
  double e[3][3];
  for (int r = 0; r < 3; ++r) {
    const int* a = p[0];
    const int* b = p[r + 1];
    e[r][0] = L.x(b[0], b[1], b[2]) - L.x(a[0], a[1], a[2]);
    e[r][1] = L.y(b[0], b[1], b[2]) - L.y(a[0], a[1], a[2]);
    e[r][2] = L.z(b[0], b[1], b[2]) - L.z(a[0], a[1], a[2]);
  }
  return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
         e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
         e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

/// The text of "MESH.TXT" for the lattice of n boxes a side: hexahedra in the file's node order (the
/// last two nodes of each four-node face reversed), or six positively numbered tetrahedra a box.
inline std::string ug30_mesh_text(const Lattice& L, bool tetrahedra) {
  const int n = L.n, nov = (n + 1) * (n + 1) * (n + 1), boxes = n * n * n;
  std::string t = "30 benchmark mesh\n" + std::to_string(nov) + " " +
                  std::to_string(tetrahedra ? 6 * boxes : 0) + " 0 " +
                  std::to_string(tetrahedra ? 0 : boxes) + " 0\n";
  for (int k = 0; k <= n; ++k)
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i)
        t += std::to_string(L.x(i, j, k)) + " " + std::to_string(L.y(i, j, k)) + " " +
             std::to_string(L.z(i, j, k)) + "\n";
  auto put = [&](const int(*p)[3], int count) {
    for (int a = 0; a < count; ++a) t += " " + std::to_string(L.v(p[a][0], p[a][1], p[a][2]));
    t += "\n";
  };
  const int axes[6][3] = {{1, 2, 4}, {1, 4, 2}, {2, 1, 4}, {2, 4, 1}, {4, 1, 2}, {4, 2, 1}};
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (!tetrahedra) {
          const int h[8][3] = {{i + 1, j, k + 1}, {i, j, k + 1}, {i + 1, j + 1, k + 1}, {i, j + 1, k + 1},
                               {i + 1, j, k},     {i, j, k},     {i + 1, j + 1, k},     {i, j + 1, k}};
          put(h, 8);
          continue;
        }
        // Corner b of the box by its (x, y, z) bits; each tetrahedron walks from corner 0 to corner 7.
        auto corner = [&](int b, int* c) {
          c[0] = i + (b & 1), c[1] = j + (b >> 1 & 1), c[2] = k + (b >> 2 & 1);
        };
        for (const auto& a : axes) {
          int p[4][3];
          corner(0, p[0]), corner(a[0], p[1]), corner(a[0] + a[1], p[2]), corner(7, p[3]);
          if (tet_det(L, p) < 0)
            for (int r = 0; r < 3; ++r) std::swap(p[1][r], p[2][r]);
          put(p, 4);
        }
      }
  return t;
}

/// The mesh read, its rock, the control volumes and the geometry, and one assembly that opens
/// "maw.txt", all in the temporary directory.
inline void build_ug30_mesh(int n, bool tetrahedra) {
  const Lattice L{n};
  const int nov = (n + 1) * (n + 1) * (n + 1), noe = (tetrahedra ? 6 : 1) * n * n * n;
  bench::allocate_limits(std::max(nov, noe));
  SIZES.MAXNZM = 27;
  SOLVER.PCOEF.allocate(SIZES.NBM, SIZES.MAXNZM);
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::ofstream("MESH.TXT") << ug30_mesh_text(L, tetrahedra);
  READ_UG30_MESH();
  for (int e = 1; e <= UGRID.NOE; ++e) {
    auto& G = GRID;
    G.PERMX(e) = 100 + e % 7, G.PERMY(e) = 60, G.PERMZ(e) = 10;
    G.PERMXY(e) = 5, G.PERMXZ(e) = 2, G.PERMYZ(e) = 1;
    G.POR(e) = 0.2, G.CF(e) = 4e-6;
  }
  UG_BUILD_CV();
  UG_CV_NBR_INDEX();
  UG30_GEOMETRY();
  bench::set_mesh_state(12);
  PRES_EQ_UG30();
  std::filesystem::current_path(here);
}

}  // namespace mrx::bench
