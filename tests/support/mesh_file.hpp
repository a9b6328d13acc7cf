#pragma once
// Two-dimensional meshes for the element-grid tests: regular quadrilaterals, the same with the interior
// vertices moved, mixed triangles and quadrilaterals, every element numbered clockwise; the text of
// "MESH.TXT" for a mesh; and a run's start-up to the mesh (dimension section of grid type 20, the
// allocation, READ_UG20_MESH) in the working directory.
#include <algorithm>
#include <gtest/gtest.h>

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
  std::string t = comments(3) + std::to_string(m.noe()) + "\n" + comments(1) + std::to_string(m.nov()) + "\n" +
                  comments(1) + list_text(m.dz) + "\n" + comments(4);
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

/// Limits of the dimension section of a grid-type-20 run.
struct MeshLimits {
  int NBM = 0;  ///< 0: the mesh's vertex or element count, whichever is more (CF is per element)
  int NPM = 3, NCM = 2, NWM = 2, MAXNZM = 9;
};

/// The dimension section of grid type 20 written to INPUT.DAT, READDIM and the allocation, in the
/// working directory of a fresh process.
inline void start_mesh_run(const MeshLimits& L) {
  fresh_process();
  std::string d;
  for (int i = 0; i < 34; ++i) d += "CC\n";
  d += "2 2 2 " + std::to_string(L.NPM) + " " + std::to_string(L.NCM) + " 1 " + std::to_string(L.NWM) +
       " 0 1 0\n";
  d += "CC\nCC\n20 " + std::to_string(L.NBM) + "\n";
  d += "CC\nCC\n" + std::to_string(L.MAXNZM) + " 10 10 10 10 10 10\nCC\nCC\n0 0 0 0\n";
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
inline void set_up_mesh_grid(const Mesh& m, MeshLimits L, double kxx, double kyy, double kxy = 0, double kyx = 0,
                             double por = 0.2) {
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

}  // namespace mrx::test
