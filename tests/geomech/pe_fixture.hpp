#pragma once
// Brick-cell lattices for the stiffness and displacement-solve tests: a grid with its cell sizes and
// moduli, the closed-form trilinear brick stiffness, a dense global matrix assembled from it, the
// stored stiffness unpacked into a dense matrix, and a dense LU solve.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/groups.hpp"
#include "geomech/pe_elements.hpp"
#include "geomech/poroe_arrays.hpp"
#include "geomech/poroe_fixture.hpp"

namespace mrx::test {

/// Row-major dense matrix.
struct Dense {
  int n = 0;
  std::vector<double> a;
  explicit Dense(int size) : n(size), a(std::size_t(size) * size, 0.0) {}
  double& operator()(int i, int j) { return a[std::size_t(i) * n + j]; }
  double operator()(int i, int j) const { return a[std::size_t(i) * n + j]; }
  std::vector<double> times(const std::vector<double>& x) const {
    std::vector<double> y(n, 0.0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) y[i] += (*this)(i, j) * x[j];
    return y;
  }
  double largest() const {
    double m = 0.0;
    for (double v : a) m = std::max(m, std::fabs(v));
    return m;
  }
};

/// One cell's material: lambda and G in psi, Biot coefficient.
struct Material {
  double lambda, G, alpha;
};

/// Lattice of nx x ny x nz cells, cell sizes in inches per column of cells (dx[i-1], dy[j-1], dz[k-1]),
/// FTPERIN = 1/12, the offsets and the corner-pair table set, the stiffness not yet assembled.
inline void brick_lattice(int nx, int ny, int nz, const std::vector<double>& dx,
                          const std::vector<double>& dy, const std::vector<double>& dz) {
  poroe_grid(nx, ny, nz);
  auto& G = GRID;
  G.DXB.allocate(G.NB), G.DYB.allocate(G.NB), G.DZB.allocate(G.NB);
  alloc_poroe_arrays();
  GEOMECH.FTPERIN = 1.0 / 12.0;
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j)
      for (int k = 1; k <= nz; ++k) {
        const int n = G.IBLK(i, j, k);
        G.DXB(n) = dx[i - 1] * GEOMECH.FTPERIN;
        G.DYB(n) = dy[j - 1] * GEOMECH.FTPERIN;
        G.DZB(n) = dz[k - 1] * GEOMECH.FTPERIN;
      }
  PE_NODE_OFFSETS();
  PE_LOCAL_TABLES();
}

inline void set_material(int block, const Material& m) {
  GEOMECH.EMODUL(block) = m.lambda;
  GEOMECH.EPOISS(block) = m.G;
  GEOMECH.EBIOTA(block) = m.alpha;
}

inline int node_number(int i, int j, int k) {
  return j + (k - 1) * (GRID.NY + 1) + (i - 1) * (GRID.NY + 1) * (GRID.NZ + 1);
}

/// Closed-form stiffness of a trilinear brick of sides h (inches), 24 x 24, row 3a+p for corner a and
/// direction p (0-based; corners with x toggling first, then y, then z). Each entry is a product of 1-D
/// integrals on [0, h] of the linear functions 1 - x/h and x/h: N'N' = s_a s_b / h, N'N = s_a / 2,
/// N N = h/3 (same end) or h/6.
inline Dense brick_stiffness(const double (&h)[3], double lambda, double G) {
  auto integral = [&](int a, int b, int r, int t) {  // integral of d_r N_a d_t N_b
    double v = 1.0;
    for (int dir = 0; dir < 3; ++dir) {
      const int ca = (a >> dir) & 1, cb = (b >> dir) & 1;
      const double sa = ca ? 1.0 : -1.0, sb = cb ? 1.0 : -1.0;
      if (r == dir && t == dir)
        v *= sa * sb / h[dir];
      else if (r == dir)
        v *= sa / 2.0;
      else if (t == dir)
        v *= sb / 2.0;
      else
        v *= ca == cb ? h[dir] / 3.0 : h[dir] / 6.0;
    }
    return v;
  };
  Dense K(24);
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b)
      for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) {
          double v = lambda * integral(a, b, p, q) + G * integral(a, b, q, p);
          if (p == q)
            for (int r = 0; r < 3; ++r) v += G * integral(a, b, r, r);
          K(3 * a + p, 3 * b + q) = v;
        }
  return K;
}

