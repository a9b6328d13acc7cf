#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "flash_fixture.hpp"
#include "phase/flash_util.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

/// Loads the symmetric matrix h (row major, n x n) into HESSFL with its largest magnitudes.
void load_hessian(const std::vector<double>& h, int n) {
  test::load_plain(4, 3);
  auto& F = FLASHCTL;
  F.NXMIN = n;
  F.HDIAGMAX = F.HOFFMAX = 0.0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      const double v = h[(i - 1) * n + (j - 1)];
      F.HESSFL(i, j) = v;
      double& big = i == j ? F.HDIAGMAX : F.HOFFMAX;
      big = std::max(big, std::abs(v));
    }
}

/// L D L' rebuilt from the stored factors, with the pivot-scaled copy above the diagonal checked.
std::vector<double> rebuilt(int n) {
  const auto& H = FLASHCTL.HESSFL;
  std::vector<double> m(n * n, 0.0);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      for (int k = 1; k <= std::min(i, j); ++k) {
        const double li = i == k ? 1.0 : H(i, k), lj = j == k ? 1.0 : H(j, k);
        m[(i - 1) * n + (j - 1)] += li * H(k, k) * lj;
      }
  for (int k = 1; k <= n; ++k)
    for (int i = k + 1; i <= n; ++i) EXPECT_NEAR(H(k, i), H(i, k) * H(k, k), 1e-14 * std::abs(H(k, k)));
  return m;
}

TEST(Mchol, FactorsAndFlagsTheHessianCases) {
  struct Case {
    const char* name;
    int n;
    std::vector<double> h;
    int ihindf;
    std::vector<double> factored;  // the matrix the factors must reproduce (H, or H + tau I)
    double hdiag_after;            // HDIAGMAX on return
  };
  const double tau = 3.1 * (1 + 1e-10);  // shift of the last-column case: row 2 falls short by 3.1
  const Case cases[] = {
      // Plain L D L': pivots 4, 2, 1 and theta^2/beta2 below each.
      {"positive definite", 3, {4, 2, 2, 2, 3, 1, 2, 1, 3}, 0, {4, 2, 2, 2, 3, 1, 2, 1, 3}, 4},
      // Column 1 candidate -3 becomes 3 with no correction counted; the last pivot stays positive.
      {"negative inner candidate", 2, {-3, 0.1, 0.1, 5}, 0, {3, 0.1, 0.1, 5 - 0.01 / 3 + 0.01 / 3}, 5},
      // Last candidate -3 - 0.01/5: correction 2|cp| > 1e-10, shift tau, second pass on H + tau I.
      {"negative last candidate", 2, {5, 0.1, 0.1, -3}, 1, {5 + tau, 0.1, 0.1, -3 + tau}, 5 + tau},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load_hessian(c.h, c.n);
    MCHOL();
    EXPECT_EQ(FLASHCTL.IHINDF, c.ihindf);
    EXPECT_EQ(FLASHCTL.NITIND, c.ihindf);
    EXPECT_NEAR(FLASHCTL.HDIAGMAX, c.hdiag_after, 1e-14);
    const std::vector<double> m = rebuilt(c.n);
    for (int k = 0; k < c.n * c.n; ++k) EXPECT_NEAR(m[k], c.factored[k], 1e-12) << k;
  }
}

TEST(Mchol, RaisesPivotsWithoutShiftWhenRowsDominate) {
  // Column 1: theta = 2, beta2 = max(1, 2/2) = 1, so D1 = 4 (E1 = 3); then L21 = -0.5 and the last
  // candidate 1 - 1 = 0 becomes 1e-10. Every row has H(i,i) >= the signed sum of the others: tau = 0.
  load_hessian({1, -2, -2, 1}, 2);
  MCHOL();
  const auto& F = FLASHCTL;
  EXPECT_EQ(F.IHINDF, 1);
  EXPECT_EQ(F.NITIND, 1);
  EXPECT_EQ(F.HDIAGMAX, 1.0);
  EXPECT_DOUBLE_EQ(F.HESSFL(1, 1), 4.0);
  EXPECT_DOUBLE_EQ(F.HESSFL(2, 1), -0.5);
  EXPECT_DOUBLE_EQ(F.HESSFL(1, 2), -2.0);
  EXPECT_DOUBLE_EQ(F.HESSFL(2, 2), 1e-10);
}

TEST(Mchol, OneByOneFollowsTheRuleOfTheLastColumn) {
  struct Case {
    const char* name;
    double h;
    int ihindf;
    double pivot;
    double hdiag_after;
  };
  const double tau = 5 * (1 + 1e-10);
  const Case cases[] = {
      {"positive", 4.0, 0, 4.0, 4.0},
      {"tiny positive raised to the floor", 1e-12, 0, 1e-10, 1e-12},
      // A negative pivot is an indefinite Hessian: reported, shifted by tau and factorised again.
      {"negative", -5.0, 1, std::max(-5.0 + tau, 1e-10), 5.0 + tau},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load_hessian({c.h}, 1);
    MCHOL();
    EXPECT_EQ(FLASHCTL.IHINDF, c.ihindf);
    EXPECT_EQ(FLASHCTL.NITIND, c.ihindf);
    EXPECT_DOUBLE_EQ(FLASHCTL.HESSFL(1, 1), c.pivot);
    EXPECT_GT(FLASHCTL.HESSFL(1, 1), 0.0);
    EXPECT_DOUBLE_EQ(FLASHCTL.HDIAGMAX, c.hdiag_after);
  }
}

TEST(Mchol, SolveWithTheStoredFactorsInvertsTheHessian) {
  // H d = -g with d = (1, -2, 0.5): -g = H d.
  const std::vector<double> h = {4, 2, 2, 2, 3, 1, 2, 1, 3};
  const double d[3] = {1, -2, 0.5};
  load_hessian(h, 3);
  MCHOL();
  double v[3];
  for (int i = 0; i < 3; ++i) v[i] = h[3 * i] * d[0] + h[3 * i + 1] * d[1] + h[3 * i + 2] * d[2];
  mchol_solve(v, 3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], d[i], 1e-14);
}

}  // namespace
}  // namespace mrx
