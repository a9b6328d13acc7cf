#pragma once
// Two-dimensional meshes for the element-grid tests: regular quadrilaterals, the same with the interior
// vertices moved, mixed triangles and quadrilaterals, every element numbered clockwise; the text of
// "MESH.TXT" for a mesh; and a run's start-up to the mesh (dimension section of grid type 20, the
// allocation, READ_UG20_MESH) in the working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "data/readdim.hpp"
#include "data/unit_numbers.hpp"
#include "grids/grids.hpp"
#include "support/test_support.hpp"

namespace mrx::test {

struct Mesh {
  double dz = 1.0;
  std::vector<double> x, y;             ///< vertex coordinates, vertex v at index v - 1
  std::vector<std::vector<int>> elems;  ///< vertex numbers of each element, in order around it
  int nov() const { return int(x.size()); }
  int noe() const { return int(elems.size()); }
};

/// nx by ny squares of sides lx/nx, ly/ny from the origin; vertex (i, j) is 1 + i + j (nx + 1); each
/// element counter-clockwise from its upper right corner (the reference vertex 1 at (1, 1)).
inline Mesh quad_mesh(int nx, int ny, double lx = 1.0, double ly = 1.0) {
  Mesh m;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      m.x.push_back(lx * i / nx);
      m.y.push_back(ly * j / ny);
    }
  auto v = [nx](int i, int j) { return 1 + i + j * (nx + 1); };
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) m.elems.push_back({v(i + 1, j + 1), v(i, j + 1), v(i, j), v(i + 1, j)});
  return m;
}

/// Moves every vertex off the boundary of the box [0, lx] x [0, ly] by up to `amount` of the smaller
/// cell side in each direction, with a fixed seed (elements stay convex for amount below 0.25).
inline Mesh distorted(Mesh m, int nx, int ny, double amount = 0.2, unsigned seed = 7) {
  double xmax = 0, ymax = 0;
  for (int v = 0; v < m.nov(); ++v) xmax = std::max(xmax, m.x[v]), ymax = std::max(ymax, m.y[v]);
  const double h = std::min(xmax / nx, ymax / ny);
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-amount * h, amount * h);
  for (int v = 0; v < m.nov(); ++v) {
    const bool edge = m.x[v] <= 0 || m.x[v] >= xmax || m.y[v] <= 0 || m.y[v] >= ymax;
    const double dx = d(gen), dy = d(gen);
    if (edge) continue;
    m.x[v] += dx;
    m.y[v] += dy;
  }
  return m;
}

/// Splits every `every`-th quadrilateral (every = 1: all of them) along its diagonal from vertex 1 to
/// vertex 3 into two counter-clockwise triangles (1, 2, 3) and (1, 3, 4).
inline Mesh mixed(const Mesh& q, int every = 2) {
  Mesh m = q;
  m.elems.clear();
  for (int e = 0; e < q.noe(); ++e) {
    const auto& c = q.elems[e];
    if (c.size() == 4 && e % every == 0) {
      m.elems.push_back({c[0], c[1], c[2]});
      m.elems.push_back({c[0], c[2], c[3]});
    } else {
      m.elems.push_back(c);
    }
  }
  return m;
}

/// Every element numbered the other way round: local vertex k becomes n + 1 - k.
inline Mesh clockwise(Mesh m) {
  for (auto& c : m.elems) c = std::vector<int>(c.rbegin(), c.rend());
  return m;
}

/// The text of "MESH.TXT" for the mesh, with comment records where the layout has them.
inline std::string mesh_text(const Mesh& m) {
  auto comments = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "C comment\n";
    return s;
  };
  std::string t = comments(3) + std::to_string(m.noe()) + "\n" + comments(1) + std::to_string(m.nov()) +
                  "\n" + comments(1) + list_text(m.dz) + "\n" + comments(4);
  for (double v : m.x) t += list_text(v) + "\n";
  t += comments(2);
  for (double v : m.y) t += list_text(v) + "\n";
  t += comments(3);
  for (const auto& c : m.elems) t += std::to_string(c.size()) + "\n";
  t += comments(5);
  for (const auto& c : m.elems) {
    for (int v : c) t += " " + std::to_string(v);
    t += "\n";
  }
  return t;
}

