// The vector kernels and the seven-diagonal products of the iterative package: VNORM2 against a sum in
// extended precision across its scaling phases, the update kernels on small vectors, and MATVEC7 and
// MATVEC7_T against the dense matrix on grids with dimensions of 1, every index bounds-checked.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "iter_fixture.hpp"

namespace mrx {
namespace {

using test::Vec;

CVec cv(const Vec& v) {
  return {v.data(), int(v.size())};
}
RVec rv(Vec& v) {
  return {v.data(), int(v.size())};
}

TEST(VectorKernels, NormAgainstAnExtendedPrecisionSum) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    Vec x;
  };
  const Case CASES[] = {
      {"3, 4", {3.0, 4.0}},
      {"leading zeros, then mid-range", {0.0, 0.0, 1.0, -2.0, 2.0}},
      {"all below CUTLO (4.441E-16)", {1e-300, -3e-301, 2e-300, 5e-310}},
      {"all above CUTHI / N (1.304E19 / 3)", {1e300, -2e300, 3e299}},
      {"small, then mid, then large", {1e-300, 0.0, 2e-17, 1.0, -3.0, 5e18, 1e200, -1.0}},
      {"small entries that count beside the mid ones", {1e-16, -3e-16, 2e-15}},
      {"small growing within the small phase", {1e-310, 2e-305, 1e-300, 4e-300}},
      {"mid then large, larger still", {1.0, 1e19, 1e25, 3e24}},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    // No square of these entries leaves the range of long double.
    long double s = 0.0L;
    for (double v : c.x) s += (long double)v * (long double)v;
    const double expect = double(std::sqrt(s));
    EXPECT_NEAR(VNORM2(int(c.x.size()), cv(c.x)), expect, 1e-15 * expect);
  }
  EXPECT_EQ(VNORM2(2, cv({3.0, 4.0})), 5.0);
  const Vec zeros = {0.0, 0.0};
  EXPECT_EQ(VNORM2(2, cv(zeros)), 0.0);
  EXPECT_EQ(VNORM2(0, cv(zeros)), 0.0);
  EXPECT_TRUE(std::isnan(VNORM2(3, cv({1.0, nan, 2.0}))));
}

// The one-pass norm and dot product give exactly VNORM2 and VDOT, whichever phases VNORM2 takes: every
// case above (as X, with a second vector Z of mixed signs), a NaN, and the update X := X + A W first.
TEST(VectorKernels, OnePassNormAndDotEqualTheTwoKernels) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Vec cases[] = {{3.0, 4.0},
                       {0.0, 0.0, 1.0, -2.0, 2.0},
                       {1e-300, -3e-301, 2e-300, 5e-310},
                       {1e300, -2e300, 3e299},
                       {1e-300, 0.0, 2e-17, 1.0, -3.0, 5e18, 1e200, -1.0},
                       {1e-16, -3e-16, 2e-15},
                       {0.1, 0.7, -1.3, 2.9, 1e-3, 3e-5, 0.25},
                       {1.0, nan, 2.0},
                       {0.0, 0.0}};
  for (const Vec& x : cases) {
    SCOPED_TRACE(x.size());
    const int n = int(x.size());
    Vec z(x.size()), w(x.size());
    for (int i = 0; i < n; ++i) z[i] = (i % 2 ? -1.0 : 1.0) * (0.3 + i), w[i] = 0.5 - 0.125 * i;
    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    double dot = -1.0;
    EXPECT_TRUE(same(norm_and_dot(n, cv(x), cv(z), dot), VNORM2(n, cv(x))));
    EXPECT_TRUE(same(dot, VDOT(n, cv(z), cv(x))));
    for (double a : {0.0, -0.75}) {
      Vec updated = x, expect = x;
      VAXPY(n, a, cv(w), rv(expect));
      EXPECT_TRUE(same(update_norm_and_dot(n, a, cv(w), rv(updated), cv(z), dot), VNORM2(n, cv(expect))));
      EXPECT_TRUE(same(dot, VDOT(n, cv(z), cv(expect))));
      for (int i = 0; i < n; ++i) EXPECT_TRUE(same(updated[i], expect[i]));
    }
  }
}

