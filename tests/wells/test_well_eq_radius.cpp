// The equivalent well-block radius of both well models.
#include <gtest/gtest.h>

#include <cmath>

#include "data/groups.hpp"
#include "support/test_support.hpp"
#include "wells/wells.hpp"

namespace mrx {
namespace {

struct Args {
  double L1, L2, d1, d2, c1, c2, k1, k2;
};

double radius(int model, const Args& a) {
  WELLS.IWMODEL = model;
  double r0 = -1.0;
  WELL_EQ_RADIUS(a.L1, a.L2, a.d1, a.d2, a.c1, a.c2, a.k1, a.k2, r0);
  return r0;
}

/// The Babu-Odeh well-block radius of a completion at (y, z) of a box with no-flow sides, written out
/// in its arrangement with the anisotropy factor sqrt(k2/k1) (in place of lengths scaled by sqrt(k)),
/// summing exactly `terms` image terms of the grid-line series.
double babu_odeh_with_terms(const Args& a, int terms) {
  const double pi = std::acos(-1.0);
  const double y = a.c1 > a.L1 / 2 ? a.L1 - a.c1 : a.c1;
  const double z = a.c2 > a.L2 / 2 ? a.L2 - a.c2 : a.c2;
  const double r = std::sqrt(a.k2 / a.k1);  // sqrt(k2/k1)
  const double X = std::exp(-2 * pi * (y / a.L2) * r);
  const double Y = std::cos(2 * pi * z / a.L2);
  double S = 0;
  for (int j = 1; j <= terms; ++j) {
    const double al = pi * j * a.d2 / (2 * a.L2);
    const double u = (a.d1 / a.d2) * r * std::sin(al);
    const double w = std::pow(u + std::sqrt(1 + u * u), 2);
    S += std::pow(std::cos(pi * j * z / a.L2), 2) * (1 + std::pow(w, -2 * y / a.d1)) *
         (1 + std::pow(w, -2 * (a.L1 - y) / a.d1)) /
         (std::sin(al) * (1 - std::pow(w, -2 * a.L1 / a.d1)) * std::sqrt(1 + u * u));
  }
  return a.L2 * std::exp(pi * a.d1 * a.d1 * r / (6 * a.L1 * a.L2) - 1.84 - std::log(1 - X) -
                         0.5 * std::log(1 - 2 * X * Y + X * X) + 0.25 * std::log(a.k1 / a.k2) -
                         std::log(std::sin(pi * z / a.L2)) - (pi * a.d2 / a.L2) * S);
}

TEST(WellEqRadius, WorkedCasesOfBothModels) {
  struct Case {
    const char* name;
    Args a;
    double babu, peaceman;  // ft, to the five decimals given
  };
  const Case CASES[] = {
      {"anisotropic block, four series terms", {1000, 50, 100, 10, 450, 25, 100, 10}, 7.14120, 7.05543},
      {"one grid line across, no series term", {500, 30, 50, 30, 250, 15, 200, 200}, 5.19899, 8.16333},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    test::fresh_process();
    EXPECT_NEAR(radius(1, c.a), c.babu, 5e-6);
    EXPECT_NEAR(radius(2, c.a), c.peaceman, 5e-6);
    // Any model code but 1 is Peaceman's.
    EXPECT_EQ(radius(0, c.a), radius(2, c.a));
    EXPECT_EQ(radius(7, c.a), radius(2, c.a));
  }
}

TEST(WellEqRadius, PeacemanOfASquareIsotropicBlockIgnoresThePlace) {
  test::fresh_process();
  // 0.28 sqrt(2 dx^2) / 2 = 0.198 dx, whatever the extents and the centre.
  const double r1 = radius(0, {1000, 800, 40, 40, 20, 20, 75, 75});
  const double r2 = radius(0, {90, 70, 40, 40, 45, 35, 300, 300});
  EXPECT_NEAR(r1, 0.28 * std::sqrt(2.0) / 2 * 40, 1e-6);
  EXPECT_EQ(r1, r2);
}

TEST(WellEqRadius, BabuOdehIsTheSameForTheMirroredPosition) {
  test::fresh_process();
  const Args a{600, 80, 60, 20, 150, 30, 120, 40};
  const double r = radius(1, a);
  Args m1 = a, m2 = a;
  m1.c1 = a.L1 - a.c1;
  m2.c2 = a.L2 - a.c2;
  EXPECT_NEAR(radius(1, m1), r, 1e-12 * r);
  EXPECT_NEAR(radius(1, m2), r, 1e-12 * r);
  EXPECT_NEAR(r, babu_odeh_with_terms(a, 3), 1e-6 * r);
}

TEST(WellEqRadius, SeriesTermsRoundTheGridLineCount) {
  // nint(L2/d2) - 1 terms: none below 1.5 grid lines, one from 1.5 to below 2.5, two at 2.5.
  struct Case {
    double L2;
    int terms;
  };
  const Case CASES[] = {{14.9, 0}, {15.0, 1}, {24.9, 1}, {25.0, 2}};
  test::fresh_process();
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.L2);
    const Args a{300, c.L2, 30, 10, 105, c.L2 / 2 - 1, 50, 20};
    const double r = radius(1, a);
    EXPECT_NEAR(r, babu_odeh_with_terms(a, c.terms), 1e-6 * r);
    // The neighbouring counts give radii the check tells apart.
    EXPECT_GT(std::abs(r - babu_odeh_with_terms(a, c.terms + 1)), 1e-4 * r);
    if (c.terms > 0) {
      EXPECT_GT(std::abs(r - babu_odeh_with_terms(a, c.terms - 1)), 1e-4 * r);
    }
  }
}

}  // namespace
}  // namespace mrx