/// The solution of the augmented system A (n rows of n coefficients and the right-hand side) by
/// Gaussian elimination with partial pivoting: an independent check of the assembled equations.
inline std::vector<double> solve_dense(std::vector<std::vector<double>> A) {
  const int n = int(A.size());
  for (int c = 0; c < n; ++c) {
    int piv = c;
    for (int r = c + 1; r < n; ++r)
      if (std::abs(A[r][c]) > std::abs(A[piv][c])) piv = r;
    std::swap(A[c], A[piv]);
    for (int r = c + 1; r < n; ++r) {
      const double f = A[r][c] / A[c][c];
      if (f != 0.0)
        for (int k = c; k <= n; ++k) A[r][k] -= f * A[c][k];
    }
  }
  std::vector<double> x(n, 0.0);
  for (int r = n - 1; r >= 0; --r) {
    double s = A[r][n];
    for (int k = r + 1; k < n; ++k) s -= A[r][k] * x[k];
    x[r] = s / A[r][r];
  }
  return x;
}

/// Limits of the dimension section of an element-grid run (grid type 20 or 30).
struct MeshLimits {
  int NBM = 0;  ///< 0: the mesh's vertex or element count, whichever is more (CF is per element)
  int NPM = 3, NCM = 2, NWM = 2, MAXNZM = 9;
  int IGEOM = 20;
  int NLAYM = 3;  ///< completions per well, grid type 30 only
};

/// The dimension section of grid type L.IGEOM written to INPUT.DAT, READDIM and the allocation, in the
/// working directory of a fresh process.
inline void start_mesh_run(const MeshLimits& L) {
  fresh_process();
  std::string d;
  for (int i = 0; i < 34; ++i) d += "CC\n";
  d += "2 2 2 " + std::to_string(L.NPM) + " " + std::to_string(L.NCM) + " 1 " + std::to_string(L.NWM) +
       " 0 1 0\n";
  d += "CC\nCC\n" + std::to_string(L.IGEOM) + " " + std::to_string(L.NBM) + "\n";
  d += "CC\nCC\n" + std::to_string(L.MAXNZM) + " 10 10 10 10 10 10\n";
  if (L.IGEOM == 30) d += "CC\nCC\n" + std::to_string(L.NLAYM) + "\n";
  d += "CC\nCC\n0 0 0 0\n";
  write_file("INPUT.DAT", d);
  READDIM();
  ALLOC_ARRAYS();
  ALLOC_WORK_ARRAYS();
}

/// start_mesh_run, then the mesh written to MESH.TXT and read by READ_UG20_MESH.
inline void read_mesh(const Mesh& m, MeshLimits L = {}) {
  if (L.NBM == 0) L.NBM = std::max(m.nov(), m.noe());
  start_mesh_run(L);
  write_file("MESH.TXT", mesh_text(m));
  READ_UG20_MESH();
}

/// read_mesh, every element given the tensor [[kxx, kxy], [kyx, kyy]] and porosity `por`, then the
/// start-up's control volumes (the echo file open for their stops), COLPOS and the geometry, whose
/// console line is dropped.
inline void set_up_mesh_grid(const Mesh& m, MeshLimits L, double kxx, double kyy, double kxy = 0,
                             double kyx = 0, double por = 0.2) {
  read_mesh(m, L);
  for (int e = 1; e <= m.noe(); ++e) {
    GRID.PERMX(e) = kxx, GRID.PERMY(e) = kyy, GRID.PERMXY(e) = kxy, GRID.PERMYX(e) = kyx;
    GRID.POR(e) = por;
  }
  open_unit(ECHO_UNIT, "TEST.ECH", Status::Unknown);
  UG_BUILD_CV();
  UG_CV_NBR_INDEX();
  testing::internal::CaptureStdout();
  UG20_GEOMETRY();
  flush_all_units();
  testing::internal::GetCapturedStdout();
}

