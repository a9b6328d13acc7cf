#pragma once
// Seven-diagonal systems for the iterative package: a grid of NX x NY x NZ blocks (y fastest, then z,
// then x), the coefficients of PCOEF at the true neighbours only, dense copies of the matrix and the
// dense arithmetic (products, Gaussian elimination with partial pivoting) the tests check against.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "data/alloc.hpp"
#include "data/groups.hpp"
#include "solvers/iter_package.hpp"
#include "support/run_limits.hpp"

namespace mrx::test {

using Vec = std::vector<double>;
using Dense = std::vector<Vec>;  ///< rows 0..N-1

/// The 7-point stencil of a grid: column j = 1..7 of row n (1-based) multiplies block n + offset(j).
struct Stencil {
  int NX = 1, NY = 1, NZ = 1;
  int N() const { return NX * NY * NZ; }
  int offset(int j) const {
    const int o[8] = {0, -NY * NZ, -NY, -1, 0, 1, NY, NY * NZ};
    return o[j];
  }
  /// Whether the block of column j of row n exists (the centre always does).
  bool has(int n, int j) const {
    const int y = (n - 1) % NY, z = (n - 1) / NY % NZ, x = (n - 1) / (NY * NZ);
    switch (j) {
      case 1:
        return x > 0;
      case 2:
        return z > 0;
      case 3:
        return y > 0;
      case 5:
        return y < NY - 1;
      case 6:
        return z < NZ - 1;
      case 7:
        return x < NX - 1;
      default:
        return true;
    }
  }
};

inline int igeom_of(int nx, int ny, int nz) {
  const int dims = (nx > 1) + (ny > 1) + (nz > 1);
  if (dims == 3) return 31;
  if (dims == 2) return nx == 1 ? 22 : ny == 1 ? 23 : 21;
  return nx > 1 ? 12 : nz > 1 ? 13 : 11;
}

/// The settings of the package read from the deck.
struct Settings {
  int IPRESS = 3, IPREC = 1, METHSL = 1;
  double OMEGA = 1.0;
  int ITMAX = 200, LEVLIT = 0, IDGTS = -1, NS1 = 5, NS2 = 1000000;
  double ZETAIT = 1e-12;
};

/// y = A x.
inline Vec multiply(const Dense& A, const Vec& x) {
  Vec y(A.size(), 0.0);
  for (std::size_t i = 0; i < A.size(); ++i)
    for (std::size_t j = 0; j < x.size(); ++j) y[i] += A[i][j] * x[j];
  return y;
}

inline Dense transpose(const Dense& A) {
  Dense T(A[0].size(), Vec(A.size()));
  for (std::size_t i = 0; i < A.size(); ++i)
    for (std::size_t j = 0; j < A[i].size(); ++j) T[j][i] = A[i][j];
  return T;
}

inline Dense product(const Dense& A, const Dense& B) {
  Dense C(A.size(), Vec(B[0].size(), 0.0));
  for (std::size_t i = 0; i < A.size(); ++i)
    for (std::size_t k = 0; k < B.size(); ++k)
      for (std::size_t j = 0; j < B[0].size(); ++j) C[i][j] += A[i][k] * B[k][j];
  return C;
}

/// x with A x = b, by Gaussian elimination with partial pivoting.
inline Vec dense_solve(Dense A, Vec b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::fabs(A[i][k]) > std::fabs(A[p][k])) p = i;
    std::swap(A[k], A[p]);
    std::swap(b[k], b[p]);
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = A[i][k] / A[k][k];
      for (std::size_t j = k; j < n; ++j) A[i][j] -= f * A[k][j];
      b[i] -= f * b[k];
    }
  }
  Vec x(n);
  for (std::size_t i = n; i-- > 0;) {
    double s = b[i];
    for (std::size_t j = i + 1; j < n; ++j) s -= A[i][j] * x[j];
    x[i] = s / A[i][i];
  }
  return x;
}

inline double norm(const Vec& v) {
  double s = 0.0;
  for (double x : v) s += x * x;
  return std::sqrt(s);
}

