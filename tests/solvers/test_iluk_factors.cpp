// The ILU(k) numeric phase with complete fill against a dense LU done here (multipliers in single
// precision, as the factorisation forms them), and the substitution against the dense factors.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "solvers/solvers.hpp"

namespace mrx {
namespace {

using Ints = std::vector<int>;
using V = std::vector<double>;

TEST(IlukFactors, CompleteFillEqualsDenseLuAndSolves) {
  for (const int N : {1, 2, 6}) {
    SCOPED_TRACE(N);
    // A nonsymmetric, diagonally dominant dense matrix: a(i,j) = 1/(1 + i + 2j) off the diagonal,
    // N + 1 + i/3 on it.
    std::vector<V> a(N, V(N));
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) a[i][j] = i == j ? N + 1 + i / 3.0 : 1.0 / (1 + i + 2 * j);
    Ints IA = {1}, JA;
    V A;
    for (int i = 0; i < N; ++i) {
      for (int j = 0; j < N; ++j) {
        JA.push_back(j + 1);
        A.push_back(a[i][j]);
      }
      IA.push_back(int(JA.size()) + 1);
    }
    // The full pattern: level 0 keeps every entry, nothing to fill.
    Ints lrow(N + 1), lcol(N * N + 1), urow(N + 1), ucol(N * N + 1), lev(N), cnt(N * iluk_level_slots), up(N),
        low(N);
    int level = 0;
    iluk_symbolic_phase({N, IA.data(), JA.data()}, {lrow.data(), lcol.data(), urow.data(), ucol.data()},
                        level, {lev.data(), cnt.data(), up.data(), low.data()});
    V lval(N * N + 1), uval(N * N + 1), dinv(N), work(N);
    iluk_numeric_phase(
        {N, IA.data(), JA.data()}, A.data(),
        {lrow.data(), lcol.data(), urow.data(), ucol.data(), lval.data(), uval.data(), dinv.data()},
        work.data());

    // Dense Doolittle elimination, row by row: m = u(k,k)^-1 w(k) rounded to single, w(j) -= m u(k,j).
    std::vector<V> l(N, V(N, 0.0)), u(N, V(N, 0.0));
    for (int i = 0; i < N; ++i) {
      V w = a[i];
      for (int k = 0; k < i; ++k) {
        const float m = float(w[k] * (1.0 / u[k][k]));
        l[i][k] = m;
        for (int j = k + 1; j < N; ++j) w[j] -= u[k][j] * double(m);
      }
      for (int j = i; j < N; ++j) u[i][j] = w[j];
    }
    for (int i = 0; i < N; ++i) {
      EXPECT_EQ(dinv[i], 1.0 / u[i][i]) << i;
      for (int q = lrow[i]; q < lrow[i + 1]; ++q) EXPECT_EQ(lval[q - 1], -l[i][lcol[q - 1] - 1]);
      if (i < N - 1) {
        for (int v = urow[i]; v < urow[i + 1]; ++v) EXPECT_EQ(uval[v - 1], -u[i][ucol[v - 1] - 1]);
      }
    }

    // Substitution: x = U^-1 L^-1 b by the dense factors, and A x = b to the single-precision rounding of
    // the multipliers.
    V b(N), x(N, 0.0), y(N);
    for (int i = 0; i < N; ++i) b[i] = 1.0 + 0.5 * i * i;
    const V b0 = b;
    ILUK_SOLVE(N, lval.data(), lcol.data(), lrow.data(), uval.data(), ucol.data(), urow.data(), dinv.data(),
               x.data(), b.data());
    EXPECT_EQ(b, b0);
    for (int i = 0; i < N; ++i) {
      y[i] = b[i];
      for (int k = 0; k < i; ++k) y[i] -= l[i][k] * y[k];
    }
    V xd(N);
    for (int i = N - 1; i >= 0; --i) {
      xd[i] = y[i];
      for (int j = i + 1; j < N; ++j) xd[i] -= u[i][j] * xd[j];
      xd[i] /= u[i][i];
    }
    for (int i = 0; i < N; ++i) {
      EXPECT_NEAR(x[i], xd[i], 1e-14 * std::abs(xd[i]) + 1e-15);
      double r = -b[i];
      for (int j = 0; j < N; ++j) r += a[i][j] * x[j];
      EXPECT_LT(std::abs(r), 1e-6 * N);
    }
  }
}

}  // namespace
}  // namespace mrx