TEST(VectorKernels, UpdatesAndCombinations) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Vec x = {1.0, -2.0, 4.0}, w = {0.5, 0.25, -1.0};
  Vec y = {3.0, 5.0, 7.0};
  VAXPY(3, 2.0, cv(x), rv(y));
  EXPECT_EQ(y, (Vec{5.0, 1.0, 15.0}));
  // A zero factor adds nothing, not even a NaN of X.
  VAXPY(3, 0.0, cv({nan, nan, nan}), rv(y));
  EXPECT_EQ(y, (Vec{5.0, 1.0, 15.0}));
  VSUB(3, cv(x), rv(y));  // y = x - y
  EXPECT_EQ(y, (Vec{-4.0, -3.0, -11.0}));
  VSCALADD(3, 0.5, cv(x), rv(y));  // y = 0.5 y + x
  EXPECT_EQ(y, (Vec{-1.0, -3.5, -1.5}));
  VADD(3, rv(y), cv(w));
  EXPECT_EQ(y, (Vec{-0.5, -3.25, -2.5}));
  Vec z(3);
  VAXPZ(3, rv(z), cv(w), -2.0, cv(x));  // z = -2 x + w
  EXPECT_EQ(z, (Vec{-1.5, 4.25, -9.0}));
  VTRIAD(3, rv(z), cv(w), cv(x), 2.0);  // z = (2 z + x) 2 + w
  EXPECT_EQ(z, (Vec{-3.5, 13.25, -29.0}));
  EXPECT_EQ(VDOT(3, cv(x), cv(w)), 0.5 - 0.5 - 4.0);
  VCOPY(3, cv(x), rv(z));
  EXPECT_EQ(z, x);
  VFILL(3, rv(z), 7.5);
  EXPECT_EQ(z, (Vec{7.5, 7.5, 7.5}));
  EXPECT_EQ(VDOT(0, cv(x), cv(w)), 0.0);

  // Two columns of stride 4 (the last entry of each column unused): y += 2 P1 - P2; a zero
  // coefficient adds nothing.
  const Vec P = {1, 2, 3, 99, 10, 20, 30, 99};
  Vec c = {0.0, 0.0, 0.0};
  VCOMBINE(3, rv(c), 2, 4, cv({2.0, -1.0}), cv(P));
  EXPECT_EQ(c, (Vec{-8.0, -16.0, -24.0}));
  const Vec Pnan = {1, 2, 3, 99, nan, nan, nan, 99};
  VCOMBINE(3, rv(c), 2, 4, cv({1.0, 0.0}), cv(Pnan));
  EXPECT_EQ(c, (Vec{-7.0, -14.0, -21.0}));
}

struct Products : test::IterTest {};

TEST_F(Products, MatchTheDenseMatrixOnEveryShape) {
  struct Case {
    int nx, ny, nz;
  };
  const Case CASES[] = {{1, 1, 1}, {1, 5, 1}, {4, 1, 1}, {1, 1, 3}, {1, 3, 2},
                        {3, 1, 2}, {3, 2, 1}, {2, 3, 4}, {3, 2, 2}, {2, 1, 1}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny) + " x " + std::to_string(c.nz));
    grid(c.nx, c.ny, c.nz);
    const int N = g.N();
    system([](int n, int j) { return 0.3 + 0.1 * ((7 * n + 11 * j) % 9) - (j == 4 ? 0.0 : 0.6); },
           [](int) { return 0.0; }, [](int) { return 0.0; });
    // Exact-size copies of the columns, so that a read outside 1..N is caught.
    std::vector<Vec> C(8);
    for (int j = 1; j <= 7; ++j)
      for (int n = 1; n <= N; ++n) C[j].push_back(SOLVER.PCOEF(n, j));
    Vec x(N), w(N), ax(N), atw(N);
    for (int n = 0; n < N; ++n) {
      x[n] = std::cos(1.3 * n) + 2.0;
      w[n] = std::sin(0.9 * n) - 0.5;
    }
    MATVEC7(c.ny, c.nz, c.nx, cv(C[4]), cv(C[5]), cv(C[6]), cv(C[3]), cv(C[2]), cv(C[7]), cv(C[1]), cv(x),
            rv(ax));
    MATVEC7_T(c.ny, c.nz, c.nx, cv(C[4]), cv(C[5]), cv(C[6]), cv(C[3]), cv(C[2]), cv(C[7]), cv(C[1]), cv(w),
              rv(atw));
    const test::Dense A = dense();
    EXPECT_LT(test::max_abs_diff(ax, test::multiply(A, x)), 1e-13);
    EXPECT_LT(test::max_abs_diff(atw, test::multiply(test::transpose(A), w)), 1e-13);
    double wax = 0.0, xatw = 0.0;
    for (int n = 0; n < N; ++n) {
      wax += w[n] * ax[n];
      xatw += x[n] * atw[n];
    }
    EXPECT_NEAR(wax, xatw, 1e-12 * (std::fabs(wax) + 1.0));
  }
}

}  // namespace
}  // namespace mrx
