// The stand-alone cubic utilities of the equation-of-state module: the closed-form roots of a monic
// cubic against polynomials built from known roots, and the Peng-Robinson volume of a pure component
// against a bisection of the same cubic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/sp.hpp"
#include "data/groups.hpp"
#include "fluid/fluid.hpp"

namespace mrx {
namespace {

TEST(StandaloneCubics, RootsOfCubicsWithKnownRoots) {
  struct Case {
    const char* name;
    double a1, a2, a3;  // x^3 + a1 x^2 + a2 x + a3 = (x - r1)(x - r2)(x - r3) or (x - r)(x^2 + 1)
    int count;
    std::vector<double> roots;
    double tol;
  };
  const Case cases[] = {
      {"three distinct 1, 2, 3", -6, 11, -6, 3, {1, 2, 3}, 1e-12},
      {"double root 1, 1, 2 (cosine argument at -1)", -4, 5, -2, 3, {1, 1, 2}, 1e-7},
      {"triple root 1", -3, 3, -1, 3, {1, 1, 1}, 1e-12},
      {"one real root 2, R < 0", -2, 1, -2, 1, {2}, 1e-12},
      {"one real root -2, R > 0", 2, 1, 2, 1, {-2}, 1e-12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double X[3] = {-77, -77, -77};
    ASSERT_EQ(CUBIC_ROOTS(c.a1, c.a2, c.a3, X), c.count);
    std::vector<double> got(X, X + c.count);
    std::sort(got.begin(), got.end());
    for (int i = 0; i < c.count; ++i) EXPECT_NEAR(got[i], c.roots[i], c.tol) << i;
    // A single real root leaves the other two entries untouched.
    if (c.count == 1) {
      EXPECT_EQ(X[1], -77);
      EXPECT_EQ(X[2], -77);
    }
  }
}

TEST(StandaloneCubics, PureComponentPengRobinsonVolume) {
  reset_all_groups();
  CONSTANTS.RGAS2 = sp(10.732);
  struct Case {
    const char* name;
    double P, PC, TC, W, T;
  };
  // Methane well above its critical temperature, and propane as a liquid below it.
  const Case cases[] = {{"methane 1000 psia 600 R", 1000, 667.8, 343.0, 0.0104, 600},
                        {"methane 50 psia 600 R", 50, 667.8, 343.0, 0.0104, 600},
                        {"propane 2000 psia 560 R", 2000, 616.3, 665.7, 0.1524, 560}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ROCKFLUID.TEMPR = c.T;
    double V = 0, C = 0;
    PURE_PR_VOLUME(c.P, c.PC, c.TC, c.W, V, C);
    EXPECT_EQ(C, 10.3);
    // The Peng-Robinson cubic in Z, bisected between its largest stationary point (or B) and 2.
    const double R = double(float(10.732));
    const double kappa = 0.37464 + 1.54226 * c.W - 0.2699 * c.W * c.W;
    const double sa = 1.0 + kappa * (1.0 - std::sqrt(c.T / c.TC));
    const double A = 0.45724 * sa * sa * (c.P / c.PC) / ((c.T / c.TC) * (c.T / c.TC));
    const double B = 0.0778 * (c.P / c.PC) / (c.T / c.TC);
    auto f = [&](double Z) {
      return Z * Z * Z - (1 - B) * Z * Z + (A - 3 * B * B - 2 * B) * Z - (A * B - B * B - B * B * B);
    };
    // The largest root lies above the larger root of f' (or above B when f' has none).
    const double a = 3, b = -2 * (1 - B), cc = A - 3 * B * B - 2 * B, disc = b * b - 4 * a * cc;
    double lo = disc > 0 ? std::max(B, (-b + std::sqrt(disc)) / (2 * a)) : B, hi = 2.0;
    ASSERT_LT(f(lo), 0.0);
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      (f(mid) < 0 ? lo : hi) = mid;
    }
    const double V_expect = lo * R * c.T / c.P;
    // The constants in single precision shift Z by about 1e-7 relative.
    EXPECT_NEAR(V, V_expect, 1e-5 * V_expect);
  }
}

}  // namespace
}  // namespace mrx
