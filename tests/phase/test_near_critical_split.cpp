// A split close to its critical point: the example's oil enriched with its injection gas, a few psi
// below the saturation pressure, where the two phases differ by a few percent, and one whose
// substitution needs several times its iteration limit. The split converges there, to the
// equilibrium of an independent Peng-Robinson fluid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "phase/example_fluid.hpp"
#include "phase/phase.hpp"
#include "phase/pr_reference.hpp"

namespace mrx {
namespace {

using test::Vec;

/// The split in the workspace has equal fugacities of every component in the independent fluid,
/// closes the feed's material balance, and is the independent split `ref` to within dx in the
/// compositions and dv in the amount of its second phase.
void expect_independent_split(const test::PrFluidK& f, const Vec& z, double P, const test::Split& ref,
                              double dx, double dv) {
  const auto& F = FLASHCTL;
  const int jy = std::abs(F.XFL(3, 1) - ref.y[0]) < std::abs(F.XFL(2, 1) - ref.y[0]) ? 3 : 2;
  const int jx = 5 - jy;
  Vec x(6), y(6);
  for (int i = 1; i <= 6; ++i) {
    x[i - 1] = F.XFL(jx, i);
    y[i - 1] = F.XFL(jy, i);
  }
  const Vec lx = f.ln_phi(x, P), ly = f.ln_phi(y, P);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(std::log(x[i]) + lx[i], std::log(y[i]) + ly[i], 1e-8) << i + 1;
    EXPECT_NEAR(F.BETAFL(jx) * x[i] + F.BETAFL(jy) * y[i], z[i], 1e-12) << i + 1;
    EXPECT_NEAR(x[i], ref.x[i], dx) << i + 1;
    EXPECT_NEAR(y[i], ref.y[i], dx) << i + 1;
  }
  EXPECT_NEAR(F.BETAFL(jy), ref.V, dv);
}

/// The split of feed z at P, started as the block flash starts it: the minimisation stability test
/// finds the feed unstable and the split initialisation puts the first estimate in place; the flash
/// options are those of the example deck, with the Newton stage entered from a substitution error of
/// swipcc.
void split_from_the_stability_test(const test::PrFluidK& f, const Vec& z, double P, double swipcc) {
  test::load_fluid(f, 1, 3, 3);
  test::load_sample(z, P);
  auto& E = EOSOPTS;
  E.TOLFLA = E.TOLFLM = E.TOLPD = 1e-10;
  E.TOLSAM = E.TOLSAS = E.TOLSUM = 1e-8;
  E.MAXFLA = E.MAXFLM = E.MAXSAM = E.MAXSAS = 100;
  E.SWIPCC = swipcc;
  auto& F = FLASHCTL;
  F.NPFL = 1;
  STMIN(0);
  ASSERT_EQ(F.IERRFL, 0);
  ASSERT_EQ(F.NPFL, 2);
  SPLIT_INIT(0);
  F.NITFLA = F.NITFLM = 0;
  PHAFLA(0);
}

TEST(NearCriticalSplit, NewtonStageConvergesToTheEquilibriumOfTheIndependentFluid) {
  // 160 F; 26 % of the example's oil and 74 % of its injection gas (85 % C1, 10 % C2, 5 % C3).
  const test::PrFluidK f = test::example_fluid(620.0);
  const Vec gas = {0.85, 0.10, 0.05, 0.0, 0.0, 0.0};
  Vec z(6);
  for (int i = 0; i < 6; ++i) z[i] = 0.26 * test::EXAMPLE_FEED[i] + 0.74 * gas[i];
  // Saturation pressure of the independent fluid by bisection on its stability (about 3992 psia),
  // and the state 5 psi below it.
  double lo = 3500.0, hi = 4500.0;
  for (int k = 0; k < 30; ++k) {
    const double m = 0.5 * (lo + hi);
    (test::ss_min_tpd(f, z, m) < -1e-10 ? lo : hi) = m;
  }
  const double P = lo - 5.0;
  const test::Split ref = test::reference_split(f, z, P, test::wilson(f, P));
  // Near-critical: K-values within 20 % of 1 and Z factors within 1 % of each other.
  double zx = 0.0, zy = 0.0;
  f.ln_phi(ref.x, P, &zx);
  f.ln_phi(ref.y, P, &zy);
  double lnk = 0.0;
  for (int i = 0; i < 6; ++i) lnk = std::max(lnk, std::abs(std::log(ref.y[i] / ref.x[i])));
  ASSERT_LT(lnk, 0.2);
  ASSERT_LT(std::abs(zx - zy), 0.01 * zx);
  ASSERT_GT(ref.V, 0.1);
  ASSERT_LT(ref.V, 0.9);

  ASSERT_NO_FATAL_FAILURE(split_from_the_stability_test(f, z, P, 1e-3));
  const auto& F = FLASHCTL;
  EXPECT_EQ(F.IERRFL, 0);
  EXPECT_EQ(F.NPFL, 2);  // converged, not negated
  EXPECT_GT(F.NITFLM, 0);
  EXPECT_LT(F.NITFLM, 20);  // well inside its 100 iterations
  // The split the independent successive substitution reaches is itself slow this near the critical
  // point: it stops some 1e-5 short in the amounts.
  expect_independent_split(f, z, P, ref, 1e-5, 1e-4);
}

TEST(NearCriticalSplit, SubstitutionStillConvergingAtItsLimitGoesOnToTheSplit) {
  // 30 % of the example's oil and 70 % of its injection gas at 3900 and 3950 psia: the stability
  // test finds a trial just below the tangent plane, close to the feed, so the substitution starts
  // next to the one-phase solution and needs several hundred iterations (a hundred are allowed).
  const test::PrFluidK f = test::example_fluid(620.0);
  const Vec gas = {0.85, 0.10, 0.05, 0.0, 0.0, 0.0};
  Vec z(6);
  for (int i = 0; i < 6; ++i) z[i] = 0.30 * test::EXAMPLE_FEED[i] + 0.70 * gas[i];
  for (const double P : {3900.0, 3950.0}) {
    SCOPED_TRACE(P);
    // Near-critical in the independent fluid: Z factors (the phase densities) within 2 % of each
    // other, every K-value within a factor e of 1, and both phases with a sizeable share of the feed.
    const test::Split ref = test::reference_split(f, z, P, test::wilson(f, P));
    double zx = 0.0, zy = 0.0, lnk = 0.0;
    const Vec rx = f.ln_phi(ref.x, P, &zx), ry = f.ln_phi(ref.y, P, &zy);
    for (int i = 0; i < 6; ++i) {
      lnk = std::max(lnk, std::abs(std::log(ref.y[i] / ref.x[i])));
      ASSERT_NEAR(std::log(ref.x[i]) + rx[i], std::log(ref.y[i]) + ry[i], 1e-9);
    }
    ASSERT_LT(lnk, 1.0);
    ASSERT_LT(std::abs(zx - zy), 0.02 * zx);
    ASSERT_GT(ref.V, 0.1);
    ASSERT_LT(ref.V, 0.9);

    ASSERT_NO_FATAL_FAILURE(split_from_the_stability_test(f, z, P, 1e-6));
    const auto& F = FLASHCTL;
    EXPECT_EQ(F.IERRFL, 0);
    ASSERT_EQ(F.NPFL, 2);  // converged, not negated
    EXPECT_GT(F.NITFLA, EOSOPTS.MAXFLA);
    EXPECT_GT(F.NITFLM, 0);  // finished by the Newton stage
    expect_independent_split(f, z, P, ref, 1e-6, 1e-5);
  }
}

}  // namespace
}  // namespace mrx