inline double max_abs_diff(const Vec& a, const Vec& b) {
  double d = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
  return d;
}

struct IterTest : ::testing::Test {
  TempDir dir;
  ChangeDir cd{dir.path};
  Stencil g;
  void TearDown() override { fresh_process(); }

  /// Limits for at least the grid's blocks (nbm more when given), the grid and the settings, with the
  /// workspace of the method sized at start-up.
  void grid(int nx, int ny, int nz, const Settings& s = {}, int nbm = 0) {
    g = {nx, ny, nz};
    allocate_run({.NXM = nx, .NYM = ny, .NZM = nz * (nbm > 0 ? (nbm + g.N() - 1) / g.N() : 1)});
    set_grid(igeom_of(nx, ny, nz), nx, ny, nz);
    settings(s);
  }
  static void settings(const Settings& s) {
    auto& S = SOLVER;
    S.IPRESS = s.IPRESS;
    S.IPREC = s.IPREC;
    S.METHSL = s.METHSL;
    S.OMEGA = s.OMEGA;
    S.ITMAX = s.ITMAX;
    S.LEVLIT = s.LEVLIT;
    S.IDGTS = s.IDGTS;
    S.NS1 = s.NS1;
    S.NS2 = s.NS2;
    S.ZETAIT = s.ZETAIT;
    S.SRELPR = std::ldexp(1.0, -52);
    alloc_iter_workspace();
  }

  /// PCOEF from coef(n, j) at the neighbours that exist (0 toward the others), PRHS and PRES.
  void system(const std::function<double(int, int)>& coef, const std::function<double(int)>& rhs,
              const std::function<double(int)>& pres) {
    for (int n = 1; n <= g.N(); ++n) {
      for (int j = 1; j <= 7; ++j) SOLVER.PCOEF(n, j) = g.has(n, j) ? coef(n, j) : 0.0;
      SOLVER.PRHS(n) = rhs(n);
      BLOCKSTATE.PRES(n) = pres(n);
    }
  }

  /// A nonsymmetric, diagonally dominant system with negative couplings, b = A x* for a known x*.
  Vec nonsymmetric(double dominance = 0.5) {
    system([](int n, int j) { return j == 4 ? 0.0 : -(0.4 + 0.1 * ((5 * n + 3 * j) % 7)); },
           [](int) { return 0.0; }, [](int n) { return 2000.0 + 7.0 * (n % 5); });
    for (int n = 1; n <= g.N(); ++n) {
      double off = 0.0;
      for (int j = 1; j <= 7; ++j)
        if (j != 4) off -= SOLVER.PCOEF(n, j);
      SOLVER.PCOEF(n, 4) = off + dominance + 0.01 * n;
    }
    Vec x(g.N());
    for (int n = 1; n <= g.N(); ++n) x[n - 1] = 3000.0 + 100.0 * std::sin(0.7 * n);
    const Vec b = multiply(dense(), x);
    for (int n = 1; n <= g.N(); ++n) SOLVER.PRHS(n) = b[n - 1];
    return x;
  }

  /// The matrix of PCOEF.
  Dense dense() const {
    const int N = g.N();
    Dense A(N, Vec(N, 0.0));
    for (int n = 1; n <= N; ++n)
      for (int j = 1; j <= 7; ++j)
        if (g.has(n, j)) A[n - 1][n - 1 + g.offset(j)] = SOLVER.PCOEF(n, j);
    return A;
  }

  static Vec pressures(int N) { return Vec(BLOCKSTATE.PRES.data(), BLOCKSTATE.PRES.data() + N); }
  static Vec rhs(int N) { return Vec(SOLVER.PRHS.data(), SOLVER.PRHS.data() + N); }

  /// What the body writes on the console.
  static std::string console_of(const std::function<void()>& body) {
    flush_all_units();
    testing::internal::CaptureStdout();
    body();
    flush_all_units();
    return testing::internal::GetCapturedStdout();
  }
};

}  // namespace mrx::test