// ---- three-dimensional meshes of grid type 30 ----

/// A grid-type-30 mesh: vertex coordinates and elements, each listed in the local node order of its
/// type (a hexahedron as the kernels number it, not as the file gives it), grouped by type in the file
/// order: tetrahedra, prisms, hexahedra, pyramids.
struct Solid {
  std::vector<double> x, y, z;
  std::vector<std::vector<int>> elems;
  int nov() const { return int(x.size()); }
  int noe() const { return int(elems.size()); }
  int add(double px, double py, double pz) {
    x.push_back(px), y.push_back(py), z.push_back(pz);
    return nov();
  }
  int count(std::size_t n) const {
    int c = 0;
    for (const auto& e : elems) c += e.size() == n;
    return c;
  }
};

/// nx by ny by nz boxes of sides lx/nx, ly/ny, lz/nz from the origin as hexahedra; vertex (i, j, k) is
/// 1 + i + j (nx + 1) + k (nx + 1)(ny + 1); local xi, eta, zeta along x, y, z.
inline Solid hex_mesh(int nx, int ny, int nz, double lx = 1.0, double ly = 1.0, double lz = 1.0) {
  Solid m;
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) m.add(lx * i / nx, ly * j / ny, lz * k / nz);
  auto v = [&](int i, int j, int k) { return 1 + i + j * (nx + 1) + k * (nx + 1) * (ny + 1); };
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i)
        m.elems.push_back({v(i + 1, j, k + 1), v(i, j, k + 1), v(i, j + 1, k + 1), v(i + 1, j + 1, k + 1),
                           v(i + 1, j, k), v(i, j, k), v(i, j + 1, k), v(i + 1, j + 1, k)});
  return m;
}

/// Signed volume times 6 of the tetrahedron (a, b, c, d) of mesh m.
inline double tet_det(const Solid& m, int a, int b, int c, int d) {
  auto at = [&](int v, int k) { return k == 0 ? m.x[v - 1] : k == 1 ? m.y[v - 1] : m.z[v - 1]; };
  double e[3][3];
  for (int k = 0; k < 3; ++k)
    e[0][k] = at(b, k) - at(a, k), e[1][k] = at(c, k) - at(a, k), e[2][k] = at(d, k) - at(a, k);
  return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) -
         e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
         e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

/// The hexahedral mesh with every box cut into six tetrahedra round its diagonal from its lowest to its
/// highest corner (a conforming cut), each numbered with a positive determinant.
inline Solid tet_mesh(const Solid& h) {
  Solid m = h;
  m.elems.clear();
  for (const auto& c : h.elems) {
    // The box's corners by (x, y, z) bits: node 6 is (0,0,0), 5 (1,0,0), 7 (0,1,0), 8 (1,1,0), then +z.
    const int corner[8] = {c[5], c[4], c[6], c[7], c[1], c[0], c[2], c[3]};
    const int axes[6][3] = {{1, 2, 4}, {1, 4, 2}, {2, 1, 4}, {2, 4, 1}, {4, 1, 2}, {4, 2, 1}};
    for (const auto& a : axes) {
      int t[4] = {corner[0], corner[a[0]], corner[a[0] + a[1]], corner[7]};
      if (tet_det(m, t[0], t[1], t[2], t[3]) < 0) std::swap(t[1], t[2]);
      m.elems.push_back({t[0], t[1], t[2], t[3]});
    }
  }
  return m;
}

/// Moves every vertex off the boundary of the mesh's bounding box by up to `amount` of the smallest box
/// side h in each direction, with a fixed seed.
inline Solid distorted(Solid m, double h, double amount = 0.15, unsigned seed = 11) {
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (int v = 0; v < m.nov(); ++v) {
    const double p[3] = {m.x[v], m.y[v], m.z[v]};
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  }
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-amount * h, amount * h);
  for (int v = 0; v < m.nov(); ++v) {
    const double p[3] = {m.x[v], m.y[v], m.z[v]};
    bool edge = false;
    for (int k = 0; k < 3; ++k) edge |= p[k] <= lo[k] || p[k] >= hi[k];
    const double dx = d(gen), dy = d(gen), dz = d(gen);
    if (edge) continue;
    m.x[v] += dx, m.y[v] += dy, m.z[v] += dz;
  }
  return m;
}

