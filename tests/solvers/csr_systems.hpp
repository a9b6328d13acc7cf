#pragma once
// Compressed-row test systems (indices from 1): seeded random diagonally dominant nonsymmetric matrices
// and shifted 5-point Laplacians, with their dense copies, a dense ILU(0) in the pattern computed here
// independently of the solvers, and the neighbour table of a corner-point grid.
#include <algorithm>
#include <random>
#include <vector>

#include "solvers/iter_fixture.hpp"

namespace mrx::test {

struct Csr {
  int n = 0;
  std::vector<int> ia{1}, ja;
  std::vector<double> a;
  int nz() const { return int(ja.size()); }
  void add(int col, double v) {
    ja.push_back(col);
    a.push_back(v);
  }
  void end_row() { ia.push_back(int(ja.size()) + 1); }

  Dense dense() const {
    Dense d(n, Vec(n, 0.0));
    for (int i = 0; i < n; ++i)
      for (int p = ia[i]; p < ia[i + 1]; ++p) d[i][ja[p - 1] - 1] += a[p - 1];
    return d;
  }
  bool rows_sorted() const {
    for (int i = 0; i < n; ++i)
      for (int p = ia[i]; p + 1 < ia[i + 1]; ++p)
        if (ja[p - 1] >= ja[p]) return false;
    return true;
  }
};

/// N rows, each with the diagonal and up to four random other columns of values in [-1, 1]; the
/// diagonal exceeds the row's off-diagonal sum by 1 to 2, so the inverse has infinity norm at most 1. The
/// entries of a row stand in random order.
inline Csr random_dominant(int N, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::uniform_int_distribution<int> col(1, N);
  Csr m;
  m.n = N;
  for (int i = 1; i <= N; ++i) {
    std::vector<std::pair<int, double>> row;
    double off = 0;
    for (int t = 0; t < 4 && N > 1; ++t) {
      const int j = col(gen);
      if (j == i || std::any_of(row.begin(), row.end(), [&](auto& e) { return e.first == j; })) continue;
      row.push_back({j, u(gen)});
      off += std::fabs(row.back().second);
    }
    row.push_back({i, (u(gen) < 0 ? -1 : 1) * (off + 1.5 + 0.5 * u(gen))});
    std::shuffle(row.begin(), row.end(), gen);
    for (auto& [j, v] : row) m.add(j, v);
    m.end_row();
  }
  return m;
}

/// The 5-point Laplacian of an nx x ny grid with the diagonal 4 + shift; smallest eigenvalue above shift.
/// Each row lists its entries from the highest column down.
inline Csr laplacian(int nx, int ny, double shift) {
  Csr m;
  m.n = nx * ny;
  for (int y = 0; y < ny; ++y)
    for (int x = 0; x < nx; ++x) {
      const int i = y * nx + x + 1;
      if (y < ny - 1) m.add(i + nx, -1);
      if (x < nx - 1) m.add(i + 1, -1);
      m.add(i, 4 + shift);
      if (x > 0) m.add(i - 1, -1);
      if (y > 0) m.add(i - nx, -1);
      m.end_row();
    }
  return m;
}

/// Neighbour table of an NX x NY x NZ corner-point grid without skipped cells, blocks numbered with x
/// fastest: columns 1 y-, 2 y+, 3 z-, 4 z+, 5 x-, 6 x+.
inline void corner_point_neighbours(int NX, int NY, int NZ) {
  GRID.NB = NX * NY * NZ;
  for (int k = 1; k <= NZ; ++k)
    for (int j = 1; j <= NY; ++j)
      for (int i = 1; i <= NX; ++i) {
        const int b = i + (j - 1) * NX + (k - 1) * NX * NY;
        GRID.INBR(b, 1) = j > 1 ? b - NX : 0;
        GRID.INBR(b, 2) = j < NY ? b + NX : 0;
        GRID.INBR(b, 3) = k > 1 ? b - NX * NY : 0;
        GRID.INBR(b, 4) = k < NZ ? b + NX * NY : 0;
        GRID.INBR(b, 5) = i > 1 ? b - 1 : 0;
        GRID.INBR(b, 6) = i < NX ? b + 1 : 0;
      }
}

/// M = L U of the ILU(0) of the matrix, dense: Gaussian elimination by rows that drops every entry
/// outside the pattern of the matrix.
inline Dense dense_ilu0(const Csr& m) {
  const int N = m.n;
  const Dense a = m.dense();
  std::vector<std::vector<bool>> in(N, std::vector<bool>(N, false));
  for (int i = 0; i < N; ++i)
    for (int p = m.ia[i]; p < m.ia[i + 1]; ++p) in[i][m.ja[p - 1] - 1] = true;
  Dense l(N, Vec(N, 0.0)), u(N, Vec(N, 0.0));
  for (int i = 0; i < N; ++i) {
    Vec w = a[i];
    for (int k = 0; k < i; ++k) {
      if (!in[i][k]) continue;
      w[k] /= u[k][k];
      for (int j = k + 1; j < N; ++j)
        if (in[i][j]) w[j] -= w[k] * u[k][j];
    }
    l[i][i] = 1;
    for (int j = 0; j < i; ++j) l[i][j] = in[i][j] ? w[j] : 0.0;
    for (int j = i; j < N; ++j) u[i][j] = in[i][j] ? w[j] : 0.0;
  }
  return product(l, u);
}

}  // namespace mrx::test