/// The global matrix (degree of freedom 3(n-1)+d, 0-based here) assembled from the closed-form brick of
/// every cell with EMODUL >= 0.
inline Dense dense_global_stiffness() {
  const auto& G = GRID;
  const int nnod = (G.NX + 1) * (G.NY + 1) * (G.NZ + 1);
  Dense A(3 * nnod);
  for (int i = 1; i <= G.NX; ++i)
    for (int j = 1; j <= G.NY; ++j)
      for (int k = 1; k <= G.NZ; ++k) {
        const int blk = G.IBLK(i, j, k);
        if (GEOMECH.EMODUL(blk) < 0.0) continue;
        const double h[3] = {G.DXB(blk) * 12.0, G.DYB(blk) * 12.0, G.DZB(blk) * 12.0};
        const Dense K = brick_stiffness(h, GEOMECH.EMODUL(blk), GEOMECH.EPOISS(blk));
        int node[8];
        for (int a = 0; a < 8; ++a)
          node[a] = node_number(i + (a & 1), j + ((a >> 1) & 1), k + ((a >> 2) & 1));
        for (int a = 0; a < 8; ++a)
          for (int b = 0; b < 8; ++b)
            for (int p = 0; p < 3; ++p)
              for (int q = 0; q < 3; ++q)
                A(3 * (node[a] - 1) + p, 3 * (node[b] - 1) + q) += K(3 * a + p, 3 * b + q);
      }
  return A;
}

/// The stored stiffness (STIFFD, STIFFO) as a dense matrix, read by node numbers: block (n, n - NODOFF(s))
/// from slot s of node n and its transpose, summed where two slots share an offset.
inline Dense unpacked_stiffness() {
  const auto& M = GEOMECH;
  const int nnod = int(M.STIFFD.extent(2));
  const int P[3][3] = {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}};
  Dense A(3 * nnod);
  for (int n = 1; n <= nnod; ++n) {
    for (int p = 0; p < 3; ++p)
      for (int q = 0; q < 3; ++q) A(3 * (n - 1) + p, 3 * (n - 1) + q) += M.STIFFD(P[p][q], n);
    for (int s = 1; s <= 13; ++s) {
      const int m = n - M.NODOFF(s);
      if (m < 1) continue;
      for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) {
          const double v = M.STIFFO(p + 1 + 3 * q, s, n);
          A(3 * (n - 1) + p, 3 * (m - 1) + q) += v;
          A(3 * (m - 1) + q, 3 * (n - 1) + p) += v;
        }
    }
  }
  return A;
}

/// Solves A x = b by Gaussian elimination with partial pivoting.
inline std::vector<double> lu_solve(Dense A, std::vector<double> b) {
  const int n = A.n;
  for (int c = 0; c < n; ++c) {
    int piv = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(A(r, c)) > std::fabs(A(piv, c))) piv = r;
    for (int j = 0; j < n; ++j) std::swap(A(c, j), A(piv, j));
    std::swap(b[c], b[piv]);
    for (int r = c + 1; r < n; ++r) {
      const double f = A(r, c) / A(c, c);
      if (f == 0.0) continue;
      for (int j = c; j < n; ++j) A(r, j) -= f * A(c, j);
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (int r = n - 1; r >= 0; --r) {
    double s = b[r];
    for (int j = r + 1; j < n; ++j) s -= A(r, j) * x[j];
    x[r] = s / A(r, r);
  }
  return x;
}

/// Prescribes degree of freedom (n, d) in the stored stiffness: its couplings with every other degree
/// of freedom are zeroed and its diagonal kept.
inline void prescribe(int n, int d) {
  auto& M = GEOMECH;
  const int nnod = int(M.STIFFD.extent(2));
  const int off[3][2] = {{2, 3}, {2, 5}, {3, 5}};
  M.STIFFD(off[d - 1][0], n) = 0.0;
  M.STIFFD(off[d - 1][1], n) = 0.0;
  for (int s = 1; s <= 13; ++s) {
    for (int c = 0; c < 3; ++c) M.STIFFO(d + 3 * c, s, n) = 0.0;
    const int r = n + M.NODOFF(s);
    if (r <= nnod)
      for (int c = 1; c <= 3; ++c) M.STIFFO(3 * (d - 1) + c, s, r) = 0.0;
  }
}

/// Largest relative difference of two vectors, against the largest magnitude of the second.
inline double relative_difference(const std::vector<double>& x, const std::vector<double>& ref) {
  double diff = 0.0, size = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    diff = std::max(diff, std::fabs(x[i] - ref[i]));
    size = std::max(size, std::fabs(ref[i]));
  }
  return diff / size;
}

}  // namespace mrx::test