/// The text of the grid-type-30 "MESH.TXT": header, counts, coordinates, then the elements by type, a
/// hexahedron with the last two nodes of each four-node face reversed as the file gives them.
inline std::string solid_text(const Solid& m) {
  std::string t = "30 grid-30 test mesh\n" + std::to_string(m.nov()) + " " + std::to_string(m.count(4)) +
                  " " + std::to_string(m.count(6)) + " " + std::to_string(m.count(8)) + " " +
                  std::to_string(m.count(5)) + "\n";
  for (int v = 0; v < m.nov(); ++v)
    t += list_text(m.x[v]) + " " + list_text(m.y[v]) + " " + list_text(m.z[v]) + "\n";
  for (std::size_t n : {4u, 6u, 8u, 5u})
    for (auto c : m.elems) {
      if (c.size() != n) continue;
      if (n == 8) std::swap(c[2], c[3]), std::swap(c[6], c[7]);
      for (int v : c) t += " " + std::to_string(v);
      t += "\n";
    }
  return t;
}

/// start_mesh_run for grid type 30, then the mesh written to MESH.TXT and read by READ_UG30_MESH.
inline void read_solid(const Solid& m, MeshLimits L = {.MAXNZM = 27}) {
  if (L.NBM == 0) L.NBM = std::max(m.nov(), m.noe());
  L.IGEOM = 30;
  start_mesh_run(L);
  write_file("MESH.TXT", solid_text(m));
  READ_UG30_MESH();
}

/// The cube [0, 2]^3 cut into six pyramids round its centre (vertex 9), each base a face of the cube
/// numbered so that the pyramid's determinant is positive.
inline Solid pyramid_cube() {
  Solid m;
  for (int k = 0; k <= 1; ++k)
    for (int j = 0; j <= 1; ++j)
      for (int i = 0; i <= 1; ++i) m.add(2.0 * i, 2.0 * j, 2.0 * k);
  const int apex = m.add(1, 1, 1);
  const int faces[6][4] = {{1, 2, 4, 3}, {5, 6, 8, 7}, {1, 2, 6, 5},
                           {3, 4, 8, 7}, {1, 3, 7, 5}, {2, 4, 8, 6}};
  for (const auto& f : faces) {
    std::vector<int> c(f, f + 4);
    auto at = [&](int v) { return std::array<double, 3>{m.x[v - 1], m.y[v - 1], m.z[v - 1]}; };
    const auto a = at(c[0]), b = at(c[1]), d = at(c[2]), t = at(apex);
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                 w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    if (n[0] * (t[0] - a[0]) + n[1] * (t[1] - a[1]) + n[2] * (t[2] - a[2]) < 0) std::swap(c[1], c[3]);
    c.push_back(apex);
    m.elems.push_back(c);
  }
  return m;
}

/// read_solid, every element given the symmetric tensor K (xx, yy, zz, xy, xz, yz) and porosity `por`,
/// then the start-up's control volumes (the echo file open for their stops), COLPOS and UG30_GEOMETRY.
inline void set_up_solid_grid(const Solid& m, MeshLimits L, const std::array<double, 6>& K,
                              double por = 0.2) {
  read_solid(m, L);
  for (int e = 1; e <= m.noe(); ++e) {
    GRID.PERMX(e) = K[0], GRID.PERMY(e) = K[1], GRID.PERMZ(e) = K[2];
    GRID.PERMXY(e) = K[3], GRID.PERMXZ(e) = K[4], GRID.PERMYZ(e) = K[5];
    GRID.POR(e) = por;
  }
  open_unit(ECHO_UNIT, "TEST.ECH", Status::Unknown);
  UG_BUILD_CV();
  UG_CV_NBR_INDEX();
  UG30_GEOMETRY();
  flush_all_units();
}

}  // namespace mrx::test
