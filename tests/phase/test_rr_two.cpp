// RR_TWO, the two-phase Rachford-Rice split of the PVT laboratory, against a bisection of the same
// equation f(V) = sum z_i (K_i - 1) / (1 + V (K_i - 1)) = 0 (H. H. Rachford and J. D. Rice, J. Pet.
// Technol. 4 (1952) 19), which falls monotonically on (0, 1).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/groups.hpp"
#include "phase/phase.hpp"

namespace mrx {
namespace {

using Vec = std::vector<double>;
constexpr int NCM = 4;

double rr(const Vec& z, const Vec& K, double V) {
  double f = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i) f += z[i] * (K[i] - 1.0) / (1.0 + V * (K[i] - 1.0));
  return f;
}

double bisect(const Vec& z, const Vec& K) {
  double lo = 0.0, hi = 1.0;
  for (int k = 0; k < 200; ++k) (rr(z, K, 0.5 * (lo + hi)) > 0.0 ? lo : hi) = 0.5 * (lo + hi);
  return 0.5 * (lo + hi);
}

struct Result {
  double V;
  Array<double, 1> x, y;
};

/// RR_TWO on arrays of extent NCM, x and y filled with 9 first so that the clearing shows.
Result split(const Vec& z, const Vec& lnK, double V0) {
  Array<double, 1> za, la;
  Result r{V0, {}, {}};
  for (Array<double, 1>* a : {&za, &la, &r.x, &r.y}) a->allocate(NCM);
  r.x.fill(9.0);
  r.y.fill(9.0);
  for (std::size_t i = 0; i < z.size(); ++i) {
    za(int(i) + 1) = z[i];
    la(int(i) + 1) = lnK[i];
  }
  RR_TWO(int(z.size()), r.x, r.y, za, la, r.V);
  return r;
}

/// The Newton trial value of the first pass from V, before the safeguards.
double first_trial(const Vec& z, const Vec& K, double V) {
  double F = 0.0, D = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i) {
    const double a = (K[i] - 1.0) / (1.0 + V * (K[i] - 1.0));
    F += z[i] * a;
    D += z[i] * a * a;
  }
  return V + F / D;
}

TEST(RrTwo, TwoPhaseSplitsMatchTheBisection) {
  struct Case {
    const char* name;
    Vec z, K;
    double V0;
    bool below0, above1;  // the first Newton trial falls at or below 0, at or above 1
  };
  const Case cases[] = {
      {"three components from the middle", {0.5, 0.3, 0.2}, {3.0, 0.8, 0.05}, 0.5, false, false},
      {"start at 0", {0.5, 0.3, 0.2}, {3.0, 0.8, 0.05}, 0.0, false, false},
      {"start at 1", {0.5, 0.3, 0.2}, {3.0, 0.8, 0.05}, 1.0, false, false},
      {"first trial above 1 from 0", {0.9, 0.1}, {1.5, 0.01}, 0.0, false, true},
      {"first trial below 0 from near 1", {0.02, 0.98}, {20.0, 0.9}, 0.99, true, false},
      {"a K of exactly 1 adds nothing", {0.4, 0.2, 0.4}, {2.5, 1.0, 0.3}, 0.5, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double t = first_trial(c.z, c.K, c.V0);
    EXPECT_EQ(t <= 0.0, c.below0) << "trial " << t;
    EXPECT_EQ(t >= 1.0, c.above1) << "trial " << t;
    Vec lnK;
    for (double k : c.K) lnK.push_back(std::log(k));
    const Result r = split(c.z, lnK, c.V0);
    const double V = bisect(c.z, c.K);
    EXPECT_NEAR(r.V, V, 1e-8);
    for (int i = 1; i <= NCM; ++i) {
      const double xi = i <= int(c.z.size()) ? c.z[i - 1] / (1.0 + V * (c.K[i - 1] - 1.0)) : 0.0;
      const double yi = i <= int(c.z.size()) ? c.K[i - 1] * xi : 0.0;
      EXPECT_NEAR(r.x(i), xi, 1e-8) << i;
      EXPECT_NEAR(r.y(i), yi, 1e-8) << i;
    }
  }
}

TEST(RrTwo, OnePhaseNoComponentsAndTheClip) {
  // S1 > 1, S2 <= 1: all vapour, x = z/K, y = z; S1 <= 1: all liquid, x = z, y = K z, whatever S2.
  const Vec z = {0.6, 0.4};
  Result r = split(z, {std::log(3.0), std::log(1.2)}, 0.5);
  EXPECT_EQ(r.V, 1.0);
  EXPECT_DOUBLE_EQ(r.x(1), 0.2);
  EXPECT_DOUBLE_EQ(r.y(2), 0.4);
  r = split(z, {std::log(0.9), std::log(0.2)}, 0.5);  // S1 < 1 < S2
  EXPECT_EQ(r.V, 0.0);
  EXPECT_DOUBLE_EQ(r.x(1), 0.6);
  EXPECT_DOUBLE_EQ(r.y(2), 0.4 * 0.2);
  EXPECT_EQ(r.x(3), 0.0);                  // cleared beyond N
  r = split({0.5, 0.5}, {0.0, 0.0}, 0.5);  // S1 = S2 = 1
  EXPECT_EQ(r.V, 0.0);

  r = split({}, {}, 0.7);
  EXPECT_EQ(r.V, 0.0);
  for (int i = 1; i <= NCM; ++i) EXPECT_EQ(r.x(i) + r.y(i), 0.0);

  // |ln K| of 60 or more is exactly 60: the same split for +-60 and +-75, that of K = e^(+-60).
  const Result a = split({0.5, 0.5}, {60.0, -60.0}, 0.3);
  const Result b = split({0.5, 0.5}, {75.0, -75.0}, 0.3);
  EXPECT_EQ(a.V, b.V);
  EXPECT_EQ(a.y(1), b.y(1));
  EXPECT_NEAR(a.V, bisect({0.5, 0.5}, {1.1420073898156842e26, 8.75651076269652e-27}), 1e-8);
  EXPECT_EQ(split({1.0}, {59.999}, 0.5).y(1), 1.0);  // one component: all vapour at K > 1
}

TEST(RrTwo, ReturnsTheValueFromWhichTheLastShortStepWasTaken) {
  // A start 5e-9 off the root: the first step is shorter than 1e-8, so the start itself comes back.
  const Vec z = {0.5, 0.3, 0.2}, K = {3.0, 0.8, 0.05};
  const double root = bisect(z, K);
  const double V0 = root + 5e-9;
  const Result r = split(z, {std::log(3.0), std::log(0.8), std::log(0.05)}, V0);
  EXPECT_EQ(r.V, V0);
  EXPECT_DOUBLE_EQ(r.x(1), z[0] / (1.0 + V0 * (K[0] - 1.0)));
}

}  // namespace
}  // namespace mrx
